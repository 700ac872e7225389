#pragma once

#include "forms/TCF_Global_Form7.h"
#include "viewer/PreviewDocument.h"

#include <QPrinter>

#include <functional>

class QMenu;
class QPrintDialog;
class QToolButton;

namespace r209::engine {
class Report;
class RowSource;
} // namespace r209::engine

namespace r209 {

class DatabaseConnection;

// Base of the report parameter forms: preview, print and exit buttons in the
// tool strip, with a guard around the preview and print commands.
//
// A descendant implements its commands by overriding B_VisualizaClick and
// B_ImprimeClick (each receives the clicked button as Sender), or by setting
// EventoVisualizaFilho / EventoImprimeFilho in its constructor, e.g. to route
// both buttons to one handler that tells them apart by Sender. The guard:
//  1. takes the focus away from the field being edited, so that its exit
//     check runs first;
//  2. ignores the click (silent abort) while another command of this form
//     is still running;
//  3. runs the handler with BotaoClicado set, clearing it however the
//     handler ends; an error reaches the handler guard's message box.
class TCF_Print_Form7 : public TCF_Global_Form7
{
    Q_OBJECT

public:
    using ClickHandler = std::function<void(QObject *Sender)>;

    explicit TCF_Print_Form7(QWidget *parent = nullptr);
    ~TCF_Print_Form7() override;

    // Opens the preview window for the report, modally, and deletes it
    // when the user closes it. `Document` says what its save offers and
    // the actions its popup menu adds.
    void Preview(QObject *Sender, engine::Report &Report, const engine::RowSource &Rows,
                 const PreviewDocument &Document = {});
    // Prints the report on the printer and pages the print dialog chooses
    // (nothing when it is cancelled), the same way as from the preview: a
    // failed job or a range past the last page throws.
    void Print(engine::Report &Report, const engine::RowSource &Rows);
    // What both buttons of a report form do once it has its report and
    // rows (its handler tells the buttons apart by Sender): the preview,
    // whose Save never lands on the embedded database of `connection`, or
    // the printer.
    void ShowReport(bool toPreview, engine::Report &Report, const engine::RowSource &Rows, PreviewDocument Document,
                    const DatabaseConnection &connection);

    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QAction *Template_Separator2 = nullptr;
    QToolButton *B_Sair = nullptr;

    // Print dialog with page-range selection, for descendants.
    QPrinter PrinterSettings;
    QPrintDialog *PrintDialog1 = nullptr;

    // Not attached to the form or to any control: none of its items or
    // shortcuts is reachable unless a descendant attaches it (adding the
    // items to the form and giving them Qt::WindowShortcut context).
    QMenu *Print_PopupMenu = nullptr;
    QAction *Visualiza1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *N2 = nullptr;
    QAction *Sair1 = nullptr;

    // True while a preview or print command runs.
    bool BotaoClicado = false;

    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void ToolButton6Click(QObject *Sender);
    void B_ConfiguraClick(QObject *Sender);
    void Visualiza1Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);

protected:
    // The print dialog, which comes before printing; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer);

    // The handlers the guard calls; by default the two virtual handlers.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

private:
    QToolButton *addCommandButton(const QString &name, const QString &caption,
                                  const QString &hint, const QIcon &glyph);
    void ChamaVisualizaFilho(QObject *Sender);
    void ChamaImprimeFilho(QObject *Sender);
    void runGuarded(const ClickHandler &handler, QObject *Sender);
};

} // namespace r209
