#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace r209::engine {
class Report;
class RowSource;
} // namespace r209::engine

namespace r209 {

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
class TCF_Preview7 : public QDialog
{
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget *parent = nullptr);
    ~TCF_Preview7() override;

    // Binds the viewer to the report and shows the window modally. The
    // report's settings are not changed.
    void Execute(engine::Report &Report, const engine::RowSource &Rows);

    // True once the pages of the current showing have been asked for.
    bool Executed = false;

    // Tool bar.
    QToolBar *ToolBar1 = nullptr;
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QAction *ToolButton7 = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr;
    // Pages and status line.
    ReportViewer *ppViewer1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *L_Status = nullptr;
    // Window popup menu; its shortcuts work wherever the focus is.
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *N3 = nullptr;
    QAction *Sair1 = nullptr;

    // Handlers, bound to the controls above.
    void FormShow();
    void NumEdit1Enter();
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

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildToolBar();
    void buildMenu();
    void connectHandlers();
};

// The preview window of the running preview request, if any.
extern TCF_Preview7 *CF_Preview7;

} // namespace r209
