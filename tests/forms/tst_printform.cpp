/*
 * Checks the report form: its buttons, the guard around their handlers, its menu and its preview
 * window. Most tests use RecordingForm, whose handlers append to events, so a test clicks a button
 * and compares that list to see which handlers ran, in what order and for which sender. The
 * switches failWith, exitFails and clickAgainInside must be set before the click, because the
 * handlers read them while they run. Where messages matter, a ModalCatcher lives during the click
 * and its texts are compared afterwards.
 */
#include "ControlsTestSupport.h"
#include "SampleReport.h"

#include "controls/HandlerGuard.h"
#include "viewer/ReportViewer.h"
#include "controls/SilentAbort.h"
#include "viewer/TCF_Preview7.h"
#include "forms/TCF_Print_Form7.h"
#include "controls/TNumEdit.h"
#include "base/Error.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QLayout>
#include <QVBoxLayout>

using namespace r209;
using namespace r209::test;

namespace {

// A report form as a descendant writes one: handlers that record what they
// saw, and a number field with an exit check in front of the buttons.
class RecordingForm : public TCF_Print_Form7
{
public:
    RecordingForm()
    {
        auto *layout = new QVBoxLayout(clientArea());
        edtPedido = new TNumEdit(clientArea());
        edtPedido->setDecimals(0);
        layout->addWidget(edtPedido);
        connect(edtPedido, &TNumEdit::exited, this, [this] {
            // An exception must not leave a slot and pass through Qt's signal code, so the check
            // runs inside guarded(). The error then ends here and the click that caused the exit
            // can go on.
            guarded(this, [this] {
                events << QStringLiteral("exit");
                if (exitFails) {
                    // The focus call has to come before the throw, as nothing after the throw
                    // runs.
                    edtPedido->setFocus();
                    throw Error(QStringLiteral("ATENÇÃO! Pedido não localizado. Por favor verifique."));
                }
            });
        });
    }

    void B_VisualizaClick(QObject *Sender) override
    {
        TCF_Print_Form7::B_VisualizaClick(Sender);
        // Recorded before the failure switches are read, so a call that ends in an error still
        // appears in events.
        events << QStringLiteral("visualiza:") + Sender->objectName();
        // Copied here because BotaoClicado is back to false by the time the test can look at it.
        flagDuringHandler = BotaoClicado;
        // click() runs synchronously, so this second click arrives while the first handler is
        // still active.
        if (clickAgainInside)
            B_Imprime->click();
        // 0 lets the handler finish, 1 ends it with an error that has a message, and 2 ends it
        // without one.
        if (failWith == 1)
            throw Error(QStringLiteral("Atenção! Falha na visualização."));
        if (failWith == 2)
            abortSilently();
    }

    void B_ImprimeClick(QObject *Sender) override
    {
        events << QStringLiteral("imprime:") + Sender->objectName();
    }

    // One handler for both buttons, as a form may bind them.
    void routeBothButtonsToVisualiza()
    {
        // Replaces what the print button calls. The sender is passed on, so the shared handler can
        // still tell which button was clicked.
        EventoImprimeFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    }

    TNumEdit *edtPedido = nullptr;
    QStringList events;
    bool flagDuringHandler = false;
    bool clickAgainInside = false;
    bool exitFails = false;
    int failWith = 0;
};

} // namespace

class PrintFormTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSettings();
    void buttons_data();
    void buttons();
    void popupMenuIsNotAttached();
    void guardPassesTheClickedButton();
    void oneHandlerForBothButtons();
    void secondClickWhileRunningIsIgnored();
    void errorResetsTheGuard_data();
    void errorResetsTheGuard();
    void exitCheckRunsBeforeTheCommand_data();
    void exitCheckRunsBeforeTheCommand();
    void formWithoutHandlersOnlyTakesTheFocus();
    void altSClosesTheForm();
    void previewOpensAndReleasesTheWindow();
    void picture();
};

void PrintFormTest::windowSettings()
{
    TCF_Print_Form7 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Relatorio"));
    QCOMPARE(form.maximumSize(), QSize(481, 199));
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.PrintDialog1->testOption(QAbstractPrintDialog::PrintPageRange));
    // The guard flag must start out clear, or the first click would be taken for a repeated one.
    QVERIFY(!form.BotaoClicado);
}

