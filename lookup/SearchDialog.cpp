/*
 * Gives a search dialog its frame: toolbar, word panel, grid and an in-memory result set, with
 * buttons, menu actions, Enter and double clicks led to a few shared handlers. The steps of a
 * search are separate methods: setConditionFromPanel() puts the typed word into the query,
 * runQuery() loads cdsMain, and confirmOrStop() and goToFirstRow() act on the rows that came back.
 * attachMenus() has to wait until the controls are all in place.
 */
#include "lookup/SearchDialog.h"

#include "controls/HandlerGuard.h"
#include "controls/SilentAbort.h"
#include "lookup/ResultSetModel.h"
#include "lookup/SearchCommands.h"
#include "lookup/SearchPanel.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace r209 {

SearchDialog::SearchDialog(TGlobal_Library *dataModule, const QString &name, const QString &gridName, QSize size,
                           QWidget *parent)
    : QDialog(parent)
    , m_dataModule(dataModule)
    , m_commands(new SearchCommands(this))
    , Panel1(new SearchPanel(this))
    , m_grid(new QTableView(this))
    , cdsMain(new ResultSetModel(this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(size);
    m_grid->setObjectName(gridName);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_commands->toolBar);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(m_grid, 1);

    connectGuarded(m_commands->B_OK, &QToolButton::clicked, this, &SearchDialog::B_OKClick);
    connectGuarded(m_commands->OK1, &QAction::triggered, this, &SearchDialog::B_OKClick);
    connectGuarded(m_commands->B_Cancela, &QToolButton::clicked, this, &SearchDialog::B_CancelaClick);
    connectGuarded(m_commands->Cancela1, &QAction::triggered, this, &SearchDialog::B_CancelaClick);
    connectGuarded(m_commands->B_Localiza, &QToolButton::clicked, this, &SearchDialog::B_LocalizaClick);
    connectGuarded(m_commands->Pesquisar1, &QAction::triggered, this, &SearchDialog::B_LocalizaClick);
    connectGuarded(m_commands->Localizar1, &QAction::triggered, this, &SearchDialog::Localizar1Click);
    connectGuarded(Panel1->Word_Search, &QLineEdit::textChanged, this, &SearchDialog::Word_SearchChange);

    // The word box's own key handler; installed before the menu routing, so
    // the menu's Enter comes first.
    Panel1->Word_Search->installEventFilter(this);
    // Mouse events over a table and its row header arrive at their viewports, so the filter goes
    // there.
    m_grid->viewport()->installEventFilter(this);
    m_grid->verticalHeader()->viewport()->installEventFilter(this);
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::addAboveGrid(QWidget *panel)
{
    // Each new panel goes directly above the grid, so several appear in the order they were added.
    m_layout->insertWidget(m_layout->indexOf(m_grid), panel);
}

void SearchDialog::addBelowGrid(QWidget *panel)
{
    m_layout->addWidget(panel);
}

void SearchDialog::attachMenus()
{
    m_commands->attachMenus(m_grid, Panel1->Word_Search);
}

void SearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // FormShow() is to run only when the program shows the dialog.
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == m_grid->viewport() || watched == m_grid->verticalHeader()->viewport())) {
        guarded(this, [this] { gridDoubleClicked(); });
        return false;
    }
    // Gets the Enter presses the menu routing let through, for example Shift+Enter, whose modifier
    // does not match Localizar1's plain Return.
    if (watched == Panel1->Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(this, [this] { B_LocalizaClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::B_OKClick()
{
    accept();
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

void SearchDialog::Localizar1Click()
{
    B_LocalizaClick();
    m_grid->setFocus();
}

void SearchDialog::Word_SearchChange()
{
    m_commands->B_Localiza->setEnabled(!Panel1->Word_Search->text().isEmpty());
}

void SearchDialog::offerWordSearch(bool offered)
{
    m_commands->B_LocalizaItem->setVisible(offered);
    Panel1->setVisible(offered);
    // While this is disabled, the router leaves F3 to the focused control.
    m_commands->Pesquisar1->setEnabled(offered);
}

void SearchDialog::setConditionFromPanel()
{
    // Uses the field lists of the previous result, which runQuery() empties by closing cdsMain, so
    // this must come first. While nothing has been opened both lists are empty.
    const SqlComparison condition =
        Panel1->condition(cdsMain->dateFieldNames(), cdsMain->numberFieldNames(), dialect());
    m_query.setCondition(condition.text, condition.value);
}

SqlDialect SearchDialog::dialect() const
{
    // Without a data module a condition can still be built, in SQLite's form; runQuery() is what
    // insists on a connection.
    return m_dataModule ? m_dataModule->DBXConnection().dialect() : SqlDialect::Sqlite;
}

void SearchDialog::runQuery()
{
    // Closed first, so that a failure below leaves no rows of the previous search behind.
    cdsMain->close();
    if (!m_dataModule)
        throw Error(QStringLiteral("Pesquisa sem conexão com o banco de dados."));
    cdsMain->open(m_dataModule->DBXConnection(), m_query.text(), m_query.bindings());
}

void SearchDialog::confirmOrStop()
{
    const qsizetype rows = cdsMain->recordCount();
    if (rows >= 2)
        abortSilently(); // the grid is on the first row; the user picks from the list
    // A single hit needs no choice and confirms the dialog at once; with no hit the method simply
    // returns.
    if (rows == 1)
        B_OKClick();
}

void SearchDialog::goToFirstRow(int columnLimit)
{
    const QAbstractItemModel *model = m_grid->model();
    if (model->rowCount() == 0)
        return;
    int column = 0;
    // A hidden column cannot show the current cell. With columns 0 and 1 hidden and a limit of 5,
    // column 2 is chosen; if all columns below the limit are hidden, the limit itself is.
    while (column < columnLimit && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(model->index(0, column));
}

} // namespace r209
