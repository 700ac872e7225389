#include "lookup/TF_PesquisaGlobal7.h"

#include "framework/HandlerGuard.h"
#include "framework/SilentAbort.h"
#include "lookup/BusyCursor.h"
#include "lookup/ResultSetModel.h"
#include "lookup/SearchCommands.h"
#include "lookup/SearchPanel.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace r209 {

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget *parent)
    : TF_PesquisaGlobal7(nullptr, parent)
{
}

TF_PesquisaGlobal7::TF_PesquisaGlobal7(TGlobal_Library *dataModule, QWidget *parent)
    : QDialog(parent)
    , m_dataModule(dataModule)
    , m_commands(new SearchCommands(this))
    , Panel1(new SearchPanel(this))
    , DBGrid1(new QTableView(this))
    , cdsMain(new ResultSetModel(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(506, 360);

    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(cdsMain);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    QHeaderView *titles = DBGrid1->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(true); // the last column (a name, mostly) takes the free width
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(12);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_commands->toolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    connect(m_commands->B_OK, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_OKClick(); }); });
    connect(m_commands->OK1, &QAction::triggered, this, [this] { guarded(this, [this] { B_OKClick(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { guarded(this, [this] { B_OKClick(); }); });
    connect(m_commands->B_Cancela, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { B_CancelaClick(); }); });
    connect(m_commands->Cancela1, &QAction::triggered, this, [this] { guarded(this, [this] { B_CancelaClick(); }); });
    connect(m_commands->B_Localiza, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { B_LocalizaClick(); }); });
    connect(m_commands->Pesquisar1, &QAction::triggered, this,
            [this] { guarded(this, [this] { B_LocalizaClick(); }); });
    connect(m_commands->Localizar1, &QAction::triggered, this,
            [this] { guarded(this, [this] { Localizar1Click(); }); });
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        guarded(this, [this, column] { DBGrid1TitleClick(cdsMain->fieldNames().value(column)); });
    });
    connect(Panel1->Word_Search, &QLineEdit::textChanged, this,
            [this] { guarded(this, [this] { Word_SearchChange(); }); });
    connect(cdsMain, &ResultSetModel::opened, this, [this] { cdsMainAfterOpen(); });

    // The word box's own key handler; installed before the menu routing, so
    // the menu's Enter comes first.
    Panel1->Word_Search->installEventFilter(this);
    m_commands->attachMenus(DBGrid1, Panel1->Word_Search);
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    cdsMain->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), QueryText::WhereMarker,
                      QueryText::OrderByMarker};
    const QString order = WordSearch::trimmed(OrderField);
    if (!order.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + WordSearch::quotedName(order));
    m_query.setLines(lines);
    reopen();
    DBGrid1->resizeColumnsToContents();

    if (Style == pgWordSearch) {
        m_commands->B_LocalizaItem->setVisible(true);
        Panel1->show();
        m_commands->Pesquisar1->setEnabled(true);
        QComboBox *fields = Panel1->ComboBox1;
        fields->clear();
        fields->addItems(cdsMain->fieldNames());
        int rowid = -1;
        for (int i = 0; i < fields->count(); ++i) {
            if (fields->itemText(i).toUpper() == QLatin1String("ROWID"))
                rowid = i;
        }
        SearchPanel::selectEntry(fields, DefaultField - 1);
        if (rowid >= 0) {
            const bool rowidSelected = fields->currentIndex() == rowid;
            fields->removeItem(rowid);
            if (rowidSelected)
                fields->setCurrentIndex(-1);
        }
        SearchPanel::selectEntry(Panel1->ComboBox2, DefaultOperator - 1);
        Tag = 1;
    } else {
        m_commands->B_LocalizaItem->setVisible(false);
        Panel1->hide();
        m_commands->Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    QVariant result;
    if (exec() == QDialog::Accepted && cdsMain->isActive()) {
        if (ResultField < 1 || ResultField > cdsMain->fieldCount()) {
            cdsMain->close();
            throw Error(QStringLiteral("Campo de retorno %1 inexistente na pesquisa.").arg(ResultField));
        }
        const QModelIndex current = DBGrid1->currentIndex();
        result = current.isValid() ? cdsMain->value(current.row(), ResultField - 1) : QVariant();
    }
    cdsMain->close();
    return result;
}

SqlComparison TF_PesquisaGlobal7::Predicado(const QString &operador, const QString &valor)
{
    return WordSearch::Predicado(operador, valor);
}

void TF_PesquisaGlobal7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

bool TF_PesquisaGlobal7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1->Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(this, [this] { B_LocalizaClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal7::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal7::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal7::B_LocalizaClick()
{
    {
        BusyCursor busy;
        const SqlComparison condition = Panel1->condition(cdsMain->dateFieldNames());
        m_query.setCondition(condition.text, condition.value);
        reopen();
    }
    const qsizetype rows = cdsMain->recordCount();
    if (rows >= 2)
        abortSilently(); // the grid is on the first row; the user picks from the list
    if (rows == 1)
        B_OKClick();
}

void TF_PesquisaGlobal7::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(const QString &fieldName)
{
    BusyCursor busy;
    m_query.setOrdering(QStringLiteral("ORDER BY ") + WordSearch::quotedName(fieldName));
    reopen();
}

void TF_PesquisaGlobal7::Word_SearchChange()
{
    m_commands->B_Localiza->setEnabled(!Panel1->Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        Panel1->Word_Search->setFocus();
        Panel1->Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    const QStringList &names = cdsMain->fieldNames();
    for (int i = 0; i < names.size(); ++i)
        DBGrid1->setColumnHidden(i, names[i].toUpper() == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal7::reopen()
{
    cdsMain->close();
    if (!m_dataModule)
        throw Error(QStringLiteral("Pesquisa sem conexão com o banco de dados."));
    cdsMain->open(m_dataModule->DBXConnection(), m_query.text(), m_query.bindings());
    if (cdsMain->recordCount() > 0) {
        int column = 0;
        while (column < cdsMain->columnCount() && DBGrid1->isColumnHidden(column))
            ++column;
        DBGrid1->setCurrentIndex(cdsMain->index(0, column));
    }
}

} // namespace r209
