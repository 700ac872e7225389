/*
 * Builds the modal preview window and turns its buttons, menu, shortcuts and keys into calls on
 * ReportViewer. Execute binds the report and opens the window; showing it puts the focus in the
 * page box, and entering that box starts the run, with Executed keeping later visits from starting
 * it again. The viewer answers with signals that refresh the page box, the status line and the
 * match counter. Several menu actions click the toolbar button of the same command, so the work is
 * written once. Handlers are connected through connectGuarded because a failing command throws.
 */
#include "viewer/TCF_Preview7.h"

#include "controls/GlyphButton.h"
#include "controls/Glyphs.h"
#include "controls/HandlerGuard.h"
#include "controls/PortugueseDialogTexts.h"
#include "viewer/FindBar.h"
#include "viewer/ReportPrintJob.h"
#include "viewer/ReportSaver.h"
#include "viewer/ReportViewer.h"
#include "reportengine/definition/Report.h"
#include "controls/TNumEdit.h"
#include "base/Error.h"
#include "base/FormatSettings.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace r209 {

// Null while no window is registered here.
TCF_Preview7 *CF_Preview7 = nullptr;

namespace {

const QColor navy(0x00, 0x00, 0x80);

// One line of the zoom list; `percentage` counts only when `setting` is Percentage.
struct ZoomItem
{
    const char16_t *text;
    ReportViewer::ZoomSetting setting;
    int percentage;
};

// Page width has to stay first, since FormShow selects index 0 to match the viewer's starting
// zoom. The texts must differ from one another, because AdrockComboBox1Change finds the entry by
// its text.
constexpr ZoomItem zoomItems[] = {
    {u"Largura da Página", ReportViewer::ZoomSetting::PageWidth, 0},
    {u"Página Inteira", ReportViewer::ZoomSetting::WholePage, 0},
    {u"Tamanho Normal", ReportViewer::ZoomSetting::Percentage, 100},
    {u"10%", ReportViewer::ZoomSetting::Percentage, 10},
    {u"25%", ReportViewer::ZoomSetting::Percentage, 25},
    {u"50%", ReportViewer::ZoomSetting::Percentage, 50},
    {u"75%", ReportViewer::ZoomSetting::Percentage, 75},
    {u"100%", ReportViewer::ZoomSetting::Percentage, 100},
    {u"150%", ReportViewer::ZoomSetting::Percentage, 150},
};

// Sized in pixels like the buttons and panels that hold the text; a point size would grow with the
// screen's resolution while they stay fixed.
QFont pixelFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Changes one role in a copy of the widget's palette, so its other colours stay. The role has to
// be the one the widget draws its text with: ButtonText for a button, WindowText for a label.
void paintNavy(QWidget *widget, QPalette::ColorRole role)
{
    QPalette palette = widget->palette();
    palette.setColor(role, navy);
    widget->setPalette(palette);
}

QToolButton *commandButton(QWidget *parent, const QString &name, const QString &caption,
                           const QString &hint, const QIcon &glyph)
{
    auto *button = new GlyphButton(name, caption, hint, glyph, QSize(24, 24), parent);
    button->setFixedSize(65, 50);
    button->setFont(pixelFont(11, true));
    paintNavy(button, QPalette::ButtonText);
    return button;
}

QToolButton *pageButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    // With no focus of its own, a click leaves the page box focused and its scrolling keys
    // working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame *group(QWidget *parent, const QString &name, int width)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setFixedSize(width, 49);
    return frame;
}

QLabel *groupTitle(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    paintNavy(label, QPalette::WindowText);
    return label;
}

} // namespace

