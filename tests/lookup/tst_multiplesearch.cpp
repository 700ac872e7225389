// The multiple-selection search dialog on a real embedded database,
// offscreen: the outcomes of Open, the active-flag filter and the row
// colours, the selection buttons, the marks, and repeated openings.

#include "LookupTestSupport.h"
#include "lookup/GridFilterModel.h"
#include "lookup/ResultSetModel.h"
#include "lookup/TF_PesquisaGlobal7Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace r209;

namespace {

// The names the user sees are quoted, so that the server keeps their case as
// the embedded database does; ATIVO stays bare, as the dialog names it in its
// filter line.
const QString ItemSql = QStringLiteral(
    "SELECT CASE WHEN codigo = 1 THEN 1 ELSE 0 END AS \"SEL\", codigo AS \"CODIGO\", descricao AS \"DESCRICAO\",\n"
    "       grupo AS \"GRUPO\", ativo AS ATIVO\n"
    "FROM zovek_fin.item_teste ORDER BY codigo");
// What the first search shows for ItemSql with the reset parameters. Codes 3 and 5 are inactive,
// and code 9 has a null DESCRICAO, which LIKE '%' does not match even though the word is empty.
const QList<int> ActiveWithDescription{1, 2, 4, 6, 7, 8};

using Dialog = TF_PesquisaGlobal7Report;

// The dialog's controls, found by their names.
struct Controls : SearchControls
{
    // The controls are looked up once and stay owned by the dialog, so this object must not
    // outlive it. findChild gives null for a name it does not find, which would show up only when
    // a case first uses that control.
    explicit Controls(Dialog &d)
        : SearchControls(d, u"cxGrid1"_s)
        , ativos(d.findChild<QCheckBox *>(u"chkAtivos"_s))
        , inativos(d.findChild<QCheckBox *>(u"chkInativos"_s))
        , pnlAtivo(d.findChild<QWidget *>(u"pnlAtivo"_s))
        , selectionPanel(d.findChild<QWidget *>(u"pnlMultiplasSelecao"_s))
        , selectAll(d.findChild<QToolButton *>(u"b_SelecionarTodos"_s))
        , clearAll(d.findChild<QToolButton *>(u"b_DesmarcarTodos"_s))
        , invert(d.findChild<QToolButton *>(u"b_InverterSelecao"_s))
    {
    }
    QCheckBox *ativos;
    QCheckBox *inativos;
    QWidget *pnlAtivo;
    QWidget *selectionPanel;
    QToolButton *selectAll;
    QToolButton *clearAll;
    QToolButton *invert;

    // The view row that shows `code`.
    int rowOf(int code) const
    {
        // Walks the grid's own model, so the row number holds for the current sort and header
        // filter and is stale after either changes. The code is expected in column 1, where the
        // statements used here put CODIGO. A code that is not shown gives -1.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 1).data(Qt::EditRole).toInt() == code)
                return row;
        }
        return -1;
    }
    // Ticks or clears the check box of `code`'s row with the space bar.
    void toggle(int code) const
    {
        // The space bar acts on the current cell, so the cell has to be made current first. The
        // current row moves along with it, and a row already ticked is cleared.
        grid->setCurrentIndex(grid->model()->index(rowOf(code), Dialog::SelectionColumn));
        QTest::keyClick(grid, Qt::Key_Space);
    }
};

// The codes whose SEL is 1, in the result set's order.
QList<int> marked(const ResultSetModel &set)
{
    QList<int> codes;
    // Reads the result set rather than the grid, so marks on rows hidden by a header filter are
    // found too, and the grid's sort has no influence on the order.
    const int sel = set.fieldIndex(u"SEL"_s);
    const int code = set.fieldIndex(u"CODIGO"_s);
    for (qsizetype row = 0; row < set.recordCount(); ++row) {
        if (set.value(row, sel).toInt() == 1)
            codes.append(set.value(row, code).toInt());
    }
    return codes;
}

