#pragma once

#include "viewer/PreviewDocument.h"
#include "viewer/ReportFind.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;

namespace r209::engine {
class Report;
class RowSource;
} // namespace r209::engine

namespace r209 {

class FindBar;
class ReportViewer;
class TNumEdit;

// The preview window: a report's pages with paging, zoom and printing.
//
// The caller creates the window, calls Execute() (modal; returns when the
// user closes the window) and deletes the window afterwards:
//
//     CF_Preview7 = new TCF_Preview7(this);
//     CF_Preview7->Execute(report, rows);
//     delete std::exchange(CF_Preview7, nullptr);
//
// The pages are produced when the page box first gets the focus, which
// happens as the window opens: once per showing.
//
// Besides paging, zoom and printing, the window saves the report (PDF of
// the pages; Excel or CSV of the rows, in the table the caller describes
// with setDocument()) and finds text in the pages (Ctrl+F, F3, Shift+F3).
class TCF_Preview7 : public QDialog
{
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget *parent = nullptr);
    ~TCF_Preview7() override;

    // Binds the viewer to the report and shows the window modally. The
    // report's settings are not changed.
    void Execute(engine::Report &Report, const engine::RowSource &Rows);

    // What Save offers and writes besides the pages; before Execute().
    void setDocument(const PreviewDocument &document) { m_document = document; }

    // True once the pages of the current showing have been asked for.
    bool Executed = false;

    // The controls a caller drives or reads: paging, zoom, print, save,
    // find, the pages and the status line.
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Salvar = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr;
    FindBar *FindBar1 = nullptr;
    ReportViewer *ppViewer1 = nullptr;
    QLabel *L_Status = nullptr;
    // Window popup menu; its shortcuts work wherever the focus is.
    QMenu *PopupMenu1 = nullptr;
    QAction *Salvar1 = nullptr;

    // The page box got the focus: produces the pages, once per showing.
    void NumEdit1Enter();

    // The popup menu for a right click at `globalPos`: the window's own
    // menu, below the actions the report offers for the value printed
    // there (PreviewDocument::contextActions), if any.
    QMenu *contextMenuAt(const QPoint &globalPos);

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The save dialog: false when cancelled, else the file chosen (with the
    // extension of the chosen format).
    virtual bool chooseSaveFile(QString &fileName);
    // Whether an existing `fileName` may be replaced.
    virtual bool confirmReplace(const QString &fileName);
    // The print dialog on `printer` (prepared for the report): false when
    // cancelled, else the printer set up as the user chose.
    virtual bool choosePrinter(QPrinter &printer);

private:
    // Tool bar and menu parts no caller needs.
    QToolBar *ToolBar1 = nullptr;
    QToolButton *B_Localizar = nullptr;
    QAction *ToolButton7 = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QWidget *Panel1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Localizar1 = nullptr;
    QAction *LocalizarProxima1 = nullptr;
    QAction *LocalizarAnterior1 = nullptr;
    QAction *N3 = nullptr;
    QAction *Sair1 = nullptr;

    // Handlers, bound to the controls above.
    void FormShow();
    void NumEdit1Exit();
    void NumEdit1KeyDown(QKeyEvent *event);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    void B_SalvarClick();
    void B_LocalizarClick();
    void Salvar1Click();
    void Localizar1Click();
    void LocalizarProxima1Click();
    void LocalizarAnterior1Click();
    void FindBar1Changed();
    void FindBar1Close();

    void buildToolBar();
    void buildMenu();
    void connectHandlers();
    void saveTo(const QString &fileName);
    void showFindResult(ReportFind::Result result);
    // Shows the bar with the search it had, marked on the pages again; true
    // when that search had to start over (it then shows its first match).
    bool openFindBar();

    PreviewDocument m_document;
};

// The preview window of the running preview request, if any.
extern TCF_Preview7 *CF_Preview7;

} // namespace r209
