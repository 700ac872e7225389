/*
 * Runs a caller's SELECT in a modal dialog and returns the chosen values as a list, from the
 * current row or, in multiple selection, from the rows marked in the SEL field. The caller's
 * wishes sit in parametrosPesquisa until Open ends. Open has prepare run the statement and tie its
 * fields to a fixed set of grid columns; showing the dialog then starts a first search through
 * FormShow. The grid sees the result set through a filter model, so view rows must be mapped back
 * before a record is read or changed.
 */
#include "lookup/TF_PesquisaGlobal7Report.h"

#include "controls/HandlerGuard.h"
#include "controls/PortugueseDialogTexts.h"
#include "controls/SilentAbort.h"
#include "lookup/BusyCursor.h"
#include "lookup/FieldText.h"
#include "lookup/GridFilterModel.h"
#include "lookup/ResultSetModel.h"
#include "lookup/SearchGridStyle.h"
#include "lookup/SearchPanel.h"
#include "base/Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace r209 {

namespace {

constexpr int SelectionColumnWidth = 41;
constexpr int FirstDataColumnMinWidth = 50;
// In multiple selection the caller's statement has to deliver this field itself; a value of 1
// means that the row is marked.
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

// The check boxes and buttons take their panels as parents, so the class has to declare each panel
// ahead of them: members are initialised in declaration order. In the body, the handlers are
// connected after buildActivePanel has checked chkAtivos, since that change would otherwise start
// a search with no statement set.
TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(TGlobal_Library *dataModule, QWidget *parent)
    : SearchDialog(dataModule, QStringLiteral("F_PesquisaGlobal7Report"), QStringLiteral("cxGrid1"),
                   QSize(526, 380), parent)
    , pnlAtivo(new QFrame(this))
    , chkAtivos(new QCheckBox(QStringLiteral("Ativos"), pnlAtivo))
    , chkInativos(new QCheckBox(QStringLiteral("Inativos"), pnlAtivo))
    , pnlMultiplasSelecao(new QFrame(this))
    , b_SelecionarTodos(selectionButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                                        QStyle::SP_DialogApplyButton, pnlMultiplasSelecao))
    , b_DesmarcarTodos(selectionButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                       QStyle::SP_DialogResetButton, pnlMultiplasSelecao))
    , b_InverterSelecao(selectionButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                                        QStyle::SP_BrowserReload, pnlMultiplasSelecao))
    , m_gridModel(new GridFilterModel(this))
{
    buildActivePanel();
    buildSelectionPanel();
    setUpGrid();
    addAboveGrid(pnlAtivo);
    addBelowGrid(pnlMultiplasSelecao);
    connectHandlers();
    attachMenus();
    LimparParametros();
}

void TF_PesquisaGlobal7Report::buildActivePanel()
{
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkAtivos->setChecked(true);
    auto *activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(4, 0, 4, 0);
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    activeLayout->addStretch(1);
}

void TF_PesquisaGlobal7Report::buildSelectionPanel()
{
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *selectionLayout = new QHBoxLayout(pnlMultiplasSelecao);
    selectionLayout->setContentsMargins(4, 2, 4, 2);
    selectionLayout->addWidget(b_SelecionarTodos);
    selectionLayout->addWidget(b_DesmarcarTodos);
    selectionLayout->addWidget(b_InverterSelecao);
    selectionLayout->addStretch(1);
}

void TF_PesquisaGlobal7Report::setUpGrid()
{
    m_gridModel->setSourceModel(cdsMain);
    m_grid->setModel(m_gridModel);
    // A view does not own its delegate, so the grid is also given as the parent that deletes it.
    m_grid->setItemDelegate(
        new RowColourDelegate([this](const QModelIndex &index) { return cellColours(index); }, m_grid));
    SearchGridStyle::multipleSelection(m_grid);
    m_gridModel->attachHeaderMenu(m_grid);
}

void TF_PesquisaGlobal7Report::connectHandlers()
{
    // Also when the program changes the state: the show handler relies on it.
    connectGuarded(chkAtivos, &QCheckBox::toggled, this, &TF_PesquisaGlobal7Report::chkAtivosClick);
    connectGuarded(chkInativos, &QCheckBox::toggled, this, &TF_PesquisaGlobal7Report::chkInativosClick);
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal7Report::b_SelecionarTodosClick);
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal7Report::b_DesmarcarTodosClick);
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &TF_PesquisaGlobal7Report::b_InverterSelecaoClick);
    connectGuarded(cdsMain, &ResultSetModel::opened, this, &TF_PesquisaGlobal7Report::applyColumns);
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

// Assigning a fresh structure drops the statement, defaults and flags together, so that nothing of
// one call leaks into the next.
void TF_PesquisaGlobal7Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// No list comes back when the user cancels or when something fails before the dialog is accepted.
// The parameters are cleared after fillResultList, which still needs the selection mode, and the
// result set is closed on each of these paths.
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

