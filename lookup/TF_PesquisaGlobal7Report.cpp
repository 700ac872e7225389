#include "lookup/TF_PesquisaGlobal7Report.h"

#include "framework/HandlerGuard.h"
#include "framework/SilentAbort.h"
#include "lookup/BusyCursor.h"
#include "lookup/FieldText.h"
#include "lookup/GridFilterModel.h"
#include "lookup/ResultSetModel.h"
#include "lookup/SearchCommands.h"
#include "lookup/SearchPanel.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace r209 {

namespace {

constexpr int SelectionColumnWidth = 41;
constexpr int FirstDataColumnMinWidth = 50;
const QString SelectionFieldName = QStringLiteral("SEL");

QToolButton *selectionButton(const QString &name, const QString &text, QStyle::StandardPixmap glyph,
                             QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget *parent)
    : TF_PesquisaGlobal7Report(nullptr, parent)
{
}

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(TGlobal_Library *dataModule, QWidget *parent)
    : QDialog(parent)
    , m_dataModule(dataModule)
    , m_commands(new SearchCommands(this))
    , Panel1(new SearchPanel(this))
    , pnlAtivo(new QFrame(this))
    , chkAtivos(new QCheckBox(QStringLiteral("Ativos"), pnlAtivo))
    , chkInativos(new QCheckBox(QStringLiteral("Inativos"), pnlAtivo))
    , cxGrid1(new QTableView(this))
    , pnlMultiplasSelecao(new QFrame(this))
    , b_SelecionarTodos(selectionButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                                        QStyle::SP_DialogApplyButton, pnlMultiplasSelecao))
    , b_DesmarcarTodos(selectionButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                       QStyle::SP_DialogResetButton, pnlMultiplasSelecao))
    , b_InverterSelecao(selectionButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                                        QStyle::SP_BrowserReload, pnlMultiplasSelecao))
    , cdsMain(new ResultSetModel(this))
    , m_gridModel(new GridFilterModel(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(526, 380);

    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkAtivos->setChecked(true);
    auto *activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(4, 0, 4, 0);
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    activeLayout->addStretch(1);

    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *selectionLayout = new QHBoxLayout(pnlMultiplasSelecao);
    selectionLayout->setContentsMargins(4, 2, 4, 2);
    selectionLayout->addWidget(b_SelecionarTodos);
    selectionLayout->addWidget(b_DesmarcarTodos);
    selectionLayout->addWidget(b_InverterSelecao);
    selectionLayout->addStretch(1);

    m_gridModel->setSourceModel(cdsMain);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_gridModel);
    cxGrid1->setItemDelegate(new RowColourDelegate(
        [this](const QModelIndex &index) { return cellColours(index); }, cxGrid1));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    cxGrid1->setSortingEnabled(true);
    m_gridModel->attachHeaderMenu(cxGrid1);
    cxGrid1->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_commands->toolBar);
    layout->addWidget(Panel1);
    layout->addWidget(pnlAtivo);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(pnlMultiplasSelecao);

    const auto handle = [this](void (TF_PesquisaGlobal7Report::*handler)()) {
        return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(m_commands->B_OK, &QToolButton::clicked, this, handle(&TF_PesquisaGlobal7Report::B_OKClick));
    connect(m_commands->OK1, &QAction::triggered, this, handle(&TF_PesquisaGlobal7Report::B_OKClick));
    connect(m_commands->B_Cancela, &QToolButton::clicked, this, handle(&TF_PesquisaGlobal7Report::B_CancelaClick));
    connect(m_commands->Cancela1, &QAction::triggered, this, handle(&TF_PesquisaGlobal7Report::B_CancelaClick));
    connect(m_commands->B_Localiza, &QToolButton::clicked, this, handle(&TF_PesquisaGlobal7Report::B_LocalizaClick));
    connect(m_commands->Pesquisar1, &QAction::triggered, this, handle(&TF_PesquisaGlobal7Report::B_LocalizaClick));
    connect(m_commands->Localizar1, &QAction::triggered, this, handle(&TF_PesquisaGlobal7Report::Localizar1Click));
    connect(Panel1->Word_Search, &QLineEdit::textChanged, this, handle(&TF_PesquisaGlobal7Report::Word_SearchChange));
    // Also when the program changes the state: the show handler relies on it.
    connect(chkAtivos, &QCheckBox::toggled, this, handle(&TF_PesquisaGlobal7Report::chkAtivosClick));
    connect(chkInativos, &QCheckBox::toggled, this, handle(&TF_PesquisaGlobal7Report::chkInativosClick));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            handle(&TF_PesquisaGlobal7Report::b_SelecionarTodosClick));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, handle(&TF_PesquisaGlobal7Report::b_DesmarcarTodosClick));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            handle(&TF_PesquisaGlobal7Report::b_InverterSelecaoClick));
    connect(cdsMain, &ResultSetModel::opened, this, [this] { applyColumns(); });

    Panel1->Word_Search->installEventFilter(this);
    m_commands->attachMenus(cxGrid1, Panel1->Word_Search);
    LimparParametros();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::optional<QStringList> result;
    try {
        prepare();
        if (exec() == QDialog::Accepted) {
            // A failure while filling hands over the list as far as it got.
            result.emplace();
            fillResultList(*result);
            LimparParametros();
        }
    } catch (...) {
        // The caller learns of a failure only through the missing list.
        LimparParametros();
    }
    cdsMain->close();
    return result;
}