void PrintFormTest::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("preview") << "B_Visualiza" << "&Visualiza" << "Exibir o relatório em vídeo";
    QTest::newRow("print") << "B_Imprime" << "&Imprime" << "Imprimir o relatório";
    QTest::newRow("exit") << "B_Sair" << "&Sair" << "Fechar a janela";
}

void PrintFormTest::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);

    TCF_Print_Form7 form;
    auto *button = form.findChild<QToolButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->size(), QSize(65, 26));
    // The glyph is as tall as the caption lets it be inside the button.
    const QSize glyph = button->iconSize();
    QCOMPARE(glyph.width(), glyph.height());
    QVERIFY2(glyph.height() >= 12, qPrintable(QString::number(glyph.height())));
    const int captionHeight = QFontMetrics(button->font()).height();
    QVERIFY2(glyph.height() + captionHeight <= button->height(), qPrintable(QString::number(glyph.height() + captionHeight)));
    // At most one pixel may stay unused. With a button 26 high and a caption 13 high, a glyph of
    // 12 or 13 passes: 12 + 13 + 1 reaches 26, while 14 + 13 exceeds the height in the check
    // above. A glyph of 24 is accepted here whatever room is left.
    QVERIFY2(glyph.height() + captionHeight + 1 >= button->height() || glyph.height() == 24,
             "the glyph leaves room unused above the caption");
    QVERIFY(button->font().bold());
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 0, 0x80));
}