// The flags give this dialog the minimise and maximise buttons of a main window. The widgets are
// created in the order in which the layout stacks them from top to bottom.
TCF_Preview7::TCF_Preview7(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(pixelFont(11, false));
    resize(941, 658);

    buildToolBar();
    FindBar1 = new FindBar(this);
    // Hidden until a search is asked for. Its visibility is also state: Escape and the F3 handlers
    // read it to decide what to do.
    FindBar1->hide();
    ppViewer1 = new ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(pixelFont(11, true));
    auto *statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(11, 0, 0, 0);
    statusLayout->addWidget(L_Status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(FindBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    // The handlers are connected last, since they need the menu's actions as well as the widgets
    // made above.
    buildMenu();
    connectHandlers();
}

// Clears the global pointer only if it still names this window, so closing an older window does
// not wipe out a newer one's entry.
TCF_Preview7::~TCF_Preview7()
{
    if (CF_Preview7 == this)
        CF_Preview7 = nullptr;
}

void TCF_Preview7::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar#ToolBar1 { border: none; border-bottom: 1px solid palette(mid); spacing: 0px; }"));

    B_Sair = commandButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), Glyphs::exit());
    B_Imprime = commandButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), Glyphs::print());
    B_Salvar = commandButton(ToolBar1, QStringLiteral("B_Salvar"), QStringLiteral("Sal&var"),
                             QStringLiteral("Salvar o relatório em arquivo: PDF, Excel ou CSV (Ctrl+S)"), Glyphs::save());
    B_Localizar = commandButton(ToolBar1, QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localizar um texto nas páginas (Ctrl+F)"), Glyphs::find());
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addWidget(B_Salvar);
    ToolBar1->addWidget(B_Localizar);
    auto *divider = new QWidget(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton7"));
    divider->setFixedSize(8, 50);
    // A widget in a QToolBar is shown or hidden through the action that addWidget returns, so the
    // action is kept, not the divider.
    ToolButton7 = ToolBar1->addWidget(divider);

    // The page box must hold five digits with a thousands separator in its
    // bold font, so its width (and its group's) follows from that text.
    const QFont pageFont = pixelFont(13, true);
    const int pageBoxWidth = std::max(34, QFontMetrics(pageFont).horizontalAdvance(QStringLiteral("00.000")) + 10);

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // 34 is the page box's least width, and the frames around it grow by whatever it takes beyond
    // that. A box of 50 adds 16, making this panel 559 wide and Panel2 171.
    Panel4->setFixedSize(543 + pageBoxWidth - 34, 50);
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(2);

    Panel2 = group(Panel4, QStringLiteral("Panel2"), 155 + pageBoxWidth - 34);
    Label2 = groupTitle(Panel2, QStringLiteral("Label2"), QStringLiteral("Paginação"));
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), Glyphs::firstPage());
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), Glyphs::priorPage());
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setNumberAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    // A starting value only; ppViewer1PageChange overwrites it once a page is shown.
    NumEdit1->setValue(1);
    NumEdit1->setFont(pageFont);
    NumEdit1->setFixedSize(pageBoxWidth, 24);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), Glyphs::nextPage());
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), Glyphs::lastPage());
    auto *paging = new QVBoxLayout(Panel2);
    paging->setContentsMargins(3, 2, 3, 2);
    paging->setSpacing(1);
    paging->addWidget(Label2);
    auto *pagingRow = new QHBoxLayout;
    pagingRow->setSpacing(0);
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6})
        pagingRow->addWidget(w);
    paging->addLayout(pagingRow);

    Panel3 = group(Panel4, QStringLiteral("Panel3"), 138);
    Label3 = groupTitle(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const ZoomItem &item : zoomItems)
        AdrockComboBox1->addItem(QString::fromUtf16(item.text));
    // Wide enough for its longest item in the fonts at hand.
    const int zoomWidth = std::max(124, AdrockComboBox1->sizeHint().width());
    AdrockComboBox1->setFixedWidth(zoomWidth);
    // The same rule for the zoom list, whose least width is 124: a list 150 wide adds 26, so this
    // panel becomes 164 and Panel4 grows by 26 on top of what the page box added.
    Panel3->setFixedWidth(138 + zoomWidth - 124);
    Panel4->setFixedWidth(Panel4->width() + zoomWidth - 124);
    auto *zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(3, 2, 3, 2);
    zoom->setSpacing(1);
    zoom->addWidget(Label3);
    zoom->addWidget(AdrockComboBox1, 0, Qt::AlignHCenter);

    groups->addWidget(Panel2);
    groups->addWidget(Panel3);
    groups->addStretch(1);
    ToolBar1->addWidget(Panel4);

    // The page box comes first in tab order, so it takes the focus (and
    // asks for the pages) when the window opens.
    setTabOrder(NumEdit1, AdrockComboBox1);
}