void TF_PesquisaGlobal7Report::prepare()
{
    TParametrosPesquisa &p = parametrosPesquisa;
    const bool multiple = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multiple);
    m_gridModel->clearAll();
    cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    // Any mention of ATIVO counts, also inside another word: such a statement
    // fails later on the missing column, which the user then sees.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    if (!p.nomeCampoAtivo.isEmpty())
        m_columnFields[ActiveColumn] = p.nomeCampoAtivo;

    MontarConsulta();

    m_commands->B_LocalizaItem->setVisible(true);
    Panel1->show();
    m_commands->Pesquisar1->setEnabled(true);

    const QStringList &names = cdsMain->fieldNames();
    if (names.size() > (multiple ? ColumnCount : ColumnCount - 1))
        throw Error(QStringLiteral("A pesquisa tem mais campos do que a grade comporta."));
    QComboBox *fields = Panel1->ComboBox1;
    fields->clear();
    int activePosition = -1;
    for (int i = 0; i < names.size(); ++i) {
        fields->addItem(names[i]);
        if (names[i].toUpper() == p.nomeCampoAtivo)
            activePosition = i;
        m_columnFields[multiple ? i : i + 1] = names[i];
    }
    if (activePosition >= 0)
        fields->removeItem(activePosition);
    const int offered = fields->count(); // SEL still among them in multiple selection
    m_columnShown[SelectionColumn] = multiple;
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column)
        m_columnShown[column] = multiple ? column <= offered - 1 : column <= offered;
    m_columnShown[ActiveColumn] = false;
    m_bestFit = offered > 3;
    cdsMain->bindColumns(QStringList(m_columnFields.begin(), m_columnFields.end()));
    cdsMain->setCheckColumn(multiple ? SelectionColumn : -1);
    applyColumns();

    if (multiple) {
        for (int i = 0; i < fields->count(); ++i) {
            if (fields->itemText(i).toUpper() == SelectionFieldName) {
                fields->removeItem(i);
                break;
            }
        }
    }
    bool fieldOk = false;
    bool operatorOk = false;
    const int defaultField = p.DefaultField.toInt(&fieldOk);
    const int defaultOperator = p.DefaultOperator.toInt(&operatorOk);
    if (!fieldOk || !operatorOk)
        throw Error(QStringLiteral("Campo ou operador padrão da pesquisa inválido."));
    SearchPanel::selectEntry(fields, defaultField - 1);
    SearchPanel::selectEntry(Panel1->ComboBox2, defaultOperator - 1);
}

void TF_PesquisaGlobal7Report::fillResultList(QStringList &list) const
{
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        const int field = ResultField + 1; // SEL comes first
        if (cdsMain->recordCount() == 1) {
            list.append(FieldText::of(fieldValue(0, field)));
            return;
        }
        const int selection = selectionField();
        for (qsizetype row = 0; row < cdsMain->recordCount(); ++row) {
            if (cdsMain->value(row, selection).toInt() == 1)
                list.append(FieldText::of(fieldValue(row, field)));
        }
        return;
    }
    const qsizetype row = currentRecord();
    const QVariant value = fieldValue(row < 0 ? 0 : row, ResultField);
    list.append(row < 0 ? QString() : FieldText::of(value));
}

