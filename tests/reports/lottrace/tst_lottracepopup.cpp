// From the R209 preview to the lot trace: the popup menu on a lot's code or
// product line offers "Rastrear lote ...", which opens the trace form filled
// in with that code and the report's company; elsewhere the menu is the
// window's own. On the embedded database and on the server.

#include "ModalCatcher.h"
#include "R209FormSession.h"
#include "controls/LookupComboBox.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "reportengine/layout/LaidOutPage.h"
#include "reports/lottrace/form/TF_RRastreioLote.h"
#include "viewer/PageDataHit.h"
#include "viewer/PageView.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace r209;

namespace {

const QString Code = QStringLiteral("1234010326øøøø");

// Where `text` is printed on the page shown, in global coordinates.
QPoint globalPointOf(TCF_Preview7 &preview, const QString &text)
{
    PageView *view = preview.ppViewer1->pageView();
    const engine::LaidOutPage *page = view->page();
    if (!page)
        return {};
    for (int index = 0; index < page->texts.size(); ++index) {
        if (page->texts[index].text == text)
            return view->viewport()->mapToGlobal(view->viewportPoint(PageDataHit::box(*page, index).center()));
    }
    return {};
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

class LotTracePopupTest : public QObject
{
    Q_OBJECT

    R209FormSession<> session;
    std::unique_ptr<TF_PesquisaGlobal7Report> multipleSearch;

private slots:
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init()
    {
        FixtureDatabase::takeBackendOfGlobalRow();
        session.open();
        multipleSearch = std::make_unique<TF_PesquisaGlobal7Report>(session.library.get());
        session.form->setLotTraceOpener([this](QWidget *parent, double company, const QString &code) {
            TF_RRastreioLote::openOn(*session.library, *session.search, *multipleSearch, parent, company, code);
        });
        session.form->edtDataInicial->setDate(R209FormFixture::Day);
        session.form->edtDataFinal->setDate(R209FormFixture::Day);
    }
    void cleanup()
    {
        session.form.reset();
        multipleSearch.reset();
        session.close();
    }

    void popupOffersTheTrace_data()
    {
        QTest::addColumn<QString>("pointedText");
        QTest::addColumn<bool>("offered");
        QTest::newRow("traceability code") << Code << true;
        QTest::newRow("product description") << QStringLiteral("Picanha") << true;
        QTest::newRow("vehicle plate of the order") << QStringLiteral("ABC1D23") << false;
        QTest::newRow("report title") << QStringLiteral("Rastreabilidade Expedição") << false;
    }
    void popupOffersTheTrace()
    {
        QFETCH(QString, pointedText);
        QFETCH(bool, offered);
        QStringList menuTexts;
        QStringList traced;
        bool ownMenu = false;
        int step = 0;
        ModalCatcher watcher([&](QWidget *w) {
            if (auto *preview = qobject_cast<TCF_Preview7 *>(w)) {
                if (step == 1)
                    return; // the trace form is on its way
                if (step == 2) {
                    preview->close();
                    return;
                }
                if (!preview->Executed)
                    preview->NumEdit1Enter();
                const QPoint point = globalPointOf(*preview, pointedText);
                QVERIFY2(!point.isNull(), qPrintable(pointedText));
                QMenu *menu = preview->contextMenuAt(point);
                ownMenu = menu == preview->PopupMenu1;
                menuTexts = actionTexts(menu);
                if (ownMenu) {
                    step = 2;
                    return;
                }
                step = 1;
                QAction *trace = menu->actions().constFirst();
                QTimer::singleShot(0, trace, [trace] { trace->trigger(); });
                return;
            }
            if (auto *trace = qobject_cast<TF_RRastreioLote *>(w)) {
                // The form comes up active with the code's field focused, so
                // Enter or a changed code goes where the user expects.
                const bool active = QTest::qWaitFor([trace] { return QApplication::activeWindow() == trace; });
                traced = {trace->parentWidget() ? trace->parentWidget()->objectName() : QString(),
                          trace->cmbEmpresa->keyValue().toString(), trace->edtRastreabilidade->text(),
                          active && QApplication::focusWidget() == trace->edtRastreabilidade ? QStringLiteral("focused")
                                                                                           : QStringLiteral("not focused")};
                trace->close();
                step = 2;
                return;
            }
            w->close();
        });
        session.form->B_Visualiza->click();
        QCOMPARE(watcher.texts(), QStringList());
        QCOMPARE(ownMenu, !offered);
        if (!offered) {
            QVERIFY(!menuTexts.contains(QStringLiteral("Rastrear lote ...")));
            QCOMPARE(traced, QStringList());
            return;
        }
        QCOMPARE(menuTexts.value(0), QStringLiteral("Rastrear lote ..."));
        // The window's own items follow.
        QVERIFY(menuTexts.contains(QStringLiteral("Localizar ...")));
        QCOMPARE(traced, QStringList({QStringLiteral("CF_Preview7"), QStringLiteral("1"), Code, QStringLiteral("focused")}));
    }

    // Without an opener (a host of another report) the menu stays the window's own.
    void noOpenerNoOffer()
    {
        session.form->setLotTraceOpener({});
        bool ownMenu = false;
        ModalCatcher watcher([&](QWidget *w) {
            if (auto *preview = qobject_cast<TCF_Preview7 *>(w)) {
                if (!preview->Executed)
                    preview->NumEdit1Enter();
                ownMenu = preview->contextMenuAt(globalPointOf(*preview, Code)) == preview->PopupMenu1;
            }
            w->close();
        });
        session.form->B_Visualiza->click();
        QVERIFY(ownMenu);
    }
};

QTEST_MAIN(LotTracePopupTest)
#include "tst_lottracepopup.moc"
