#pragma once

#include "lookup/RowColourDelegate.h"
#include "lookup/SearchDialog.h"
#include "lookup/TParametrosPesquisa.h"

#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QFrame;
class QToolButton;

namespace r209 {

class GridFilterModel;

// The multiple-selection search dialog: the word search of the
// single-selection dialog over a caller's SELECT, plus check boxes to mark
// any number of rows (the marks live in memory only) and a filter on an
// active flag. One hidden instance lives from load to LibExit; the caller
// fills parametrosPesquisa and calls Open, and the parameters fall back to
// their reset values after every use.
//
// The caller's statement: in multiple selection the field SEL (0 or 1) first,
// then up to nine data fields, then optionally the active flag (1 = active);
// in a single pick up to nine data fields and optionally the flag.
class TF_PesquisaGlobal7Report : public SearchDialog
{
    Q_OBJECT
public:
    // Grid columns: the check box, nine data columns and the hidden flag.
    static constexpr int SelectionColumn = 0;
    static constexpr int FirstDataColumn = 1;
    static constexpr int LastDataColumn = 9;
    static constexpr int ActiveColumn = 10;
    static constexpr int ColumnCount = 11;

    static inline const QColor SelectedBackground = QColor(10, 36, 106);

    explicit TF_PesquisaGlobal7Report(QWidget *parent = nullptr);
    explicit TF_PesquisaGlobal7Report(TGlobal_Library *dataModule, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    TParametrosPesquisa parametrosPesquisa;
    // Position, from 0 among the data fields, of the field handed back. Kept
    // from call to call.
    int ResultField = 0;

    // Shows the dialog modally on parametrosPesquisa. On OK: in multiple
    // selection the value of every marked row in the result set's order (the
    // single row when there is just one, marked or not); in a single pick the
    // value of the current row. Nothing on cancel. Never throws: a failure
    // gives nothing, or the list as far as it was filled.
    std::optional<QStringList> Open();
    void LimparParametros();

    // The colours of the cells of a grid row (`viewIndex` of the grid's model).
    RowColours cellColours(const QModelIndex &viewIndex) const;

    GridFilterModel &gridModel() const { return *m_gridModel; }

protected:
    void done(int result) override;
    void gridDoubleClicked() override;

private:
    void B_OKClick() override;
    void B_LocalizaClick() override;
    void FormShow() override;
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    void buildActivePanel();
    void buildSelectionPanel();
    void setUpGrid();
    void connectHandlers();
    void prepare();
    // Fills the search column list and binds the grid columns to the fields.
    void bindFields();
    void fillResultList(QStringList &list) const;
    void MontarConsulta();
    void applyColumns();
    void searchOnCheck();
    // Sets SEL on every row the grid shows, in the grid's order.
    void markRows(int (*mark)(int current));
    int selectionField() const;
    QVariant fieldValue(qsizetype row, int field) const;
    qsizetype currentRecord() const;
    bool activeFilterOffered() const;

    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    GridFilterModel *m_gridModel;
    std::array<QString, ColumnCount> m_columnFields; // the field each grid column is bound to
    std::array<bool, ColumnCount> m_columnShown{};
    bool m_bestFit = false; // columns sized to their content, else sharing the width
    bool vAtualizandoCheck = false;
    bool m_showing = false; // the show handler runs: a search must not close the dialog
};

} // namespace r209