// Readies everything that must stand before the dialog shows, in a fixed order: old filters and
// sorting go first, then the query runs, then its field names fill the columns and the search
// list. The defaults come last because they select entries of that list. Errors thrown here end in
// Open's catch block.
void TF_PesquisaGlobal7Report::prepare()
{
    TParametrosPesquisa &p = parametrosPesquisa;
    pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);
    m_gridModel->clearAll();
    // Section -1 means no sort column, so a new list does not start out sorted by the title used
    // last time.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);

    // Any mention of ATIVO counts, also inside another word: such a statement
    // fails later on the missing column, which the user then sees.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    if (!p.nomeCampoAtivo.isEmpty())
        m_columnFields[ActiveColumn] = p.nomeCampoAtivo;

    // This first run has no condition; it is needed here because bindFields reads the field names
    // from the open result set.
    MontarConsulta();
    offerWordSearch(true);
    bindFields();

    bool fieldOk = false;
    bool operatorOk = false;
    // The defaults arrive as text, and an empty or non-numeric one makes toInt report failure.
    // Unlike the ResultField lookup, the field number counts the entries left in the combo box,
    // without the active flag and SEL: "2" selects the entry at index 1.
    const int defaultField = p.DefaultField.toInt(&fieldOk);
    const int defaultOperator = p.DefaultOperator.toInt(&operatorOk);
    if (!fieldOk || !operatorOk)
        throw Error(QStringLiteral("Campo ou operador padrão da pesquisa inválido."));
    SearchPanel::selectEntry(Panel1->ComboBox1, defaultField - 1);
    SearchPanel::selectEntry(Panel1->ComboBox2, defaultOperator - 1);
}

// Maps the statement's fields to grid columns and decides which are shown. In multiple selection
// field 0 goes to column 0; in single selection the fields move one to the right, because the
// check box column stays reserved but hidden. Take SEL, CODE, NAME, ATIVO in multiple selection:
// removing ATIVO leaves 3 offered, so data columns up to 2 are shown. Take CODE, NAME, ATIVO in
// single selection: 2 are offered, and again columns up to 2 are shown.
void TF_PesquisaGlobal7Report::bindFields()
{
    const TParametrosPesquisa &p = parametrosPesquisa;
    const bool multiple = p.utilizaMultiplasSelecao;
    const QStringList &names = cdsMain->fieldNames();
    // Single selection can take one field less, since column 0 is not available to it. The check
    // must come before the loop, which writes to m_columnFields by position.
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
    // Up to three fields stretch to fill the grid; from four on, counting SEL, the columns are
    // sized to their contents.
    m_bestFit = offered > 3;
    cdsMain->bindColumns(QStringList(m_columnFields.begin(), m_columnFields.end()));
    cdsMain->setCheckColumn(multiple ? SelectionColumn : -1);
    applyColumns();

    // SEL leaves the search list only now, because the column count above relies on it. The loop
    // stops after the removal, which has shifted the later entries.
    if (multiple) {
        for (int i = 0; i < fields->count(); ++i) {
            if (fields->itemText(i).toUpper() == SelectionFieldName) {
                fields->removeItem(i);
                break;
            }
        }
    }
}

// With a single record in multiple selection, that record is returned whether it is marked or not.
// Otherwise the marks decide, taken from the whole result set, so a marked row counts even while a
// grid filter hides it. No marked row gives an empty list.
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
    // Without a current row the value is still fetched, from row 0, so that a wrong field number
    // raises its error; the list then gets an empty string.
    const QVariant value = fieldValue(row < 0 ? 0 : row, ResultField);
    list.append(row < 0 ? QString() : FieldText::of(value));
}

// Selection wins over the flag colour. The flag is read by its column position in the grid model,
// which works although that column is hidden. Without an active flag in use, the text is black in
// all unselected rows.
RowColours TF_PesquisaGlobal7Report::cellColours(const QModelIndex &viewIndex) const
{
    const QItemSelectionModel *selection = m_grid->selectionModel();
    if (selection && selection->isRowSelected(viewIndex.row(), viewIndex.parent()))
        return {Qt::white, SelectedBackground};
    const QString active = m_gridModel->index(viewIndex.row(), ActiveColumn).data(Qt::DisplayRole).toString();
    const QColor font = active == QLatin1String("1") || !activeFilterOffered() ? QColor(Qt::black) : QColor(Qt::red);
    return {font, m_grid->palette().color(QPalette::Base)};
}

// Accepting keeps the parameters, because Open still has to read them after exec returns; any
// other result clears them at once.
void TF_PesquisaGlobal7Report::done(int result)
{
    if (result != QDialog::Accepted)
        guarded(this, [this] { LimparParametros(); });
    QDialog::done(result);
}

void TF_PesquisaGlobal7Report::gridDoubleClicked()
{
    cxGrid1DBTableView1DblClick();
}

// FormShow holds m_showing while it runs the first search. If that search finds one row and tries
// to confirm the dialog, the call ends here and the dialog stays open with its row.
void TF_PesquisaGlobal7Report::B_OKClick()
{
    // Showing ends with the modal loop starting, whatever the first search found.
    if (m_showing)
        return;
    accept();
}

