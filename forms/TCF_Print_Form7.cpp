/*
 * Lays out a small parameter form with preview, print and exit buttons, and lets one preview or
 * print command run at a time. A click on either goes through runGuarded to a replaceable handler,
 * by default a virtual method with an empty body. A derived form's handler can pass its report to
 * ShowReport, which chooses between a modal preview window and a print job. The popup menu's
 * actions click the buttons, so they meet the same guard.
 */
#include "forms/TCF_Print_Form7.h"

#include "session/DatabaseConnection.h"

#include "controls/GlyphButton.h"
#include "controls/Glyphs.h"
#include "controls/HandlerGuard.h"
#include "controls/SilentAbort.h"
#include "viewer/ReportPrintJob.h"
#include "viewer/TCF_Preview7.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPrintDialog>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace r209 {

namespace {

// Clears a flag however the scope is left.
class FlagReset
{
public:
    // Only keeps the reference. The caller sets the flag, and the destructor writes false whatever
    // the value was before.
    explicit FlagReset(bool &flag) : m_flag(flag) {}
    ~FlagReset() { m_flag = false; }
    // A copy would clear the flag as soon as the first of the two objects died.
    FlagReset(const FlagReset &) = delete;
    FlagReset &operator=(const FlagReset &) = delete;

private:
    bool &m_flag;
};

} // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent)
    : TCF_Global_Form7(parent)
{
    setObjectName(QStringLiteral("CF_Print_Form7"));
    setWindowTitle(QStringLiteral("Relatorio"));
    // Takes back the minimize button that the base constructor gave the window. Changing flags
    // hides a visible window, so this belongs before the first show.
    setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint)
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setClientSize(QSize(481, 199));

    B_Visualiza = addCommandButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                   QStringLiteral("Exibir o relatório em vídeo"), Glyphs::preview());
    B_Imprime = addCommandButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprimir o relatório"), Glyphs::print());
    auto *divider = new QWidget(ToolBar1);
    divider->setObjectName(QStringLiteral("Template_Separator2"));
    divider->setFixedSize(8, 26);
    Template_Separator2 = ToolBar1->addWidget(divider);
    B_Sair = addCommandButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                              QStringLiteral("Fechar a janela"), Glyphs::exit());

    PrintDialog1 = new QPrintDialog(&PrinterSettings, this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);

    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    Visualiza1 = Print_PopupMenu->addAction(QStringLiteral("&Visualiza"));
    Visualiza1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    Imprime1 = Print_PopupMenu->addAction(QStringLiteral("&Imprime"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = Print_PopupMenu->addSeparator();
    Sair1 = Print_PopupMenu->addAction(QStringLiteral("&Sair"));
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Reachable only from the menu once a descendant shows it.
    for (QAction *item : {Visualiza1, Imprime1, Sair1})
        item->setShortcutContext(Qt::WidgetShortcut);
    connectGuarded(Visualiza1, &QAction::triggered, this, [this] { Visualiza1Click(Visualiza1); });
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    // The guard sits between the buttons and the descendant's handlers.
    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    // ChamaVisualizaFilho reads EventoVisualizaFilho at the time of the click, so a derived
    // constructor can still replace the handler after this connection is made.
    connectGuarded(B_Visualiza, &QToolButton::clicked, this, [this] { ChamaVisualizaFilho(B_Visualiza); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { ChamaImprimeFilho(B_Imprime); });
    // Exit does not pass through runGuarded, so BotaoClicado does not hold it back.
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    BotaoClicado = false;
}

TCF_Print_Form7::~TCF_Print_Form7() = default;

QToolButton *TCF_Print_Form7::addCommandButton(const QString &name, const QString &caption,
                                               const QString &hint, const QIcon &glyph)
{
    const QSize buttonSize(65, 26);
    QFont captionFont = font();
    captionFont.setBold(true);
    // The strip keeps its classic 26-pixel buttons, so the glyph gets what the
    // caption leaves: the tallest square that fits above it, never more than
    // the preview's 24 pixels.
    const int glyphSide = std::clamp(buttonSize.height() - QFontMetrics(captionFont).height(), 8, 24);
    // A caption 14 pixels high leaves a glyph of 26 - 14 = 12 pixels; one of 20 would leave 6,
    // which the clamp raises to 8.
    auto *button = new GlyphButton(name, caption, hint, glyph, QSize(glyphSide, glyphSide), ToolBar1);
    button->setFixedSize(buttonSize);
    button->setFont(captionFont);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    button->setPalette(palette);
    ToolBar1->addWidget(button);
    return button;
}

void TCF_Print_Form7::runGuarded(const ClickHandler &handler, QObject *Sender)
{
    // The exit check of the field being edited runs before anything else.
    if (QWidget *focused = focusWidget(); focused && focused->hasFocus())
        focused->clearFocus();
    // Tested after the focus is cleared, so the field's exit check runs even for a click that is
    // then dropped. The abort must leave before FlagReset exists, or its destructor would clear
    // the flag while the first command is still running.
    if (BotaoClicado)
        abortSilently();
    BotaoClicado = true;
    FlagReset reset(BotaoClicado);
    // Calling an empty std::function would throw, so a handler set to null simply makes the button
    // do nothing.
    if (handler)
        handler(Sender);
}

void TCF_Print_Form7::ChamaVisualizaFilho(QObject *Sender)
{
    runGuarded(EventoVisualizaFilho, Sender);
}

void TCF_Print_Form7::ChamaImprimeFilho(QObject *Sender)
{
    runGuarded(EventoImprimeFilho, Sender);
}

// Empty by default: the button has no effect until a derived form overrides this or replaces
// EventoVisualizaFilho.
void TCF_Print_Form7::B_VisualizaClick(QObject *)
{
}

void TCF_Print_Form7::B_ImprimeClick(QObject *)
{
}

void TCF_Print_Form7::B_SairClick(QObject *)
{
    close();
}

void TCF_Print_Form7::ToolButton6Click(QObject *)
{
    close();
}

void TCF_Print_Form7::B_ConfiguraClick(QObject *)
{
    // The dialog was built on PrinterSettings, so accepted choices are stored there. Print uses a
    // printer of its own and does not read them.
    PrintDialog1->exec();
}

void TCF_Print_Form7::Visualiza1Click(QObject *)
{
    // Going through the button keeps the guard in the path and makes B_Visualiza the Sender, so a
    // handler that compares senders works for the menu too. A disabled button ignores click().
    B_Visualiza->click();
}

void TCF_Print_Form7::Imprime1Click(QObject *)
{
    B_Imprime->click();
}

void TCF_Print_Form7::Sair1Click(QObject *)
{
    B_Sair->click();
}

void TCF_Print_Form7::Preview(QObject *, engine::Report &Report, const engine::RowSource &Rows,
                              const PreviewDocument &Document)
{
    // One shared pointer holds the window, so two previews must not overlap; within a form,
    // runGuarded prevents that for the commands it runs.
    CF_Preview7 = new TCF_Preview7(this);
    CF_Preview7->setObjectName(QStringLiteral("CF_Preview7"));
    CF_Preview7->setDocument(Document);
    // Released on every way out.
    struct Release
    {
        // The pointer is nulled before the delete starts, so code reached from the window's
        // destructor finds null and not a half-destroyed window.
        ~Release() { delete std::exchange(CF_Preview7, nullptr); }
    } release;
    // Has to block until the window is closed, because release deletes it as soon as this returns.
    CF_Preview7->Execute(Report, Rows);
}

void TCF_Print_Form7::Print(engine::Report &Report, const engine::RowSource &Rows)
{
    QPrinter printer(QPrinter::HighResolution);
    // Comes before the dialog, so that what the user picks there is applied last and is not
    // overwritten.
    ReportPrintJob::preparePrinter(printer, Report);
    if (!choosePrinter(printer))
        return;
    // The range is read only now, since the dialog has to write it into the printer first.
    ReportPrintJob::print(Report, Rows, printer, ReportPrintJob::chosenRange(printer, 1));
}

void TCF_Print_Form7::ShowReport(bool toPreview, engine::Report &Report, const engine::RowSource &Rows,
                                 PreviewDocument Document, const DatabaseConnection &connection)
{
    if (!toPreview) {
        Print(Report, Rows);
        return;
    }
    // Document was passed by value, so this replaces the folder list in the local copy and leaves
    // the caller's object as it was. The print path above does not use it.
    Document.databaseFolders = {connection.folder()};
    Preview(B_Visualiza, Report, Rows, Document);
}

bool TCF_Print_Form7::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, this);
    // setOptions replaces the whole default set, so options not named here are off. The dialog
    // works directly on the caller's printer, which therefore holds the choices once this returns
    // true.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace r209