// Builds the menu that serves both as the right-click menu and as the home of the window's
// shortcuts. contextMenuAt puts these same actions into its own menus, so a command added here
// appears there too.
void TCF_Preview7::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->addAction(QStringLiteral("Imprime"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Salvar1 = PopupMenu1->addAction(QStringLiteral("Salvar ..."));
    Salvar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    Irparapgina1 = PopupMenu1->addAction(QStringLiteral("Ir para página ..."));
    Irparapgina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addAction(QStringLiteral("Zoom"));
    Zoom1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Localizar1 = PopupMenu1->addAction(QStringLiteral("Localizar ..."));
    Localizar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    LocalizarProxima1 = PopupMenu1->addAction(QStringLiteral("Localizar próxima"));
    LocalizarProxima1->setShortcut(QKeySequence(Qt::Key_F3));
    LocalizarAnterior1 = PopupMenu1->addAction(QStringLiteral("Localizar anterior"));
    LocalizarAnterior1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    N3 = PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(QStringLiteral("Sair"));
    // As a shortcut, Escape reaches Sair1Click before QDialog's own handling of the key would
    // close the window.
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // The window's popup menu: its shortcuts work wherever the focus is.
    addActions(PopupMenu1->actions());
}

void TCF_Preview7::connectHandlers()
{
    connectGuarded(NumEdit1, &TNumEdit::entered, this, &TCF_Preview7::NumEdit1Enter);
    connectGuarded(NumEdit1, &TNumEdit::exited, this, &TCF_Preview7::NumEdit1Exit);
    connectGuarded(NumEdit1, &TNumEdit::keyDown, this, &TCF_Preview7::NumEdit1KeyDown);
    connectGuarded(ppViewer1, &ReportViewer::pageChange, this, &TCF_Preview7::ppViewer1PageChange);
    connectGuarded(ppViewer1, &ReportViewer::statusChange, this, &TCF_Preview7::ppViewer1StatusChange);
    // `activated` reports the user's choices only, so setting the index in FormShow does not
    // change the zoom.
    connectGuarded(AdrockComboBox1, &QComboBox::activated, this, &TCF_Preview7::AdrockComboBox1Change);
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TCF_Preview7::SpeedButton3Click);
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TCF_Preview7::SpeedButton4Click);
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TCF_Preview7::SpeedButton5Click);
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, &TCF_Preview7::SpeedButton6Click);
    connectGuarded(B_Imprime, &QToolButton::clicked, this, &TCF_Preview7::B_ImprimeClick);
    connectGuarded(B_Sair, &QToolButton::clicked, this, &TCF_Preview7::B_SairClick);
    connectGuarded(Imprime1, &QAction::triggered, this, &TCF_Preview7::Imprime1Click);
    connectGuarded(Irparapgina1, &QAction::triggered, this, &TCF_Preview7::Irparapgina1Click);
    connectGuarded(Zoom1, &QAction::triggered, this, &TCF_Preview7::Zoom1Click);
    connectGuarded(Sair1, &QAction::triggered, this, &TCF_Preview7::Sair1Click);
    connectGuarded(B_Salvar, &QToolButton::clicked, this, &TCF_Preview7::B_SalvarClick);
    connectGuarded(B_Localizar, &QToolButton::clicked, this, &TCF_Preview7::B_LocalizarClick);
    connectGuarded(Salvar1, &QAction::triggered, this, &TCF_Preview7::Salvar1Click);
    connectGuarded(Localizar1, &QAction::triggered, this, &TCF_Preview7::Localizar1Click);
    connectGuarded(LocalizarProxima1, &QAction::triggered, this, &TCF_Preview7::LocalizarProxima1Click);
    connectGuarded(LocalizarAnterior1, &QAction::triggered, this, &TCF_Preview7::LocalizarAnterior1Click);
    connectGuarded(FindBar1, &FindBar::searchChanged, this, &TCF_Preview7::FindBar1Changed);
    // The find bar's requests use the F3 handlers, so both ways give the same messages on
    // wrapping.
    connectGuarded(FindBar1, &FindBar::nextRequested, this, &TCF_Preview7::LocalizarProxima1Click);
    connectGuarded(FindBar1, &FindBar::previousRequested, this, &TCF_Preview7::LocalizarAnterior1Click);
    connectGuarded(FindBar1, &FindBar::closeRequested, this, &TCF_Preview7::FindBar1Close);
    // Keeps the counter right when the match list grows during layout, without a move by the user.
    // The index is 0-based with -1 for none, so adding 1 gives the position shown, or 0.
    connectGuarded(ppViewer1, &ReportViewer::matchesChanged, this, [this] {
        FindBar1->showPosition(ppViewer1->find().currentMatch() + 1, ppViewer1->find().matchCount());
    });
}