RowColours TF_PesquisaGlobal7Report::cellColours(const QModelIndex &viewIndex) const
{
    const QItemSelectionModel *selection = cxGrid1->selectionModel();
    if (selection && selection->isRowSelected(viewIndex.row(), viewIndex.parent()))
        return {Qt::white, SelectedBackground};
    const QString active = m_gridModel->index(viewIndex.row(), ActiveColumn).data(Qt::DisplayRole).toString();
    const QColor font = active == QLatin1String("1") || !activeFilterOffered() ? QColor(Qt::black) : QColor(Qt::red);
    return {font, cxGrid1->palette().color(QPalette::Base)};
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal7Report::done(int result)
{
    if (result != QDialog::Accepted)
        guarded(this, [this] { LimparParametros(); });
    QDialog::done(result);
}

bool TF_PesquisaGlobal7Report::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1->Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(this, [this] { B_LocalizaClick(); });
            return true;
        }
    }
    if (watched == cxGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        guarded(this, [this] { cxGrid1DBTableView1DblClick(); });
    return QDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal7Report::B_OKClick()
{
    // Showing ends with the modal loop starting, whatever the first search found.
    if (m_showing)
        return;
    accept();
}

void TF_PesquisaGlobal7Report::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick()
{
    if (activeFilterOffered() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                        QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    MontarConsulta();
    {
        BusyCursor busy;
        const SqlComparison condition = Panel1->condition(cdsMain->dateFieldNames());
        m_query.setCondition(condition.text, condition.value);
        if (activeFilterOffered()) {
            // The flag's name comes from the caller's statement, never from the user.
            const QString &flag = parametrosPesquisa.nomeCampoAtivo;
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                m_query.append(QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 "));
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                m_query.append(QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 "));
            else
                m_query.append(QString());
        }
        runQuery();
    }
    if (vAtualizandoCheck)
        return;
    const qsizetype rows = cdsMain->recordCount();
    if (rows >= 2)
        abortSilently(); // the grid is on the first row; the user picks from the list
    if (rows == 1)
        B_OKClick();
}

void TF_PesquisaGlobal7Report::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal7Report::Word_SearchChange()
{
    m_commands->B_Localiza->setEnabled(!Panel1->Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    searchOnCheck();
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    searchOnCheck();
}

void TF_PesquisaGlobal7Report::searchOnCheck()
{
    vAtualizandoCheck = true;
    const auto reset = qScopeGuard([this] { vAtualizandoCheck = false; });
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    if (cdsMain->recordCount() == 0)
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        const qsizetype row = currentRecord();
        if (row >= 0)
            cdsMain->setValue(row, selectionField(), 1);
    }
    B_OKClick();
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    markRows([](int) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    markRows([](int) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    markRows([](int current) { return current == 0 ? 1 : 0; });
}

void TF_PesquisaGlobal7Report::FormShow()
{
    m_showing = true;
    const auto shown = qScopeGuard([this] { m_showing = false; });
    vAtualizandoCheck = false;
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    Panel1->Word_Search->setFocus();
    Panel1->Word_Search->selectAll();
    try {
        B_LocalizaClick();
    } catch (const SilentAbort &) {
        // Two or more rows: the list simply stays on the first.
    }
}

void TF_PesquisaGlobal7Report::MontarConsulta()
{
    cdsMain->close();
    m_query.setLines({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                      QueryText::WhereMarker, QueryText::OrderByMarker});
    runQuery();
}

void TF_PesquisaGlobal7Report::runQuery()
{
    cdsMain->close();
    if (!m_dataModule)
        throw Error(QStringLiteral("Pesquisa sem conexão com o banco de dados."));
    cdsMain->open(m_dataModule->DBXConnection(), m_query.text(), m_query.bindings());
}

void TF_PesquisaGlobal7Report::applyColumns()
{
    QHeaderView *header = cxGrid1->horizontalHeader();
    for (int column = 0; column < ColumnCount && column < m_gridModel->columnCount(); ++column) {
        cxGrid1->setColumnHidden(column, !m_columnShown[column]);
        header->setSectionResizeMode(column, m_bestFit ? QHeaderView::Interactive : QHeaderView::Stretch);
    }
    if (m_gridModel->columnCount() <= SelectionColumn)
        return;
    header->setSectionResizeMode(SelectionColumn, QHeaderView::Fixed);
    cxGrid1->setColumnWidth(SelectionColumn, SelectionColumnWidth);
    if (m_bestFit) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            if (m_columnShown[column])
                cxGrid1->resizeColumnToContents(column);
        }
        if (cxGrid1->columnWidth(FirstDataColumn) < FirstDataColumnMinWidth)
            cxGrid1->setColumnWidth(FirstDataColumn, FirstDataColumnMinWidth);
    }
    if (m_gridModel->rowCount() > 0) {
        int column = 0;
        while (column < ColumnCount - 1 && cxGrid1->isColumnHidden(column))
            ++column;
        cxGrid1->setCurrentIndex(m_gridModel->index(0, column));
    }
}

void TF_PesquisaGlobal7Report::markRows(int (*mark)(int current))
{
    if (cdsMain->recordCount() == 0)
        return;
    const int selection = selectionField();
    // Collected first: a grid sorted on the marks would move rows under the loop.
    QList<qsizetype> rows;
    for (int row = 0; row < m_gridModel->rowCount(); ++row)
        rows.append(m_gridModel->mapToSource(m_gridModel->index(row, 0)).row());
    for (const qsizetype row : std::as_const(rows))
        cdsMain->setValue(row, selection, mark(cdsMain->value(row, selection).toInt()));
}

int TF_PesquisaGlobal7Report::selectionField() const
{
    const int field = cdsMain->fieldIndex(SelectionFieldName);
    if (field < 0)
        throw Error(QStringLiteral("Campo \"SEL\" não encontrado."));
    return field;
}

QVariant TF_PesquisaGlobal7Report::fieldValue(qsizetype row, int field) const
{
    if (!cdsMain->isActive() || field < 0 || field >= cdsMain->fieldCount())
        throw Error(QStringLiteral("Campo de retorno %1 inexistente na pesquisa.").arg(field + 1));
    return cdsMain->value(row, field);
}

qsizetype TF_PesquisaGlobal7Report::currentRecord() const
{
    const QModelIndex current = cxGrid1->currentIndex();
    return current.isValid() ? m_gridModel->mapToSource(current).row() : -1;
}

bool TF_PesquisaGlobal7Report::activeFilterOffered() const
{
    return !pnlAtivo->isHidden();
}

} // namespace r209
