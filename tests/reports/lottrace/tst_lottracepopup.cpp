// From the R209 preview to the lot trace: the popup menu on a lot's code or
// product line offers "Rastrear lote ...", which opens the trace form filled
// in with that code and the report's company; elsewhere the menu is the
// window's own. The trace previewed from there saves the lines `r209 trace`
// gives. On the embedded database and on the server.

#include "ModalCatcher.h"
#include "R209FormSession.h"
#include "ToolProcess.h"
#include "XlsxReader.h"
#include "controls/LookupComboBox.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "reportengine/layout/LaidOutPage.h"
#include "reports/lottrace/LotCode.h"
#include "reports/lottrace/form/TF_RRastreioLote.h"
#include "viewer/PageDataHit.h"
#include "viewer/PageView.h"
#include "viewer/ReportViewer.h"
#include "viewer/TCF_Preview7.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace r209;

namespace {

// Starts on the R209 form: init adds untraced lots to the database and gives the form an opener
// for the trace, and the tests then click its B_Visualiza. That click does not return while the
// preview, or a window opened from it, is up, so all the work happens in ModalCatcher callbacks. A
// callback can meet the same window more than once; step counters or a list of steps decide what
// to do each time. What the callbacks saw is kept in locals and compared once the click has
// returned.
const QString Code = QStringLiteral("1234010326øøøø");

// Where `text` is printed on the page shown, in global coordinates.
QPoint globalPointOf(TCF_Preview7 &preview, const QString &text)
{
    PageView *view = preview.ppViewer1->pageView();
    const engine::LaidOutPage *page = view->page();
    // A missing page and a text that is not on the page both give the null point, which
    // popupOffersTheTrace checks before it asks for a menu.
    if (!page)
        return {};
    for (int index = 0; index < page->texts.size(); ++index) {
        // The first exact match wins. The centre of its box goes from page to viewport to global
        // coordinates, the kind of point contextMenuAt is given.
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

private slots:
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init()
    {
        // The backend of the current global row has to be taken before the session opens a
        // database on it.
        FixtureDatabase::takeBackendOfGlobalRow();
        // Order 100 also ships a quartered lot of an untraced slaughter lot
        // (printed "-") and a lot with no trace at all (no code).
        session.open(1, [](R209FormFixture &db) {
            // Products 2 and 4 are shipped in order 100 by the items inserted next. Product 3 is
            // not; it only serves the quartering further down.
            db.exec(QStringLiteral("INSERT INTO zovek_ven.produto VALUES (2, '56', 'Acém', NULL), (3, '57', 'Carcaça', 'cco'), "
                                   "(4, '58', 'Cupim', NULL)"));
            db.exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido VALUES (2, 100, 2), (3, 100, 4)"));
            db.exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido_lote VALUES (2, 2), (3, 3)"));
            // Entry 3 belongs to the Acém item and entry 4 to the Cupim item. Only Acém gets
            // slaughter and quartering rows below, which is what makes its code print as "-" while
            // Cupim has no code at all.
            db.exec(QStringLiteral("INSERT INTO zovek_pcp.lote_entrada(id_lote_entrada, id_item_pedido_lote, sequencial_produto, "
                                   "data_validade, data_producao, quantidade, peso, tara_total) VALUES "
                                   "(3, 2, 2, '2026-05-01 00:00:00', '2026-03-02 00:00:00', 1, 80, 1), "
                                   "(4, 3, 4, '2026-05-01 00:00:00', '2026-03-02 00:00:00', 1, 12, 1)"));
            db.exec(QStringLiteral("INSERT INTO zovek_pec.lote_abate VALUES (1, 0)"));
            db.exec(QStringLiteral("INSERT INTO zovek_pec.registro_abate VALUES (1, 1, '2026-03-01 06:00:00')"));
            db.exec(QStringLiteral("INSERT INTO zovek_pcp.quarteio VALUES (1, 1, 3, 3)"));
        });
        // The opener is a pair: a function that opens the trace form, and one that tells why a
        // code cannot be traced, empty when it can. The first captures this and reaches the
        // library and the searches only when called, so it uses what the session holds at that
        // moment.
        session.form->setLotTraceOpener({[this](QWidget *parent, double company, const QString &code) {
                                             TF_RRastreioLote::openOn(*session.library, *session.search, *session.multipleSearch,
                                                                      parent, company, code);
                                         },
                                         &LotCode::refusal});
        session.form->edtDataInicial->setDate(R209FormFixture::Day);
        session.form->edtDataFinal->setDate(R209FormFixture::Day);
    }
    void cleanup() { session.close(); }

    void popupOffersTheTrace_data()
    {
        QTest::addColumn<QString>("pointedText");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("refusal"); // the tip of the item offered disabled
        QTest::newRow("traceability code") << Code << true << QString();
        // Pointing at the description must lead to the code in the same row, so the whole product
        // line offers the trace, not just the code's own column.
        QTest::newRow("product description") << QStringLiteral("Picanha") << true << QString();
        // The expected tip is taken from LotCode::refusal, so the menu has to show its text
        // unchanged.
        QTest::newRow("line of an untraced lot") << QStringLiteral("Acém") << true
                                                 << LotCode::refusal(QStringLiteral("-"));
        QTest::newRow("line without code") << QStringLiteral("Cupim") << true
                                           << QStringLiteral("Esta linha não tem código de rastreabilidade.");
        // The plate belongs to the order, which may ship several lots, so there is no single code
        // to trace from it.
        QTest::newRow("vehicle plate of the order") << QStringLiteral("ABC1D23") << false << QString();
        QTest::newRow("report title") << QStringLiteral("Rastreabilidade Expedição") << false << QString();
    }
    void popupOffersTheTrace()
    {
        QFETCH(QString, pointedText);
        QFETCH(bool, offered);
        QFETCH(QString, refusal);
        QStringList menuTexts;
        QString disabledTip;
        QStringList traced;
        bool ownMenu = false;
        // 0 means the R209 preview is still to be used, 1 that the trace was triggered and its
        // form is awaited, 2 that the work is done and the preview may close.
        int step = 0;
        ModalCatcher watcher([&](QWidget *w) {
            if (auto *preview = qobject_cast<TCF_Preview7 *>(w)) {
                if (step == 1)
                    return; // the trace form is on its way
                if (step == 2) {
                    preview->close();
                    return;
                }
                // The report has to be on the page first: without a page globalPointOf finds no
                // text.
                if (!preview->Executed)
                    preview->NumEdit1Enter();
                const QPoint point = globalPointOf(*preview, pointedText);
                QVERIFY2(!point.isNull(), qPrintable(pointedText));
                QMenu *menu = preview->contextMenuAt(point);
                // Compared by pointer with the window's own menu, so a copy with the same items
                // would not count as the own menu.
                ownMenu = menu == preview->PopupMenu1;
                menuTexts = actionTexts(menu);
                if (ownMenu) {
                    step = 2;
                    return;
                }
                QAction *trace = menu->actions().constFirst();
                // A lot that cannot be traced still gets the item, but disabled and with the
                // reason as its tip. Triggering it would do nothing, so the test goes straight to
                // closing the preview.
                if (!trace->isEnabled()) {
                    disabledTip = trace->toolTip();
                    step = 2;
                    return;
                }
                step = 1;
                // Triggered from the event loop, because the action opens a modal form and would
                // otherwise hold up this callback. step is already 1 by then, so further calls for
                // the preview return at once. With the action as context, the call is dropped
                // should the menu be gone.
                QTimer::singleShot(0, trace, [trace] { trace->trigger(); });
                return;
            }
            if (auto *trace = qobject_cast<TF_RRastreioLote *>(w)) {
                // The form comes up active with the code's field focused, so
                // Enter or a changed code goes where the user expects.
                const bool active = QTest::qWaitFor([trace] { return QApplication::activeWindow() == trace; });
                // Gathers the owner's name, the company key, the code and the focus state. The
                // focus counts only if the window also became active while waited for, since
                // activation arrives after the window is shown.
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
        // A disabled item counts as offered too: the own menu may appear only where there is no
        // lot under the pointer.
        QCOMPARE(ownMenu, !offered);
        if (!offered) {
            QVERIFY(!menuTexts.contains(QStringLiteral("Rastrear lote ...")));
            QCOMPARE(traced, QStringList());
            return;
        }
        QCOMPARE(menuTexts.value(0), QStringLiteral("Rastrear lote ..."));
        // The window's own items follow.
        QVERIFY(menuTexts.contains(QStringLiteral("Localizar ...")));
        // For rows that can be traced both sides are empty, which shows that the item was enabled.
        QCOMPARE(disabledTip, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(traced, QStringList());
            return;
        }
        QCOMPARE(traced, QStringList({QStringLiteral("CF_Preview7"), QStringLiteral("1"), Code, QStringLiteral("focused")}));
    }

    // The whole way a user takes: the R209 preview, "Rastrear lote ..." on a
    // code, Visualizar on the trace form (the code and company filled in, the
    // billing window empty: the whole history), then Salvar as a workbook and
    // as CSV: the files hold what `r209 trace` writes for that code.
    void tracePreviewSavesWhatTheCommandWrites()
    {
        QTemporaryDir dir;
        // The file dialog is given nothing but these names, so the extension has to decide between
        // workbook and CSV.
        QStringList toSave{dir.filePath(QStringLiteral("rastreio.xlsx")), dir.filePath(QStringLiteral("rastreio.csv"))};
        QStringList steps;
        // Stays null until the trace form comes up. It tells the R209 preview from the trace's own
        // preview, and the form's first visit from the one after its preview has closed.
        TF_RRastreioLote *traceForm = nullptr;
        ModalCatcher watcher([&](QWidget *w) {
            auto *preview = qobject_cast<TCF_Preview7 *>(w);
            if (preview && !traceForm) {
                // The R209 preview: the trace from the code's popup menu.
                if (steps.contains(QStringLiteral("menu")))
                    return;
                steps.append(QStringLiteral("menu"));
                if (!preview->Executed)
                    preview->NumEdit1Enter();
                QAction *trace = preview->contextMenuAt(globalPointOf(*preview, Code))->actions().constFirst();
                QTimer::singleShot(0, trace, [trace] { trace->trigger(); });
            } else if (auto *form = qobject_cast<TF_RRastreioLote *>(w)) {
                if (traceForm) {
                    form->close(); // back from its preview
                    return;
                }
                traceForm = form;
                steps.append(form->edtRastreabilidade->text() + QLatin1Char('/') + form->cmbEmpresa->keyValue().toString());
                // Queued for the same reason as the menu action: the click opens a modal preview
                // and must not run inside this callback.
                QTimer::singleShot(0, form->B_Visualiza, [form] { form->B_Visualiza->click(); });
            } else if (preview && preview->parentWidget() == traceForm) {
                // The trace's preview: each file in turn, then closed.
                if (steps.constLast() == QStringLiteral("saving"))
                    return;
                if (toSave.isEmpty()) {
                    preview->close();
                    return;
                }
                steps.append(QStringLiteral("saving"));
                QTimer::singleShot(0, preview->B_Salvar, [preview] { preview->B_Salvar->click(); });
            } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                dialog->selectFile(toSave.takeFirst());
                // accept() is protected in QFileDialog but public in QDialog; the call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the name
                steps.append(QStringLiteral("saved"));
            } else {
                // Also closes the R209 preview at the end: traceForm is set by then and is not
                // that preview's parent, so neither preview branch applies. Without this the first
                // click would never return.
                w->close();
            }
        });
        session.form->B_Visualiza->click();
        QCOMPARE(watcher.texts(), QStringList());
        // Each file must give one "saving" followed by one "saved", so a dialog that never came or
        // came twice shows up here.
        QCOMPARE(steps, QStringList({QStringLiteral("menu"), Code + QStringLiteral("/1"), QStringLiteral("saving"),
                                     QStringLiteral("saved"), QStringLiteral("saving"), QStringLiteral("saved")}));

        // The tool reads the same database as the form and gets only a company and a lot. No
        // billing dates are passed, which matches the empty billing window of the trace form.
        const QStringList trace{QStringLiteral("trace"), QStringLiteral("--db"), session.db->location(),
                                QStringLiteral("--user"), FixtureDatabase::User, QStringLiteral("--password"),
                                FixtureDatabase::Password, QStringLiteral("--company"), QStringLiteral("1"),
                                QStringLiteral("--lot"), Code};
        const ToolRun csv = runTool(trace);
        QVERIFY2(csv.exitCode == 0, qPrintable(csv.errText()));
        // More than one line end is asked for, so that the files cannot agree merely by being all
        // but empty.
        QVERIFY(csv.out.count('\n') > 1);
        QFile saved(dir.filePath(QStringLiteral("rastreio.csv")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compared byte for byte, so encoding, separators and line ends must agree as well.
        QCOMPARE(saved.readAll(), csv.out);
        const QString workbook = dir.filePath(QStringLiteral("ferramenta.xlsx"));
        const ToolRun xlsx = runTool(trace + QStringList{QStringLiteral("--out"), workbook});
        QVERIFY2(xlsx.exitCode == 0, qPrintable(xlsx.errText()));
        QString error;
        const QJsonObject fromPreview = readXlsx(dir.filePath(QStringLiteral("rastreio.xlsx")), &error);
        QVERIFY2(!fromPreview.isEmpty(), qPrintable(error));
        // Workbooks are compared by their parsed sheets, because two zip packages with the same
        // cells can still differ in their bytes.
        QCOMPARE(fromPreview[QStringLiteral("sheets")], readXlsx(workbook)[QStringLiteral("sheets")]);
    }

    // Without an opener (a host of another report) the menu stays the window's own.
    void noOpenerNoOffer()
    {
        // Takes away the opener that init set. The pointer goes to the lot's code, where the trace
        // is otherwise offered, so only the missing opener can keep the item away.
        session.form->setLotTraceOpener({});
        bool ownMenu = false;
        ModalCatcher watcher([&](QWidget *w) {
            if (auto *preview = qobject_cast<TCF_Preview7 *>(w)) {
                if (!preview->Executed)
                    preview->NumEdit1Enter();
                ownMenu = preview->contextMenuAt(globalPointOf(*preview, Code)) == preview->PopupMenu1;
            }
            // Closes the preview in the same call, as no further window is expected, and so lets
            // the click below return.
            w->close();
        });
        session.form->B_Visualiza->click();
        // The flag starts as false, so the test also fails if no preview ever came up.
        QVERIFY(ownMenu);
    }
};

QTEST_MAIN(LotTracePopupTest)
#include "tst_lottracepopup.moc"