// The viewer is given the addresses of both arguments, and exec returns only when the window
// closes, so they have to live at least that long. The maximised state is set before exec so that
// the window opens that way.
void TCF_Preview7::Execute(engine::Report &Report, const engine::RowSource &Rows)
{
    ppViewer1->setReport(&Report, &Rows);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for those would reset Executed, and the next visit to the page
    // box would start the report over.
    if (!event->spontaneous())
        guarded(this, [&] { FormShow(); });
}

void TCF_Preview7::contextMenuEvent(QContextMenuEvent *event)
{
    // Stays null if building the menu throws; the window's ordinary menu then opens in its place.
    QMenu *menu = nullptr;
    guarded(this, [&] { menu = contextMenuAt(event->globalPos()); });
    (menu ? menu : PopupMenu1)->popup(event->globalPos());
}

// Chooses the menu for a right click. The window's own menu is the answer unless the document
// supplies contextActions, a value of the rows is printed under the pointer, and at least one
// action is offered for it.
QMenu *TCF_Preview7::contextMenuAt(const QPoint &globalPos)
{
    if (!m_document.contextActions)
        return PopupMenu1;
    const std::optional<PreviewDataPoint> point = ppViewer1->dataAt(globalPos);
    if (!point)
        return PopupMenu1;
    const QList<QAction *> offered = m_document.contextActions(*point, this);
    if (offered.isEmpty())
        return PopupMenu1;
    // A menu of this click only: the report's actions, then the window's.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuDados"));
    // Gone once it closes; an action that opens a modal window keeps it
    // until that window's loop ends, as deferred deletion waits for it.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    for (QAction *action : offered) {
        // The menu takes ownership, so the actions are deleted with it. contextActions therefore
        // has to hand over new ones on each call, not ones it means to reuse.
        action->setParent(menu);
        menu->addAction(action);
    }
    menu->addSeparator();
    // These are added without a change of parent, so they outlive this menu.
    menu->addActions(PopupMenu1->actions());
    return menu;
}

// Executed has to be cleared before the focus moves, because the page box's enter handler starts
// the run only when it finds the flag false.
void TCF_Preview7::FormShow()
{
    Executed = false;
    // The viewer starts at page width, which the first item names.
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus(Qt::TabFocusReason);
}

void TCF_Preview7::NumEdit1Enter()
{
    if (Executed)
        return;
    // Set before the call, so entering the box again while the run is starting, or after it has
    // failed, does not start another.
    Executed = true;
    ppViewer1->PrintToDevices();
}