// With the flag filter on offer, at least one of the two states must be checked; the message box
// returns before the query is touched. A search then rebuilds the query text from the caller's
// statement, which drops the flag line of the search before; appending to the old text would pile
// up contradictory tests such as ATIVO = 1 and ATIVO = 0.
void TF_PesquisaGlobal7Report::B_LocalizaClick()
{
    if (activeFilterOffered() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                        QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), QMessageBox::Ok,
                        this);
        PortugueseDialogTexts::apply(box);
        box.exec();
        return;
    }
    MontarConsulta();
    {
        BusyCursor busy;
        setConditionFromPanel();
        // The flag test begins with AND, so it builds on the condition line from the panel. Ativos
        // alone asks for 1, Inativos alone for 0; both checked restrict nothing, and neither
        // checked was turned away above.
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
    // A search started by a check box just refreshes the list: it must not confirm the dialog when
    // a single row remains.
    if (vAtualizandoCheck)
        return;
    confirmOrStop();
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    searchOnCheck();
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    searchOnCheck();
}

// The scope guard lowers the flag even when the search throws; left raised, it would keep later
// searches from confirming the dialog.
void TF_PesquisaGlobal7Report::searchOnCheck()
{
    vAtualizandoCheck = true;
    const auto reset = qScopeGuard([this] { vAtualizandoCheck = false; });
    B_LocalizaClick();
}

// In multiple selection the double-clicked row is marked before confirming, so it joins the rows
// marked earlier. An empty list ignores the double click, as there is nothing to confirm.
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
    // A null mark reads as 0 and so becomes 1; any value other than 0 becomes 0.
    markRows([](int current) { return current == 0 ? 1 : 0; });
}

void TF_PesquisaGlobal7Report::FormShow()
{
    m_showing = true;
    const auto shown = qScopeGuard([this] { m_showing = false; });
    vAtualizandoCheck = false;
    // Ativos is checked before Inativos is unchecked. In the other order both could be off for a
    // moment, and the toggled handler would answer with the message that asks for a state. A box
    // that really changes here also runs its own search, which cannot confirm the dialog.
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

// Puts the bare statement back into the query text, without condition or flag test, and runs it.
// Both prepare and B_LocalizaClick start from here, so whatever an earlier search added is gone.
void TF_PesquisaGlobal7Report::MontarConsulta()
{
    cdsMain->close();
    m_query.setLines({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                      QueryText::WhereMarker, QueryText::OrderByMarker});
    m_gridModel->setEmptyTextIsEmpty(dialect() == SqlDialect::PostgreSql);
    runQuery();
}

// Runs after each opening of the result set and again from bindFields, once the columns are bound.
// The loop gives all columns the same resize mode, so the fixed width of the check box column has
// to be set after it.
void TF_PesquisaGlobal7Report::applyColumns()
{
    QHeaderView *header = m_grid->horizontalHeader();
    for (int column = 0; column < ColumnCount && column < m_gridModel->columnCount(); ++column) {
        m_grid->setColumnHidden(column, !m_columnShown[column]);
        header->setSectionResizeMode(column, m_bestFit ? QHeaderView::Interactive : QHeaderView::Stretch);
    }
    // Section settings need an existing section, so a model that has no columns yet ends the work
    // here.
    if (m_gridModel->columnCount() <= SelectionColumn)
        return;
    header->setSectionResizeMode(SelectionColumn, QHeaderView::Fixed);
    m_grid->setColumnWidth(SelectionColumn, SelectionColumnWidth);
    if (m_bestFit) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            if (m_columnShown[column])
                m_grid->resizeColumnToContents(column);
        }
        // Sizing to contents can leave the first data column very narrow, for instance with short
        // codes; a width of 30 is raised to 50.
        if (m_grid->columnWidth(FirstDataColumn) < FirstDataColumnMinWidth)
            m_grid->setColumnWidth(FirstDataColumn, FirstDataColumnMinWidth);
    }
    goToFirstRow(ActiveColumn);
}

// Works on the rows the grid currently shows, so records hidden by a filter keep their marks. A
// missing SEL field throws before any row is changed, but an empty result set returns without that
// check.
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

// Guards reads by field number, which may come from the caller. The message counts from 1, so
// index 4 is reported as field 5.
QVariant TF_PesquisaGlobal7Report::fieldValue(qsizetype row, int field) const
{
    if (!cdsMain->isActive() || field < 0 || field >= cdsMain->fieldCount())
        throw Error(QStringLiteral("Campo de retorno %1 inexistente na pesquisa.").arg(field + 1));
    return cdsMain->value(row, field);
}

// Translates the grid's current row into a record number of the result set, since sorting and
// filtering give the two different numbers; -1 means no current row.
qsizetype TF_PesquisaGlobal7Report::currentRecord() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_gridModel->mapToSource(current).row() : -1;
}

// Asks isHidden and not isVisible, because a child of a dialog that is not on screen is never
// visible, while isHidden tells whether prepare has switched the panel off.
bool TF_PesquisaGlobal7Report::activeFilterOffered() const
{
    return !pnlAtivo->isHidden();
}

} // namespace r209