void PrintFormTest::popupMenuIsNotAttached()
{
    RecordingForm form;
    QVERIFY(showActive(&form));
    QStringList menu;
    for (QAction *item : form.Print_PopupMenu->actions())
        menu << (item->isSeparator() ? QStringLiteral("-")
                                     : item->text() + QLatin1Char('|') + item->shortcut().toString());
    QCOMPARE(menu, (QStringList{QStringLiteral("&Visualiza|Ctrl+I"), QStringLiteral("&Imprime|Ctrl+P"),
                                QStringLiteral("-"), QStringLiteral("&Sair|Ctrl+F4")}));

    form.edtPedido->setFocus();
    // The items show these shortcuts, but the keys must do nothing while the menu is not attached
    // to the form: no handler runs, and Ctrl+F4 does not close the window.
    QTest::keyClick(form.edtPedido, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(form.edtPedido, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(form.edtPedido, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(form.events, QStringList());
    QVERIFY(form.isVisible());

    // Through the menu itself the items click the buttons.
    form.Imprime1->trigger();
    // Only the last entry is compared, since leaving the focused field may record an "exit" before
    // it.
    QCOMPARE(form.events.last(), QStringLiteral("imprime:B_Imprime"));
}

void PrintFormTest::guardPassesTheClickedButton()
{
    RecordingForm form;
    form.B_Visualiza->click();
    form.B_Imprime->click();
    // The second entry also proves that the guard was released after the first click; otherwise
    // the print click would have been dropped.
    QCOMPARE(form.events, (QStringList{QStringLiteral("visualiza:B_Visualiza"), QStringLiteral("imprime:B_Imprime")}));
    QVERIFY(form.flagDuringHandler);
    QVERIFY(!form.BotaoClicado);
}

void PrintFormTest::oneHandlerForBothButtons()
{
    RecordingForm form;
    form.routeBothButtonsToVisualiza();
    form.B_Imprime->click();
    form.B_Visualiza->click();
    QCOMPARE(form.events, (QStringList{QStringLiteral("visualiza:B_Imprime"), QStringLiteral("visualiza:B_Visualiza")}));
}

void PrintFormTest::secondClickWhileRunningIsIgnored()
{
    RecordingForm form;
    form.clickAgainInside = true;
    ModalCatcher boxes;
    form.B_Visualiza->click();
    // The nested print click leaves no entry and shows no message: it is dropped, not queued for
    // later.
    QCOMPARE(form.events, QStringList{QStringLiteral("visualiza:B_Visualiza")});
    QVERIFY(boxes.texts().isEmpty());
    QVERIFY(!form.BotaoClicado);
}

void PrintFormTest::errorResetsTheGuard_data()
{
    QTest::addColumn<int>("failWith");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("error with a message") << 1 << QStringList{QStringLiteral("Atenção! Falha na visualização.")};
    QTest::newRow("silent abort") << 2 << QStringList();
}

void PrintFormTest::errorResetsTheGuard()
{
    QFETCH(int, failWith);
    QFETCH(QStringList, messages);

    RecordingForm form;
    form.failWith = failWith;
    ModalCatcher boxes;
    form.B_Visualiza->click();
    QCOMPARE(boxes.texts(), messages);
    QVERIFY(!form.BotaoClicado);

    // A click on the other button shows that the form is still usable after the failure. If the
    // flag had stayed set, this click would leave no entry.
    form.B_Imprime->click();
    QCOMPARE(form.events, (QStringList{QStringLiteral("visualiza:B_Visualiza"), QStringLiteral("imprime:B_Imprime")}));
}

void PrintFormTest::exitCheckRunsBeforeTheCommand_data()
{
    QTest::addColumn<bool>("exitFails");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("check passes") << false << QStringList();
    // A failing check shows its message and ends only itself.
    QTest::newRow("check shows a message")
        << true << QStringList{QStringLiteral("ATENÇÃO! Pedido não localizado. Por favor verifique.")};
}

void PrintFormTest::exitCheckRunsBeforeTheCommand()
{
    QFETCH(bool, exitFails);
    QFETCH(QStringList, messages);

    RecordingForm form;
    form.exitFails = exitFails;
    QVERIFY(showActive(&form));
    form.edtPedido->setFocus();
    QVERIFY(form.edtPedido->hasFocus());
    ModalCatcher boxes;
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    // Both rows expect the same list. The exit check comes first, and its failure does not cancel
    // the command, because the error has already ended inside guarded().
    QCOMPARE(form.events, (QStringList{QStringLiteral("exit"), QStringLiteral("imprime:B_Imprime")}));
    QCOMPARE(boxes.texts(), messages);
}

void PrintFormTest::formWithoutHandlersOnlyTakesTheFocus()
{
    TCF_Print_Form7 form;
    auto *field = new QLineEdit(form.clientArea());
    QVERIFY(showActive(&form));
    field->setFocus();
    ModalCatcher boxes;
    form.B_Visualiza->click();
    // The click takes the focus away from the field even with no handler set, which is what makes
    // a field's exit check run.
    QVERIFY(!field->hasFocus());
    QVERIFY(form.isVisible());
    QVERIFY(boxes.texts().isEmpty());
}

// The key comes from the "&Sair" caption and must work while the number field has the focus.
void PrintFormTest::altSClosesTheForm()
{
    RecordingForm form;
    QVERIFY(showActive(&form));
    form.edtPedido->setFocus();
    // A mnemonic presses the button visibly: the click comes a moment later.
    QTest::keyClick(form.edtPedido, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(!form.isVisible());
}

void PrintFormTest::previewOpensAndReleasesTheWindow()
{
    TCF_Print_Form7 form;
    auto report = makeSampleReport();
    SampleRows rows(120);

    bool sawPreview = false;
    int pages = 0;
    QPointer<TCF_Preview7> window; // the window as it was shown
    // Preview() returns only after its window is closed, so the checks inside it have to run from
    // a timer. The timer is declared after the variables its lambda refers to, so it is destroyed,
    // and stops firing, before they are.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &form, [&] {
        // The page count is read only once the viewer is no longer busy. After close() the window
        // is not visible, so a late tick returns here.
        if (!CF_Preview7 || !CF_Preview7->isVisible() || CF_Preview7->ppViewer1->isBusy())
            return;
        window = CF_Preview7;
        sawPreview = CF_Preview7->objectName() == QLatin1String("CF_Preview7");
        pages = CF_Preview7->ppViewer1->pageCount();
        CF_Preview7->close();
    });
    poll.start(10);

    form.Preview(&form, *report, rows);
    QVERIFY(sawPreview);
    QVERIFY(pages >= 2);
    QCOMPARE(CF_Preview7, nullptr);
    // The window was captured while shown (sawPreview), and is gone now.
    QVERIFY2(window.isNull(), "the preview window outlives Preview()");
}

void PrintFormTest::picture()
{
    RecordingForm form;
    QVERIFY(showActive(&form));
    QVERIFY(savePicture(&form, QStringLiteral("print-form")));
}

QTEST_MAIN(PrintFormTest)
#include "tst_printform.moc"