// Takes the typed number as a page, both when the box is left and when Enter is pressed. A
// fraction such as 2.5, or a value outside int, raises an error; the range is tested first because
// converting such a value to int would be undefined. Numbers like 0 or 9999 pass, and the viewer
// moves them to the nearest page.
void TCF_Preview7::NumEdit1Exit()
{
    const long double value = NumEdit1->value();
    if (std::floor(value) != value || value > std::numeric_limits<int>::max()
        || value < std::numeric_limits<int>::min()) {
        QLocale locale = FormatSettings::locale();
        // The message quotes the number without thousands separators: where the comma is the
        // decimal sign, 12345.5 reads 12345,5.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido.")
                        .arg(locale.toString(double(value), 'g', 18)));
    }
    ppViewer1->GotoPage(int(value));
}

// The page box holds the focus for most of a session, so it also serves as the keyboard control of
// the page: arrows, paging keys, Home and End drive the viewer's scroll bars from here.
void TCF_Preview7::NumEdit1KeyDown(QKeyEvent *event)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // The keypad flag is masked out, so Ctrl+End on the numeric keypad counts too. Ctrl+Shift+End
    // does not, and only scrolls to the bottom.
    const bool exactlyCtrl = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // Compared afterwards to learn whether the page really turned; at either end of the pages it
    // doesn't, and the scroll position must then stay as it is.
    const int before = ppViewer1->AbsolutePageNo();

    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Applies the number without leaving the box.
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        // Scrolling on past the top of a page shows the bottom of the one
        // before; on the first page it simply stays at the top.
        if (vertical->value() == 0) {
            ppViewer1->PriorPage();
            if (ppViewer1->AbsolutePageNo() != before)
                vertical->setValue(vertical->maximum());
        } else {
            // The scroll bar stops at its own limits: from 30 with a single step of 20, the target
            // of -170 becomes 0, and only the next press turns the page.
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // A page that fits the view has a maximum of 0, so this holds at once and each press goes
        // a page forward.
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->NextPage();
            if (ppViewer1->AbsolutePageNo() != before)
                vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_End:
        // Ctrl turns End and Home from ends of the page into ends of the report.
        if (exactlyCtrl)
            ppViewer1->LastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Home:
        if (exactlyCtrl)
            ppViewer1->FirstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    default:
        break;
    }
}

void TCF_Preview7::ppViewer1PageChange()
{
    // The viewer signals even when the page stays the same, so a number out of range is corrected
    // in the box: 99 in a report of 12 pages turns back into 12.
    NumEdit1->setValue(ppViewer1->AbsolutePageNo());
}

void TCF_Preview7::ppViewer1StatusChange()
{
    // saveTo writes its result straight into this label, where it stands until the viewer's status
    // next changes.
    L_Status->setText(ppViewer1->Status());
}