// Has to be called before each Open, since Open puts the parameters back to their reset values.
// DefaultField is left alone; a statement without a second offered field needs it set to 1 by the
// case.
void multiple(Dialog &dialog, const QString &sql = ItemSql)
{
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
}

} // namespace

// Drives the search dialog as a user would and checks what Open returns. A case sets the
// parameters, hands whenShown the actions to run while the dialog is up, and then calls Open,
// which runs them before it returns. The actions press keys and buttons and copy what they see
// into local variables, which are checked afterwards. Marks live in the SEL field of the result
// set, while the grid shows that set through its own sort and filter, so cases read one or the
// other on purpose. Each case builds a fresh database and dialog.
class MultipleSearchTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    // Starts from code 1, which the statement itself delivers with SEL 1, then ticks 4 and 2. The
    // answer is 1, 2, 4: the order of the query, neither that of the clicks nor that of the grid's
    // descending sort.
    void okReturnsTheMarkedRowsInResultOrder()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        QList<int> shown;
        QList<bool> columnsShown;
        QString firstHeader;
        // Registered before Open, because Open does not return until the dialog is done. The
        // values are only collected here: by default a failing QCOMPARE returns from the function
        // it stands in, which would be this lambda and not the test.
        whenShown(dialog, [&] {
            shown = codesOf(dialog.resultSet());
            for (int column = 0; column < Dialog::ColumnCount; ++column)
                columnsShown.append(!c.grid->isColumnHidden(column));
            firstHeader = c.grid->model()->headerData(1, Qt::Horizontal).toString();
            // The grid's own sort by DESCRICAO, descending.
            c.grid->sortByColumn(2, Qt::DescendingOrder);
            c.toggle(4);
            c.toggle(2);
            c.toggle(7);
            c.toggle(7); // ticked and cleared again
            savePicture(&dialog, QStringLiteral("multiple-selection"));
            c.ok->click();
        });
        const std::optional<QStringList> result = dialog.Open();
        QCOMPARE(shown, ActiveWithDescription);
        // ItemSql has five fields. SEL, CODIGO, DESCRICAO and GRUPO are shown, ATIVO in column 4
        // is read but hidden, and the six columns without a field are hidden as well.
        QCOMPARE(columnsShown, QList<bool>({true, true, true, true, false, false, false, false, false, false, false}));
        QCOMPARE(firstHeader, QString(u"CODIGO"_s));
        QVERIFY(result.has_value());
        QCOMPARE(*result, QStringList({u"1"_s, u"2"_s, u"4"_s}));
        // The parameters are back to their reset values.
        QVERIFY(dialog.parametrosPesquisa.Sql.isEmpty());
        QVERIFY(!dialog.parametrosPesquisa.utilizaMultiplasSelecao);
        QCOMPARE(dialog.parametrosPesquisa.DefaultField.toInt(), 2);
    }

    // Open answers in two layers. No value means that the user backed out; a value holding an
    // empty list means that the user confirmed without choosing anything. Callers have to test
    // has_value() before they look at the list.
    void okWithoutMarksAndCancel_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("hasList");
        QTest::newRow("OK with nothing marked: an empty list") << u"ok"_s << true;
        QTest::newRow("Cancela: no list") << u"cancel"_s << false;
        QTest::newRow("Esc: no list") << u"esc"_s << false;
        QTest::newRow("closing the window: no list") << u"close"_s << false;
    }
    void okWithoutMarksAndCancel()
    {
        QFETCH(QString, action);
        QFETCH(bool, hasList);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        // SEL is 0 in all rows, so nothing starts out marked. The list must also hold more than
        // one row, since a single row is returned on OK even without a mark.
        multiple(dialog, u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", ativo AS ATIVO FROM zovek_fin.item_teste"_s);
        // CODIGO is the one field offered for searching here, as SEL and ATIVO are left out of the
        // count. The reset value 2 would point past the end of the list.
        dialog.parametrosPesquisa.DefaultField = 1;
        whenShown(dialog, [&] {
            if (action == u"ok"_s)
                c.ok->click();
            else if (action == u"cancel"_s)
                c.cancel->click();
            else if (action == u"esc"_s)
                QTest::keyClick(c.grid, Qt::Key_Escape);
            else
                dialog.close();
        });
        const std::optional<QStringList> result = dialog.Open();
        QCOMPARE(result.has_value(), hasList);
        if (hasList)
            QVERIFY(result->isEmpty());
        QVERIFY(dialog.parametrosPesquisa.Sql.isEmpty());
    }

    void oneRowIsReturnedMarkedOrNot_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("OK after the list opened on one row") << false;
        QTest::newRow("Enter in the word box searches and confirms") << true;
    }
    // The word leaves code 2 alone in the list. ItemSql marks only code 1, so the "2" in the
    // answer comes from the row being the single one and not from a mark.
    void oneRowIsReturnedMarkedOrNot()
    {
        QFETCH(bool, byEnter);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        // A word left from an earlier use filters the first list at once.
        c.word->setText(u"pica"_s);
        bool openOnOneRow = false;
        whenShown(dialog, [&] {
            // A list of one row must not confirm by itself: the dialog has to be open and waiting
            // at this point.
            openOnOneRow = dialog.isVisible() && dialog.resultSet().recordCount() == 1;
            if (byEnter)
                QTest::keyClick(c.word, Qt::Key_Return);
            else
                c.ok->click();
        });
        const std::optional<QStringList> result = dialog.Open();
        QVERIFY(openOnOneRow);
        QCOMPARE(result, std::optional<QStringList>(QStringList{u"2"_s}));
    }

    void singlePick_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QStringList>("expected");
        // Opening makes the first row current. The rows shown start with codes 1, 2 and 4, as 3 is
        // inactive, so two steps down reach code 4, Lombo.
        QTest::newRow("the current row") << u""_s << 2 << QStringList{u"Lombo"_s};
        // Enter on an empty grid still confirms. The answer is a list with one empty text, which
        // differs both from an empty list and from no list.
        QTest::newRow("an empty grid: one empty text") << u"zzz"_s << 0 << QStringList{u""_s};
    }
    void singlePick()
    {
        QFETCH(QString, word);
        QFETCH(int, downs);
        QFETCH(QStringList, expected);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        dialog.parametrosPesquisa.Sql =
            u"SELECT codigo AS \"CODIGO\", descricao AS \"DESCRICAO\", ativo AS ATIVO FROM zovek_fin.item_teste ORDER BY codigo"_s;
        // The two settings count differently. DefaultField counts from 1 over the fields offered
        // for searching, so 2 is DESCRICAO; ResultField counts from 0 over the fields of the
        // statement, so 1 is DESCRICAO as well.
        dialog.parametrosPesquisa.DefaultField = 2;
        dialog.ResultField = 1;
        c.word->setText(word);
        QList<bool> columnsShown;
        bool selectionPanelShown = true;
        whenShown(dialog, [&] {
            for (int column = 0; column < 4; ++column)
                columnsShown.append(!c.grid->isColumnHidden(column));
            selectionPanelShown = c.selectionPanel->isVisible();
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(c.grid, Qt::Key_Down);
            QTest::keyClick(c.grid, Qt::Key_Return);
        });
        QCOMPARE(dialog.Open(), std::optional<QStringList>(expected));
        // Column 0 is kept for the check boxes and hidden for a single pick, so the first field of
        // the statement lands in column 1. ATIVO, in column 3, is hidden too.
        QCOMPARE(columnsShown, QList<bool>({false, true, true, false}));
        QVERIFY(!selectionPanelShown);
        QCOMPARE(dialog.ResultField, 1); // kept for the next call
    }

    void failuresGiveNoList_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("defaultField");
        QTest::newRow("a statement the database rejects") << u"SELECT nada FROM zovek_fin.item_teste"_s << QVariant(2);
        // SEL and the eleven fields A to K make twelve, one more than the eleven columns of the
        // grid.
        QTest::newRow("more fields than the grid has columns")
            << u"SELECT 0 AS \"SEL\", 1 AS A, 2 AS B, 3 AS C, 4 AS D, 5 AS E, 6 AS F, 7 AS G, 8 AS H, 9 AS I, 10 AS J, "
               "11 AS K"_s
            << QVariant(2);
        QTest::newRow("a default field that is no number") << ItemSql << QVariant(u"dois"_s);
        QTest::newRow("a default field that is null") << ItemSql << QVariant();
    }
    // There is no whenShown here: Open has to come back by itself, without waiting for a user and
    // without a message box. The parameters are reset on this path too, an unusable DefaultField
    // going back to 2.
    void failuresGiveNoList()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, defaultField);
        LookupDatabase db;
        Dialog dialog(&db.library);
        multiple(dialog, sql);
        dialog.parametrosPesquisa.DefaultField = defaultField;
        ModalCatcher boxes;
        QCOMPARE(dialog.Open(), std::nullopt);
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(dialog.parametrosPesquisa.Sql.isEmpty());
        QCOMPARE(dialog.parametrosPesquisa.DefaultField, QVariant(2));
    }

    // Here the dialog opens normally and the trouble comes after OK, while the answer is being put
    // together. The user has confirmed, so Open returns what was gathered up to then, an empty
    // list in both rows, and not "no list".
    void failureWhileFillingGivesTheListSoFar_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("resultField");
        QTest::newRow("no SEL field, several rows") << u"SELECT codigo AS \"CODIGO\", ativo AS ATIVO FROM zovek_fin.item_teste"_s
                                                    << 0;
        // The five fields of ItemSql are numbered 0 to 4, so 7 has no value to read even for the
        // marked row of code 1.
        QTest::newRow("a result field beyond the statement") << ItemSql << 7;
    }
    void failureWhileFillingGivesTheListSoFar()
    {
        QFETCH(QString, sql);
        QFETCH(int, resultField);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog, sql);
        dialog.parametrosPesquisa.DefaultField = 1;
        dialog.ResultField = resultField;
        whenShown(dialog, [&] { c.ok->click(); });
        QCOMPARE(dialog.Open(), std::optional<QStringList>(QStringList()));
        QVERIFY(dialog.parametrosPesquisa.Sql.isEmpty());
    }

    void activeFilter_data()
    {
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("inativos");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<int>("messages");
        QTest::newRow("active only") << true << false << ActiveWithDescription << u" AND ATIVO = 1 "_s << 0;
        QTest::newRow("inactive only") << false << true << QList<int>{3, 5} << u" AND ATIVO = 0 "_s << 0;
        // With both boxes ticked the filter line is left empty rather than taken out. Code 9 stays
        // missing all the same, because the search on DESCRICAO drops its null.
        QTest::newRow("both") << true << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << u""_s << 0;
        QTest::newRow("neither: a message, the list stays") << false << false << ActiveWithDescription
                                                           << u" AND ATIVO = 1 "_s << 1;
    }
    void activeFilter()
    {
        QFETCH(bool, ativos);
        QFETCH(bool, inativos);
        QFETCH(QList<int>, codes);
        QFETCH(QString, lastLine);
        QFETCH(int, messages);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        ModalCatcher boxes;
        QList<int> listed;
        QString queryEnd;
        bool panelShown = false;
        QList<RowColours> colours;
        QList<int> ativoOfRow;
        QColor selectedPixel;
        whenShown(dialog, [&] {
            panelShown = c.pnlAtivo->isVisible();
            // The order of the two clicks matters. The dialog opens with only "active" ticked; to
            // reach "inactive only" the second box is ticked before the first is cleared. The
            // other way round both would be clear for a moment, which brings up the message and
            // spoils the expected count of 0.
            if (c.inativos->isChecked() != inativos)
                c.inativos->click();
            if (c.ativos->isChecked() != ativos)
                c.ativos->click();
            listed = codesOf(dialog.resultSet());
            queryEnd = dialog.queryLines().constLast();
            QAbstractItemModel *model = c.grid->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                colours.append(dialog.cellColours(model->index(row, 2)));
                ativoOfRow.append(model->index(row, Dialog::ActiveColumn).data(Qt::EditRole).toInt());
            }
            // cellColours tells what the dialog decides, the picture what is really painted. The
            // pixel is taken just inside the bottom right corner of the current row's cell and has
            // to show the background colour.
            const QImage picture = c.grid->viewport()->grab().toImage();
            const QRect cell = c.grid->visualRect(model->index(c.grid->currentIndex().row(), 3));
            selectedPixel = picture.pixelColor(cell.right() - 2, cell.bottom() - 2);
            if (ativos && inativos)
                savePicture(&dialog, QStringLiteral("multiple-selection-active-and-inactive"));
        });
        dialog.Open();
        QVERIFY(panelShown);
        QCOMPARE(listed, codes);
        QCOMPARE(queryEnd, lastLine);
        QCOMPARE(boxes.texts().size(), messages);
        if (messages)
            QCOMPARE(boxes.texts().first(), QString(u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s));
        // The current (selected) row is white on dark blue; inactive rows red.
        QCOMPARE(selectedPixel, Dialog::SelectedBackground);
        QCOMPARE(colours.first().font, QColor(Qt::white));
        QCOMPARE(colours.first().background, Dialog::SelectedBackground);
        // Row 0 is the current row, whose selection colours win over the red of an inactive one,
        // so the flag can be checked only from row 1 on.
        for (int row = 1; row < colours.size(); ++row) {
            QCOMPARE(colours[row].font, ativoOfRow[row] == 1 ? QColor(Qt::black) : QColor(Qt::red));
            QVERIFY(colours[row].background != Dialog::SelectedBackground);
        }
    }

    // The statement has no ATIVO field, so the panel stays hidden, the query ends at the ORDER BY
    // marker without a filter line, and no row turns red.
    void noActiveFlagNoFilterNoRed()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog, u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", grupo AS \"GRUPO\" FROM zovek_fin.item_teste"_s);
        dialog.parametrosPesquisa.DefaultField = 2;
        // Operators are counted from 1, and 4 is "=", as the WHERE line expected below shows.
        dialog.parametrosPesquisa.DefaultOperator = 4;
        c.word->setText(u"Outros"_s);
        bool panelShown = true;
        QStringList lines;
        QList<QColor> fonts;
        whenShown(dialog, [&] {
            panelShown = c.pnlAtivo->isVisible();
            lines = dialog.queryLines();
            for (int row = 1; row < c.grid->model()->rowCount(); ++row)
                fonts.append(dialog.cellColours(c.grid->model()->index(row, 1)).font);
        });
        dialog.Open();
        QVERIFY(!panelShown);
        // The caller's statement becomes the inner query T. The condition is applied outside it,
        // so it can name the field by its alias, "GRUPO", whatever the column is called in the
        // table.
        QCOMPARE(lines, QStringList({u"SELECT T.*  FROM ("_s,
                                     u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", grupo AS \"GRUPO\" FROM zovek_fin.item_teste"_s,
                                     u") T "_s, u"/* Clausula WHERE */"_s, u"WHERE Upper(\"GRUPO\") = :palavra "_s,
                                     u"/* Clausula ORDER BY */"_s}));
        // Two rows match "Outros". The first is the current one and was skipped above, which
        // leaves one colour to compare.
        QCOMPARE(fonts, QList<QColor>({QColor(Qt::black)}));
    }

    void selectionButtons()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        QList<int> all, none, inverted, restored, bovinoOnly;
        whenShown(dialog, [&] {
            const QList<int> original = marked(dialog.resultSet());
            c.selectAll->click();
            all = marked(dialog.resultSet());
            c.clearAll->click();
            none = marked(dialog.resultSet());
            // From no marks, codes 1 and 6 are ticked. Inverting gives the other four shown, 2, 4,
            // 7 and 8, and inverting again brings 1 and 6 back.
            c.toggle(1);
            c.toggle(6);
            c.invert->click();
            inverted = marked(dialog.resultSet());
            c.invert->click();
            restored = marked(dialog.resultSet());
            c.clearAll->click();
            // A filter set in the grid's headers: only the rows shown are marked.
            dialog.gridModel().setColumnFilter(3, u"Bovino"_s);
            c.selectAll->click();
            bovinoOnly = marked(dialog.resultSet());
            // Stands last because a failure here leaves only the lambda; nothing after it can be
            // skipped, and the checks below still have their values.
            QVERIFY(original == QList<int>{1});
        });
        dialog.Open();
        QCOMPARE(all, ActiveWithDescription);
        QCOMPARE(none, QList<int>());
        QCOMPARE(inverted, QList<int>({2, 4, 7, 8}));
        QCOMPARE(restored, QList<int>({1, 6}));
        QCOMPARE(bovinoOnly, QList<int>({1, 2, 7, 8}));
    }

    // The marks are kept in the loaded rows, and F3 runs the query again and replaces those rows.
    // Ticks made by hand go, and code 1 is marked again only because the statement says so.
    void aSearchLosesTheMarks()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        QList<int> before, after;
        whenShown(dialog, [&] {
            c.selectAll->click();
            before = marked(dialog.resultSet());
            QTest::keyClick(c.grid, Qt::Key_F3);
            after = marked(dialog.resultSet());
        });
        dialog.Open();
        QCOMPARE(before, ActiveWithDescription);
        QCOMPARE(after, QList<int>({1})); // as the statement delivers them
    }

    void doubleClickMarksAndConfirms()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        whenShown(dialog, [&] {
            c.toggle(2);
            // visualRect gives viewport coordinates, so the clicks are sent to the viewport and
            // not to the grid. Column 2 keeps them off the check box; marking code 7 is left to
            // the double click.
            const QPoint cell = c.grid->visualRect(c.grid->model()->index(c.rowOf(7), 2)).center();
            QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(c.grid->viewport(), Qt::LeftButton, {}, cell);
        });
        QCOMPARE(dialog.Open(), std::optional<QStringList>(QStringList({u"1"_s, u"2"_s, u"7"_s})));
    }

    void gridSortPutsEmptyValuesLastGoingUp_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("embedded");
        QTest::addColumn<QList<int>>("server");
        // Code 3 has an empty text, code 9 a null; on the server both are empty.
        QTest::newRow("ascending") << int(Qt::AscendingOrder) << QList<int>({3, 8, 1, 4, 7, 5, 2, 6, 9})
                                   << QList<int>({8, 1, 4, 7, 5, 2, 6, 3, 9});
        // On the server 3 and 9 count as equal and stay in the order of the query in both
        // directions, so the descending list is not the ascending one reversed. On the embedded
        // database only the null goes last going up; the empty text comes first.
        QTest::newRow("descending") << int(Qt::DescendingOrder) << QList<int>({9, 6, 2, 5, 7, 4, 1, 8, 3})
                                    << QList<int>({3, 9, 6, 2, 5, 7, 4, 1, 8});
    }
    void gridSortPutsEmptyValuesLastGoingUp()
    {
        QFETCH(int, order);
        QFETCH(QList<int>, embedded);
        QFETCH(QList<int>, server);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog, u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", "
                         "CASE WHEN codigo = 3 THEN '' ELSE descricao END AS \"DESCRICAO\" "
                         "FROM zovek_fin.item_teste ORDER BY codigo"_s);
        // The first search looks at CODIGO, so that the null stays in.
        dialog.parametrosPesquisa.DefaultField = 1;
        QList<int> shown;
        whenShown(dialog, [&] {
            c.grid->sortByColumn(2, Qt::SortOrder(order));
            for (int row = 0; row < c.grid->model()->rowCount(); ++row)
                shown.append(c.grid->model()->index(row, 1).data(Qt::EditRole).toInt());
        });
        dialog.Open();
        QCOMPARE(shown, FixtureDatabase::currentBackend() == FixtureDatabase::Backend::Server ? server : embedded);
    }

    // A double click on the blank area acts on the current row, not on a row under the mouse. With
    // row 1 current, that is code 2. An empty grid has no current row, so the dialog stays open
    // and gives no list.
    void doubleClickBelowTheRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("result");
        const QString three = u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\" FROM zovek_fin.item_teste "
                               "WHERE codigo <= 3 ORDER BY codigo"_s;
        QTest::newRow("marks the current row and confirms") << three << true << QStringList({u"2"_s});
        QTest::newRow("empty grid: nothing") << QString(three).replace(u"<= 3"_s, u"< 0"_s) << false << QStringList();
    }
    void doubleClickBelowTheRows()
    {
        QFETCH(QString, sql);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, result);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog, sql);
        dialog.parametrosPesquisa.DefaultField = 1;
        bool belowTheRows = false, stayedOpen = false;
        whenShown(dialog, [&] {
            if (c.grid->model()->rowCount() > 1)
                c.grid->setCurrentIndex(c.grid->model()->index(1, 1));
            QWidget *area = c.grid->viewport();
            const QPoint point(area->width() / 2, area->height() - 4);
            // Checks the assumption of the case: if the rows reached down to this point, the
            // double click would hit one of them and prove nothing.
            belowTheRows = !c.grid->indexAt(point).isValid();
            QTest::mouseDClick(area, Qt::LeftButton, {}, point);
            stayedOpen = dialog.isVisible();
        });
        const std::optional<QStringList> list = dialog.Open();
        QVERIFY(belowTheRows);
        QCOMPARE(stayedOpen, !confirmed);
        QCOMPARE(list.has_value(), confirmed);
        if (confirmed)
            QCOMPARE(*list, result);
    }

    // Opens the same dialog twice, so that columns hidden for a short statement have to come back,
    // with their headers, for a longer one.
    void secondOpeningWithMoreFields()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        QList<bool> firstShown, secondShown;
        QStringList headers;
        const auto shownColumns = [&] {
            QList<bool> shown;
            for (int column = 0; column < Dialog::ColumnCount; ++column)
                shown.append(!c.grid->isColumnHidden(column));
            return shown;
        };
        multiple(dialog, u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", ativo AS ATIVO FROM zovek_fin.item_teste"_s);
        dialog.parametrosPesquisa.DefaultField = 1;
        whenShown(dialog, [&] { firstShown = shownColumns(); });
        dialog.Open();

        // The first Open has reset the parameters, so all of them are given again except
        // DefaultField, whose reset value 2 now fits: it is DESCRICAO.
        multiple(dialog, u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", descricao AS \"DESCRICAO\", grupo AS \"GRUPO\",\n"
                         "codigo * 10 AS \"DEZ\", upper(grupo) AS \"GRUPO_MAIUSCULO\", ativo AS ATIVO\n"
                         "FROM zovek_fin.item_teste"_s);
        whenShown(dialog, [&] {
            secondShown = shownColumns();
            for (int column = 1; column <= 5; ++column)
                headers.append(c.grid->model()->headerData(column, Qt::Horizontal).toString());
            savePicture(&dialog, QStringLiteral("multiple-selection-more-fields"));
        });
        dialog.Open();
        QCOMPARE(firstShown, QList<bool>({true, true, false, false, false, false, false, false, false, false, false}));
        // Seven fields this time: SEL and five others are shown, ATIVO moves to column 6 and is
        // hidden there.
        QCOMPARE(secondShown, QList<bool>({true, true, true, true, true, true, false, false, false, false, false}));
        QCOMPARE(headers, QStringList({u"CODIGO"_s, u"DESCRICAO"_s, u"GRUPO"_s, u"DEZ"_s, u"GRUPO_MAIUSCULO"_s}));
    }

    // The letters ATIVO inside GRUPO_INATIVO are enough for the dialog to show the panel and add
    // its filter line. That line names a column the statement does not have, so the first search
    // fails with a message while the dialog stays open. Ticking both boxes removes the line and
    // lists eight rows; "inactive only" brings it back, fails a second time and empties the list.
    void ativoInsideAnotherWord()
    {
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog, u"SELECT 0 AS \"SEL\", codigo AS \"CODIGO\", descricao AS \"DESCRICAO\", grupo AS \"GRUPO_INATIVO\"\n"
                         "FROM zovek_fin.item_teste"_s);
        ModalCatcher boxes;
        bool panelShown = false;
        qsizetype firstRows = -1, bothRows = -1, inactiveRows = -1;
        int messagesAfterShow = 0;
        QColor font;
        whenShown(dialog, [&] {
            panelShown = c.pnlAtivo->isVisible();
            messagesAfterShow = int(boxes.texts().size());
            firstRows = dialog.resultSet().recordCount();
            c.inativos->click(); // both: no flag line, the search works
            bothRows = dialog.resultSet().recordCount();
            // Row 1 and not 0, because the current row would answer with the selection colours.
            font = dialog.cellColours(c.grid->model()->index(1, 2)).font;
            c.ativos->click(); // inactive only: fails again
            inactiveRows = dialog.resultSet().recordCount();
        });
        dialog.Open();
        QVERIFY(panelShown);
        QCOMPARE(messagesAfterShow, 1);
        QCOMPARE(boxes.texts().size(), 2);
        // The database's message names the missing column (the server in the
        // small letters it folds a bare name to).
        QVERIFY2(boxes.texts().first().contains(u"ATIVO"_s, Qt::CaseInsensitive), qPrintable(boxes.texts().first()));
        QCOMPARE(firstRows, 0);
        QCOMPARE(bothRows, 8);
        QCOMPARE(font, QColor(Qt::red)); // no flag to read: every row counts as inactive
        QCOMPARE(inactiveRows, 0);
    }

    // DefaultField and DefaultOperator are positions counted from 1. The field list leaves out SEL
    // and ATIVO, so for ItemSql 1 is CODIGO and 3 is GRUPO, and a number written as text works
    // too. A position past the end selects nothing, yet the dialog still opens.
    void defaultFieldCountsOfferedFieldsOnly_data()
    {
        QTest::addColumn<QVariant>("defaultField");
        QTest::addColumn<QVariant>("defaultOperator");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::newRow("reset values") << QVariant() << QVariant() << u"DESCRICAO"_s << u"Contendo"_s;
        QTest::newRow("first offered field") << QVariant(1) << QVariant(1) << u"CODIGO"_s << u"Iniciado"_s;
        QTest::newRow("as text") << QVariant(u"3"_s) << QVariant(u"9"_s) << u"GRUPO"_s << u"<>"_s;
        QTest::newRow("beyond the list") << QVariant(4) << QVariant(10) << u""_s << u""_s;
    }
    void defaultFieldCountsOfferedFieldsOnly()
    {
        QFETCH(QVariant, defaultField);
        QFETCH(QVariant, defaultOperator);
        QFETCH(QString, field);
        QFETCH(QString, op);
        LookupDatabase db;
        Dialog dialog(&db.library);
        Controls c(dialog);
        multiple(dialog);
        // An invalid variant in the table means that the parameters are not touched, so that row
        // tests the reset values themselves. It is not passed on, as a null DefaultField would
        // keep the dialog from opening.
        if (defaultField.isValid()) {
            dialog.parametrosPesquisa.DefaultField = defaultField;
            dialog.parametrosPesquisa.DefaultOperator = defaultOperator;
        }
        ModalCatcher boxes;
        QStringList offered;
        QString selectedField, selectedOperator;
        whenShown(dialog, [&] {
            for (int i = 0; i < c.fields->count(); ++i)
                offered.append(c.fields->itemText(i));
            selectedField = c.fields->currentText();
            selectedOperator = c.operators->currentText();
        });
        dialog.Open();
        QCOMPARE(offered, QStringList({u"CODIGO"_s, u"DESCRICAO"_s, u"GRUPO"_s}));
        QCOMPARE(selectedField, field);
        QCOMPARE(selectedOperator, op);
        // The first search runs on the preselected field, a number field
        // under capitals included; only a search without a field fails.
        if (!field.isEmpty())
            QCOMPARE(boxes.texts(), QStringList());
    }
};

// Creates a QApplication, which must exist before a case builds its first widget.
QTEST_MAIN(MultipleSearchTest)
#include "tst_multiplesearch.moc"