void TCF_Preview7::AdrockComboBox1Change()
{
    const QString text = AdrockComboBox1->currentText();
    for (const ZoomItem &item : zoomItems) {
        if (text != QString::fromUtf16(item.text))
            continue;
        if (item.setting == ReportViewer::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(item.percentage);
        else
            ppViewer1->setZoomSetting(item.setting);
        break;
    }
    // Hands the keyboard back to the page box so that its keys scroll again; Executed keeps this
    // from starting a new run.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::SpeedButton3Click()
{
    ppViewer1->FirstPage();
}

void TCF_Preview7::SpeedButton4Click()
{
    ppViewer1->PriorPage();
}

void TCF_Preview7::SpeedButton5Click()
{
    ppViewer1->NextPage();
}

void TCF_Preview7::SpeedButton6Click()
{
    ppViewer1->LastPage();
}

void TCF_Preview7::B_ImprimeClick()
{
    // Not while pages are still being laid out: the dialog offers them all.
    if (!ppViewer1->run() || ppViewer1->isBusy())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // createPrintDialog prepares the printer too. Doing it here as well means the paper setup does
    // not depend on how choosePrinter gets its answer.
    ReportPrintJob::preparePrinter(printer, *ppViewer1->report());
    if (!choosePrinter(printer))
        return;
    ppViewer1->print(printer);
}

bool TCF_Preview7::choosePrinter(QPrinter &printer)
{
    // The dialog is gone at the end of this statement; what the user chose stays in `printer`,
    // which print() reads next.
    return ppViewer1->createPrintDialog(printer)->exec() == QDialog::Accepted;
}

void TCF_Preview7::B_SairClick()
{
    close();
}

void TCF_Preview7::Imprime1Click()
{
    // click() goes through the button, so disabling the button disables the menu command with it.
    B_Imprime->click();
}

void TCF_Preview7::Irparapgina1Click()
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Zoom1Click()
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Sair1Click()
{
    // With the find bar open, Escape closes the bar first.
    if (FindBar1->isVisible()) {
        FindBar1Close();
        return;
    }
    B_Sair->click();
}

// Needs a run but not a finished one, unlike printing.
void TCF_Preview7::B_SalvarClick()
{
    if (!ppViewer1->run())
        return;
    QString fileName;
    if (!chooseSaveFile(fileName))
        return;
    // Asked only now because chooseSaveFile may have added the extension: "vendas" becomes
    // "vendas.pdf", and that is the file that would be replaced.
    if (QFileInfo::exists(fileName) && !confirmReplace(fileName))
        return;
    saveTo(fileName);
}

// Asks for the file and sets `fileName` only when the answer is accepted; on false the caller's
// string is untouched.
bool TCF_Preview7::chooseSaveFile(QString &fileName)
{
    const QString title = ppViewer1->report() ? ppViewer1->report()->documentInfo().title : QString();
    const QFileInfo suggested(ReportSaver::defaultFileName(m_document, title));
    QFileDialog dialog(this, QStringLiteral("Salvar relatório"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The replace question comes from the window, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(ReportSaver::nameFilters());
    PortugueseDialogTexts::apply(dialog);
    dialog.setDirectory(suggested.absolutePath());
    dialog.selectFile(suggested.fileName());
    // Changing the filter offers the suggested name again with the new extension. completeBaseName
    // drops the last suffix only, so "Vendas 01.02.pdf" becomes "Vendas 01.02.xlsx". The
    // references are good for as long as the dialog lives, since both objects belong to this call.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &suggested](const QString &filter) {
        dialog.selectFile(suggested.completeBaseName() + ReportSaver::extension(ReportSaver::formatOfFilter(filter)));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // A known suffix wins over the filter: "a.csv" typed under the PDF filter is saved as CSV.
    // Anything else after a dot counts as part of the name, so "vendas.norte" becomes
    // "vendas.norte.pdf" under that filter.
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv"))
        fileName += ReportSaver::extension(ReportSaver::formatOfFilter(dialog.selectedNameFilter()));
    return true;
}

bool TCF_Preview7::confirmReplace(const QString &fileName)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Salvar relatório"),
                    QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?").arg(QDir::toNativeSeparators(fileName)),
                    QMessageBox::Yes | QMessageBox::No, this);
    // A stray Enter keeps the existing file, and closing the box counts as no.
    box.setDefaultButton(QMessageBox::No);
    PortugueseDialogTexts::apply(box);
    return box.exec() == QMessageBox::Yes;
}

// Saves behind a progress dialog with a cancel button, then puts the outcome in the status line.
// If saveAs throws, the last lines are skipped and the dialog goes away with this call, leaving
// the message to the handler guard.
void TCF_Preview7::saveTo(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QProgressDialog progress(QStringLiteral("Gravando %1 ...").arg(shown), QStringLiteral("Cancelar"), 0, 0, this);
    progress.setObjectName(QStringLiteral("SaveProgress"));
    progress.setWindowTitle(QStringLiteral("Salvar relatório"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // With both switched off, reaching the maximum neither resets nor hides the dialog; it stays
    // until saveAs has returned.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QElapsedTimer sinceUpdate;
    // The window stays responsive: events run between pages or rows, while
    // the progress dialog keeps input from reaching anything but its button.
    const auto step = [&](qint64 done, qint64 total) {
        // The first call passes because the timer has not started; later ones update at most every
        // 40 ms, so a report of many rows does not spend its time redrawing.
        if (!sinceUpdate.isValid() || sinceUpdate.elapsed() >= 40) {
            sinceUpdate.restart();
            progress.setMaximum(int(std::min<qint64>(total, std::numeric_limits<int>::max())));
            // A total of 0 leaves the range at 0 to 0, which Qt shows as a busy bar without a
            // percentage.
            progress.setValue(total > 0 ? int(std::min(done, total)) : 0);
            QCoreApplication::processEvents();
        }
        // Answered on each call, even between updates; false is what makes the save stop.
        return !progress.wasCanceled();
    };
    const bool written = ppViewer1->saveAs(fileName, m_document, step);
    progress.close();
    L_Status->setText(written ? QStringLiteral("Relatório salvo em %1").arg(shown)
                              : QStringLiteral("Gravação cancelada; nenhum arquivo foi alterado."));
}

void TCF_Preview7::B_LocalizarClick()
{
    openFindBar();
}

void TCF_Preview7::Salvar1Click()
{
    B_Salvar->click();
}

void TCF_Preview7::Localizar1Click()
{
    B_Localizar->click();
}

// Opens the bar and says whether it had to run a search itself. The F3 handlers stop on true,
// since a step on top of that search would skip the match it has just shown.
bool TCF_Preview7::openFindBar()
{
    FindBar1->open();
    ppViewer1->setMatchesMarked(true);
    if (FindBar1->text().isEmpty())
        return false;
    // A new run of the report dropped the search kept when the bar closed.
    const PageTextSearch &kept = ppViewer1->find().search();
    // Same text and accent setting: the earlier search still holds with its position, so the
    // caller can go on from there.
    if (kept.pattern() == FindBar1->text() && kept.accentSensitive() == FindBar1->accentSensitive())
        return false;
    showFindResult(ppViewer1->findText(FindBar1->text(), FindBar1->accentSensitive()));
    return true;
}

void TCF_Preview7::LocalizarProxima1Click()
{
    // The bar's visibility is tested first, so with the bar already open no search is restarted
    // and F3 simply moves on.
    if (!FindBar1->isVisible() && openFindBar())
        return;
    if (FindBar1->text().isEmpty())
        return;
    showFindResult(ppViewer1->findNext());
}

void TCF_Preview7::LocalizarAnterior1Click()
{
    // If openFindBar has to start the search, it runs forward from the page shown, even for this
    // command.
    if (!FindBar1->isVisible() && openFindBar())
        return;
    if (FindBar1->text().isEmpty())
        return;
    const ReportFind::Result result = ppViewer1->findPrevious();
    // Not left to showFindResult because the wrap goes the other way here, from the first match to
    // the last, and the message says so.
    FindBar1->showPosition(ppViewer1->find().currentMatch() + 1, ppViewer1->find().matchCount(),
                           result == ReportFind::Result::Wrapped
                               ? QStringLiteral("início do relatório alcançado, continuando do fim")
                               : QString());
}

// Runs as the text or its options change. Each search starts at the page shown, so typing on
// refines in place: if "ven" led to page 4, "vend" is looked for from page 4, not from page 1.
void TCF_Preview7::FindBar1Changed()
{
    if (FindBar1->text().isEmpty()) {
        ppViewer1->clearFind();
        return;
    }
    showFindResult(ppViewer1->findText(FindBar1->text(), FindBar1->accentSensitive()));
}

// Position and count come from the viewer's search after it has moved; when nothing matches they
// read 0 of 0. The result adds only the wrap message.
void TCF_Preview7::showFindResult(ReportFind::Result result)
{
    FindBar1->showPosition(ppViewer1->find().currentMatch() + 1, ppViewer1->find().matchCount(),
                           result == ReportFind::Result::Wrapped
                               ? QStringLiteral("fim do relatório alcançado, continuando do início")
                               : QString());
}

void TCF_Preview7::FindBar1Close()
{
    // The search stays so that F3 goes on from the match shown.
    FindBar1->hide();
    ppViewer1->setMatchesMarked(false);
    // The bar may have held the focus when it was hidden; giving it to the page box brings the
    // scrolling keys back.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

} // namespace r209
