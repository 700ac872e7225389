// The single-selection search dialog on a real embedded database, offscreen:
// the wrapped statement, the word search with every operator and case
// option, the title sort, the hidden ROWID, the outcomes and the keys.

#include "LookupTestSupport.h"
#include "searchtext/QueryText.h"
#include "lookup/ResultSetModel.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "base/Error.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace r209;

namespace {

// The names the user sees are quoted, so that the server keeps their case as
// the embedded database does.
const QString ItemSql = QStringLiteral(
    "SELECT codigo AS \"CODIGO\", descricao AS \"DESCRICAO\", grupo AS \"GRUPO\"\nFROM zovek_fin.item_teste");

// The dialog's controls, found by their names.
struct Controls : SearchControls
{
    // The base finds the controls inside the dialog by object name, with DBGrid1 as the grid, so a
    // Controls can be built as soon as the dialog exists and before Open is called.
    explicit Controls(TF_PesquisaGlobal7 &d)
        : SearchControls(d, u"DBGrid1"_s)
    {
    }
};

// Maps the option written in a data row to its radio button. Text that is neither Maiúsculas nor
// Minúsculas falls through to the identical button, so a misspelled option in a data row would
// quietly test the identical search.
QRadioButton *caseButton(Controls &c, const QString &option)
{
    if (option == u"Maiúsculas"_s)
        return c.upper;
    if (option == u"Minúsculas"_s)
        return c.lower;
    return c.identical;
}

} // namespace

// The tests share one shape. A LookupDatabase is declared before the dialog that points to its
// library, so it is destroyed after it. whenShown() receives the function that works the controls
// and must be called before Open(), which returns only when the dialog is done. That function
// copies what it sees into locals, and the checks follow after Open() has returned, when the
// result set is closed again. Open() takes the statement, the positions of the result field,
// search field and operator counted from 1, the style, and the field to order by.
class SingleSearchTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // Qt Test calls this before each test function and again for each data row, so the backend of
    // the current global row is in place before the test builds its LookupDatabase.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    // Pins the layout of the query text that the other tests index into: three entries of
    // wrapping, the WHERE marker at index 3, the ORDER BY marker, then the ordering line. A search
    // inserts its condition at index 4 and pushes the rest down by one.
    void wrapsTheStatementAndListsEveryRow()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        QStringList lines;
        QList<int> codes;
        whenShown(dialog, [&] {
            lines = dialog.queryLines();
            codes = codesOf(dialog.resultSet());
            savePicture(&dialog, QStringLiteral("single-selection"));
        });
        // The order field is passed with blanks and a tab around it, and the ordering line below
        // expects plain CODIGO, so the name has to be trimmed. The result is null because nothing
        // in the function above confirms a row.
        QVERIFY(dialog.Open(ItemSql, 1, 2, 3, pgWordSearch, u"  CODIGO \t"_s).isNull());
        // ItemSql contains a line break yet takes up a single entry, so the indexes do not depend
        // on how many lines the caller's statement has.
        QCOMPARE(lines, QStringList({u"SELECT * FROM ("_s, ItemSql, inlineViewEnd(), u"/* Clausula WHERE */"_s,
                                     u"/* Clausula ORDER BY */"_s, orderingLine(u"CODIGO"_s)}));
        QCOMPARE(codes, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The blank at the end of the title is part of the expected text.
        QCOMPARE(dialog.windowTitle(), QString(u"Pesquisa "_s));
        // Open leaves the result set closed.
        QVERIFY(!dialog.resultSet().isActive());
    }

    // The codes are listed in the order of CODIGO, because search() opens the dialog with that
    // order. The condition is the whole line expected at index 4, including its trailing blank.
    void search_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("caseOption");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("condition");
        // The three pattern operators share this text. What makes them differ is the bound value,
        // which carries the wildcards, so only the listed codes can tell them apart.
        const QString like = u"LIKE :palavra "_s;
        // The word has to be put into capitals as well as the column: "alc" unchanged would not
        // match Upper("DESCRICAO"), as LIKE tells case apart here.
        QTest::newRow("Iniciado, capitals") << u"Iniciado"_s << u"Maiúsculas"_s << u"alc"_s << QList<int>{1, 8}
                                            << u"WHERE Upper(\"DESCRICAO\") "_s + like;
        QTest::newRow("Finalizado, capitals, one row") << u"Finalizado"_s << u"Maiúsculas"_s << u"anha"_s << QList<int>{2}
                                                       << u"WHERE Upper(\"DESCRICAO\") "_s + like;
        QTest::newRow("Contendo, capitals") << u"Contendo"_s << u"Maiúsculas"_s << u"o"_s << QList<int>{4, 7}
                                            << u"WHERE Upper(\"DESCRICAO\") "_s + like;
        // "CA" becomes "ca" and meets the lowered column, which finds it at the start, in the
        // middle or at the end of a text.
        QTest::newRow("Contendo, small letters") << u"Contendo"_s << u"Minúsculas"_s << u"CA"_s << QList<int>{1, 2, 6, 8}
                                                 << u"WHERE Lower(\"DESCRICAO\") "_s + like;
        QTest::newRow("Contendo, identical tells case apart")
            << u"Contendo"_s << u"Idêntico"_s << u"alc"_s << QList<int>{} << u"WHERE \"DESCRICAO\" "_s + like;
        // Without trimming, the equality would compare "  Cupim " with "Cupim" and list nothing.
        QTest::newRow("=, identical, blanks trimmed") << u"="_s << u"Idêntico"_s << u"  Cupim "_s << QList<int>{3}
                                                      << u"WHERE \"DESCRICAO\" = :palavra "_s;
        // "Cupim" is longer than "C" and so sorts after it, which leaves codes 1 and 8. Code 9 has
        // a null DESCRICAO and no comparison with null is true, so it is missing from this row and
        // the comparisons below.
        QTest::newRow("<") << u"<"_s << u"Idêntico"_s << u"C"_s << QList<int>{1, 8} << u"WHERE \"DESCRICAO\" < :palavra "_s;
        QTest::newRow("<=") << u"<="_s << u"Idêntico"_s << u"Cupim"_s << QList<int>{1, 3, 8}
                            << u"WHERE \"DESCRICAO\" <= :palavra "_s;
        QTest::newRow(">") << u">"_s << u"Idêntico"_s << u"Pernil"_s << QList<int>{2, 6} << u"WHERE \"DESCRICAO\" > :palavra "_s;
        // Compared with the row above, only code 5 is added, the one whose text is exactly
        // "Pernil".
        QTest::newRow(">=") << u">="_s << u"Idêntico"_s << u"Pernil"_s << QList<int>{2, 5, 6}
                            << u"WHERE \"DESCRICAO\" >= :palavra "_s;
        // Code 3 is left out as the equal one and code 9 as the null one, so seven of the nine
        // rows remain.
        QTest::newRow("<>") << u"<>"_s << u"Idêntico"_s << u"Cupim"_s << QList<int>{1, 2, 4, 5, 6, 7, 8}
                            << u"WHERE \"DESCRICAO\" <> :palavra "_s;
        QTest::newRow("a single quote in the word") << u"Contendo"_s << u"Idêntico"_s << u"d'água"_s << QList<int>{7}
                                                    << u"WHERE \"DESCRICAO\" "_s + like;
        // Placed inside the statement, this word would close the literal and add a condition true
        // for every row. As a bound value it is compared as a whole and equals no DESCRICAO.
        QTest::newRow("a quote cannot end the text early")
            << u"="_s << u"Idêntico"_s << u"x' OR '1'='1"_s << QList<int>{} << u"WHERE \"DESCRICAO\" = :palavra "_s;
        // The word becomes "P_C" and the underscore stands for any one character, so it matches
        // the "PIC" of Picanha. The word's own wildcards are passed on unescaped.
        QTest::newRow("_ keeps its pattern meaning") << u"Iniciado"_s << u"Maiúsculas"_s << u"p_c"_s << QList<int>{2}
                                                     << u"WHERE Upper(\"DESCRICAO\") "_s + like;
        // With no word the pattern is only the wildcard, which matches any text but not a null.
        // That gives codes 1 to 8 and drops 9.
        QTest::newRow("empty word: every row with a value")
            << u"Iniciado"_s << u"Maiúsculas"_s << u""_s << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
            << u"WHERE Upper(\"DESCRICAO\") "_s + like;
        // Row 6 does contain "caça", as the identical search below shows. Here the word and the
        // column are not converted alike for the ç, so the two sides differ and nothing is listed.
        QTest::newRow("accented small letters stay small under capitals")
            << u"Contendo"_s << u"Maiúsculas"_s << u"caça"_s << QList<int>{} << u"WHERE Upper(\"DESCRICAO\") "_s + like;
        // "CA" finds code 6 under the same option a few rows up, so it is the accented letter
        // alone that prevents the match.
        QTest::newRow("accented capitals stay capital under small letters")
            << u"Contendo"_s << u"Minúsculas"_s << u"CAÇA"_s << QList<int>{} << u"WHERE Lower(\"DESCRICAO\") "_s + like;
        QTest::newRow("accented word, identical") << u"Contendo"_s << u"Idêntico"_s << u"caça"_s << QList<int>{6}
                                                  << u"WHERE \"DESCRICAO\" "_s + like;
    }
    // Sets the controls, searches with F3 and compares the list, the query text and whether the
    // dialog closed by itself. The check that the word is absent from the statement starts at four
    // characters, because a word such as "o" or "C" occurs in the statement anyway.
    void search()
    {
        QFETCH(QString, operador);
        QFETCH(QString, caseOption);
        QFETCH(QString, word);
        QFETCH(QList<int>, codes);
        QFETCH(QString, condition);
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        QList<int> listed;
        QStringList lines;
        bool stayedOpen = false;
        int currentRow = -1;
        // The controls are set only once the dialog is shown, since Open() selects the field and
        // operator from its arguments and would overwrite an earlier choice.
        whenShown(dialog, [&] {
            c.operators->setCurrentText(operador);
            caseButton(c, caseOption)->setChecked(true);
            c.word->setText(word);
            // The key goes to the grid, not to a button, so the search is started the way a user
            // does it from the list.
            QTest::keyClick(c.grid, Qt::Key_F3);
            // keyClick returns after the key has been handled, so a single match has already
            // hidden the dialog here. The query text and the result set can still be read, because
            // Open() has not yet returned and closed them.
            stayedOpen = dialog.isVisible();
            lines = dialog.queryLines();
            listed = codesOf(dialog.resultSet());
            currentRow = c.grid->currentIndex().row();
            // OK on an empty list confirms nothing.
            if (stayedOpen && listed.isEmpty())
                c.ok->click();
        });
        const QVariant result = dialog.Open(ItemSql, 1, 2, 1, pgWordSearch, u"CODIGO"_s);
        QCOMPARE(listed, codes);
        // value() gives an empty text when the list is too short, so a missing condition shows as
        // a failed comparison and not as an index out of range.
        QCOMPARE(lines.value(4), condition);
        QCOMPARE(lines.value(3), QueryText::WhereMarker);
        // The condition has moved the ORDER BY marker to index 5, and the ordering given to Open()
        // has to survive the search.
        QCOMPARE(lines.mid(5), QStringList({QueryText::OrderByMarker, orderingLine(u"CODIGO"_s)}));
        // The word travels as a bound value, never inside the text.
        if (word.trimmed().size() >= 4)
            QVERIFY(!lines.join(QLatin1Char('\n')).contains(word.trimmed()));
        if (codes.size() == 1) {
            // Exactly one row confirms at once.
            QVERIFY(!stayedOpen);
            QCOMPARE(result.toInt(), codes.first());
        } else {
            // With several rows or none the dialog waits for the user. The result stays null,
            // since the function confirms nothing, and the first row is current only when there is
            // one.
            QVERIFY(stayedOpen);
            QVERIFY(result.isNull());
            QCOMPARE(currentRow, codes.isEmpty() ? -1 : 0);
        }
    }

    // A number field is searched as the embedded database reads it: as text
    // for the patterns and the case options, as a number for a comparison.
    void numberFieldSearch_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("caseOption");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("Iniciado, capitals") << u"Iniciado"_s << u"Maiúsculas"_s << u"1"_s << QList<int>{1};
        // The empty word lists nine rows here but eight for DESCRICAO, because code 9 has a number
        // though its text is null.
        QTest::newRow("Contendo, small letters, empty word")
            << u"Contendo"_s << u"Minúsculas"_s << u""_s << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("Finalizado, identical") << u"Finalizado"_s << u"Idêntico"_s << u"9"_s << QList<int>{9};
        QTest::newRow("=, identical") << u"="_s << u"Idêntico"_s << u"7"_s << QList<int>{7};
        QTest::newRow(">, identical, by value") << u">"_s << u"Idêntico"_s << u"7"_s << QList<int>{8, 9};
    }
    void numberFieldSearch()
    {
        QFETCH(QString, operador);
        QFETCH(QString, caseOption);
        QFETCH(QString, word);
        QFETCH(QList<int>, codes);
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        // Collects the message boxes, so that a statement the database rejects for its types is
        // reported by its text below and not just as a wrong list.
        ModalCatcher boxes;
        QList<int> listed;
        whenShown(dialog, [&] {
            c.operators->setCurrentText(operador);
            caseButton(c, caseOption)->setChecked(true);
            c.word->setText(word);
            QTest::keyClick(c.grid, Qt::Key_F3);
            listed = codesOf(dialog.resultSet());
        });
        const QVariant result = dialog.Open(ItemSql, 1, 1, 1, pgWordSearch, u"CODIGO"_s);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(listed, codes);
        // Exactly one match confirms by itself and gives a value; with several rows nobody
        // confirms and the result is null.
        QCOMPARE(result.isNull(), codes.size() != 1);
    }

    // Walks through search, sort, second sort and second search in one showing of the dialog. The
    // sorts have to keep the condition and the second search has to keep the order, while each new
    // condition or order takes the place of the former one.
    void searchAndSortCombine()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        QList<int> afterSearch, afterSort, afterSecondSort, afterSecondSearch;
        QStringList lines;
        // Uses a real mouse click, unlike the tests that emit sectionClicked. The point lies 5
        // pixels inside the left edge of the title, as a press on the border between two titles
        // can be taken for a resize.
        const auto clickTitle = [&](int column) {
            QHeaderView *header = c.grid->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        whenShown(dialog, [&] {
            // The capitals option is still the checked one, so "bovino" also finds a GRUPO written
            // with a capital letter.
            c.word->setText(u"bovino"_s);
            QTest::keyClick(c.grid, Qt::Key_F3);
            afterSearch = codesOf(dialog.resultSet());
            clickTitle(1); // DESCRICAO
            afterSort = codesOf(dialog.resultSet());
            clickTitle(0); // CODIGO replaces the order
            afterSecondSort = codesOf(dialog.resultSet());
            c.word->setText(u"suíno"_s);
            c.identical->setChecked(true);
            QTest::keyClick(c.grid, Qt::Key_F3);
            afterSecondSearch = codesOf(dialog.resultSet());
            lines = dialog.queryLines();
        });
        // Search on GRUPO (field 3) with "Contendo".
        dialog.Open(ItemSql, 1, 3, 3, pgWordSearch, QString());
        QCOMPARE(afterSearch, QList<int>({1, 2, 3, 7, 8}));
        // The same five codes as after the search, now by DESCRICAO: the sort ran on the narrowed
        // list and did not bring the other rows back.
        QCOMPARE(afterSort, QList<int>({8, 1, 3, 7, 2}));
        QCOMPARE(afterSecondSort, QList<int>({1, 2, 3, 7, 8}));
        // Capital S: identical finds nothing for "suíno"; the order stays.
        QCOMPARE(afterSecondSearch, QList<int>());
        // One condition and one ordering line are expected after two searches and two sorts. The
        // condition has no Upper() because the identical option was chosen before the second
        // search.
        QCOMPARE(lines.mid(3), QStringList({QueryText::WhereMarker, u"WHERE \"GRUPO\" LIKE :palavra "_s,
                                            QueryText::OrderByMarker, orderingLine(u"CODIGO"_s)}));
    }

    void rowidIsHiddenYetCounted_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rowid"); // of the first row after the sort by DESCRICAO
        // One row is left by the WHERE, so the sort cannot change which ROWID is returned. The
        // name is written rowid here and RowId in the next case, and both have to be recognised.
        QTest::newRow("rowid of a table") << u"SELECT rowid, descricao AS \"DESCRICAO\", grupo AS \"GRUPO\" "
                                             "FROM zovek_fin.item_teste WHERE codigo = 4"_s << 4;
        // Codes 4 to 9 numbered 1 to 6; ALCATRA ESPECIAL (code 8) sorts first, the null DESCRICAO last.
        QTest::newRow("row number of a join") << u"SELECT row_number() OVER (ORDER BY a.codigo) AS RowId, "
                                                 "a.descricao AS \"DESCRICAO\", b.grupo AS \"GRUPO\" "
                                                 "FROM zovek_fin.item_teste a JOIN zovek_fin.item_teste b "
                                                 "ON b.codigo = a.codigo WHERE a.codigo >= 4"_s << 5;
    }
    void rowidIsHiddenYetCounted()
    {
        QFETCH(QString, sql);
        QFETCH(int, rowid);
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        bool rowidHidden = false, descricaoShown = false;
        QStringList offered;
        QString preselected;
        whenShown(dialog, [&] {
            rowidHidden = c.grid->isColumnHidden(0);
            descricaoShown = !c.grid->isColumnHidden(1);
            for (int i = 0; i < c.fields->count(); ++i)
                offered.append(c.fields->itemText(i));
            // DefaultField 3 is the place of GRUPO in the statement. The list of fields leaves
            // ROWID out, so GRUPO is its second entry there, and taking the position without that
            // shift would miss it.
            preselected = c.fields->currentText();
            // A sort keeps the column hidden.
            c.grid->horizontalHeader()->sectionClicked(1);
            // Both moments count: the column has to be hidden when the dialog appears and again
            // after the sort has run the query anew.
            rowidHidden = rowidHidden && c.grid->isColumnHidden(0);
            // Confirms the current row, which after the sort is the first one, so the returned
            // ROWID is that of the first DESCRICAO.
            QTest::keyClick(c.grid, Qt::Key_Return);
        });
        // ResultField 1 and DefaultField 3 count the ROWID field.
        const QVariant result = dialog.Open(sql, 1, 3, 1, pgWordSearch, QString());
        QVERIFY(rowidHidden);
        QVERIFY(descricaoShown);
        QCOMPARE(offered, QStringList({u"DESCRICAO"_s, u"GRUPO"_s}));
        QCOMPARE(preselected, QString(u"GRUPO"_s));
        QCOMPARE(result.toInt(), rowid);
    }

    // Field 1 of this statement is the ROWID, which the list does not offer, and 12 lies past the
    // last operator. Both lists then show no selection, and a search has nothing valid to work
    // with.
    void defaultsOutsideTheListsLeaveNoSelection()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        int field = 0, op = 0;
        bool stayedOpen = false;
        // Starts with an entry no test expects, so that an empty list at the end proves that the
        // function ran and read the result set.
        QList<int> listed{-1};
        bool busyCursorBack = false;
        ModalCatcher boxes;
        whenShown(dialog, [&] {
            field = c.fields->currentIndex();
            op = c.operators->currentIndex();
            QTest::keyClick(c.grid, Qt::Key_F3);
            stayedOpen = dialog.isVisible();
            listed = codesOf(dialog.resultSet());
            // A null override cursor means that the busy cursor was taken off again although the
            // search failed.
            busyCursorBack = QApplication::overrideCursor() == nullptr;
            QTest::keyClick(c.grid, Qt::Key_Return); // OK with no result set open
        });
        const QVariant result = dialog.Open(u"SELECT rowid, codigo AS \"CODIGO\" FROM zovek_fin.item_teste"_s, 1, 1, 12,
                                            pgWordSearch, QString());
        QCOMPARE(field, -1); // the ROWID field
        QCOMPARE(op, -1);
        // The search fails with the database's message and the dialog stays.
        QVERIFY(stayedOpen);
        // One message for the search and none for the Enter after it: confirming without an open
        // result set is silent and gives a null result.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(busyCursorBack);
        QVERIFY(listed.isEmpty());
        QVERIFY(result.isNull());
    }

    // The column does not exist, so the database refuses the statement. No whenShown() is needed,
    // because Open() throws before there is a dialog to work with.
    void rejectedStatementFailsBeforeShowing()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        QVERIFY_THROWS_EXCEPTION(Error, dialog.Open(u"SELECT nada FROM zovek_fin.item_teste"_s, 1, 1, 1, pgWordSearch, {}));
        QVERIFY(!dialog.isVisible());
    }

    // An empty focus marks the cases in which the dialog closes and no focus is compared. A null
    // result stands for a dialog left without confirming.
    void keys_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("stayedOpen");
        QTest::addColumn<QString>("focus");
        // Three rows for "o" over DESCRICAO with "Contendo": a search stays open.
        QTest::newRow("Enter in the grid confirms") << u"DBGrid1"_s << int(Qt::Key_Return) << 0 << u"o"_s
                                                    << QVariant(1) << false << u""_s;
        // Result 1 here and for the grid shows that Enter confirmed without searching: a search
        // for "o" would have left code 4 as the first row.
        QTest::newRow("keypad Enter in a list confirms") << u"ComboBox2"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                                         << u"o"_s << QVariant(1) << false << u""_s;
        QTest::newRow("Esc cancels") << u"Word_Search"_s << int(Qt::Key_Escape) << 0 << u"o"_s << QVariant() << false << u""_s;
        QTest::newRow("Enter in the word box searches, several rows keep the focus")
            << u"Word_Search"_s << int(Qt::Key_Return) << 0 << u"o"_s << QVariant() << true << u"Word_Search"_s;
        QTest::newRow("Enter in the word box, no row: focus to the grid")
            << u"Word_Search"_s << int(Qt::Key_Return) << 0 << u"zzz"_s << QVariant() << true << u"DBGrid1"_s;
        // "pica" under capitals matches only Picanha, so the search confirms code 2 with no second
        // key.
        QTest::newRow("Enter in the word box, one row confirms")
            << u"Word_Search"_s << int(Qt::Key_Return) << 0 << u"pica"_s << QVariant(2) << false << u""_s;
        QTest::newRow("Shift+Enter in the word box searches without moving the focus")
            << u"Word_Search"_s << int(Qt::Key_Return) << int(Qt::ShiftModifier) << u"zzz"_s << QVariant() << true
            << u"Word_Search"_s;
        // The result tells that a search ran: without one, the current row would be that of code
        // 1.
        QTest::newRow("F3 in a radio button searches") << u"RadioIdentico"_s << int(Qt::Key_F3) << 0 << u"Cupim"_s
                                                       << QVariant(3) << false << u""_s;
    }
    void keys()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, word);
        QFETCH(QVariant, result);
        QFETCH(bool, stayedOpen);
        QFETCH(QString, focus);
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        bool open = false;
        QString focused;
        whenShown(dialog, [&] {
            c.word->setText(word);
            // The key is delivered to the named control without moving the focus there, so a
            // change of focus read afterwards is the dialog's own doing.
            QTest::keyClick(dialog.findChild<QWidget *>(target), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            open = dialog.isVisible();
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        });
        const QVariant value = dialog.Open(ItemSql, 1, 2, 3, pgWordSearch, u"CODIGO"_s);
        // Checked apart from the number, because a null QVariant also converts to 0.
        QCOMPARE(value.isNull(), result.isNull());
        QCOMPARE(value.toInt(), result.toInt());
        QCOMPARE(open, stayedOpen);
        if (!focus.isEmpty())
            QCOMPARE(focused, focus);
    }

    // In the single style the search panel is hidden and F3 does nothing, but the title sort and
    // the double click still work. The two panel flags start as true, so they pass only if the
    // function really read them.
    void singleStyleOffersNoSearch()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        bool panelShown = true, localizaShown = true, stayedOpen = false;
        QString focused;
        QList<int> sorted;
        whenShown(dialog, [&] {
            panelShown = c.panel->isVisible();
            localizaShown = c.localiza->isVisible();
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            // The hidden box still takes a text. A search would have narrowed the list, so the
            // nine codes found after the sort show that F3 started none.
            c.word->setText(u"Cupim"_s);
            QTest::keyClick(c.grid, Qt::Key_F3); // Pesquisar1 is disabled: nothing
            stayedOpen = dialog.isVisible();
            c.grid->horizontalHeader()->sectionClicked(1);
            sorted = codesOf(dialog.resultSet());
            // Index 2 is the third row, which after the sort by DESCRICAO (8, 1, 3) is code 3.
            // With result field 2 its text "Cupim" is returned.
            const QPoint third = c.grid->visualRect(c.grid->model()->index(2, 1)).center();
            // A user's double click begins with a single one, which makes the row current before
            // the double click confirms it.
            QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, third);
            QTest::mouseDClick(c.grid->viewport(), Qt::LeftButton, {}, third);
        });
        const QVariant value = dialog.Open(ItemSql, 2, 1, 1, pgSingle, QString());
        QVERIFY(!panelShown);
        QVERIFY(!localizaShown);
        QCOMPARE(focused, QString(u"DBGrid1"_s));
        QVERIFY(stayedOpen);
        QCOMPARE(sorted, QList<int>({8, 1, 3, 4, 7, 5, 2, 6, 9}));
        // The double click confirms the third row of the sorted list.
        QCOMPARE(value.toString(), QString(u"Cupim"_s));
    }

    void titleSortPutsEmptyValuesLast()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        QList<int> sorted;
        whenShown(dialog, [&] {
            c.grid->horizontalHeader()->sectionClicked(1);
            sorted = codesOf(dialog.resultSet());
        });
        // Code 3 has an empty text, code 9 a null.
        dialog.Open(u"SELECT codigo AS \"CODIGO\", CASE WHEN codigo = 3 THEN '' ELSE descricao END AS \"DESCRICAO\" "
                    "FROM zovek_fin.item_teste"_s,
                    1, 1, 1, pgSingle, QString());
        // The size is checked first because the server branch steps seven entries into the list.
        QCOMPARE(sorted.size(), 9);
        if (FixtureDatabase::currentBackend() == FixtureDatabase::Backend::Server) {
            // The server keeps an empty text apart from a null; the user sees
            // two blank cells, and both go last.
            QCOMPARE(sorted.mid(0, 7), QList<int>({8, 1, 4, 7, 5, 2, 6}));
            // Compared as a set, since the order between the two blank rows is not fixed.
            QCOMPARE(QSet<int>(sorted.cbegin() + 7, sorted.cend()), QSet<int>({3, 9}));
        } else {
            // On the embedded database the empty text is an ordinary value that sorts before any
            // letter, so code 3 comes first and only the null goes last.
            QCOMPARE(sorted, QList<int>({3, 8, 1, 4, 7, 5, 2, 6, 9}));
        }
    }

    void doubleClickAnywhereInTheGridConfirms_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("result");
        const QString three = u"SELECT codigo AS \"CODIGO\", descricao AS \"DESCRICAO\" FROM zovek_fin.item_teste "
                               "WHERE codigo <= 3 ORDER BY codigo"_s;
        // The current row is the second one when the double click comes.
        QTest::newRow("on a row") << u"row"_s << three << QVariant(u"Picanha"_s);
        QTest::newRow("below the last row") << u"below"_s << three << QVariant(u"Picanha"_s);
        // The only case that changes the current row: the click on the indicator of the third row
        // selects it, so Cupim replaces Picanha.
        QTest::newRow("on a row indicator") << u"indicator"_s << three << QVariant(u"Cupim"_s);
        // Changing the condition to "< 0" leaves no rows. The dialog is still accepted, and the
        // value is null because there is no current row.
        QTest::newRow("empty grid") << u"below"_s << QString(three).replace(u"<= 3"_s, u"< 0"_s) << QVariant();
    }
    void doubleClickAnywhereInTheGridConfirms()
    {
        QFETCH(QString, where);
        QFETCH(QString, sql);
        QFETCH(QVariant, result);
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        bool placeFound = false;
        whenShown(dialog, [&] {
            QAbstractItemModel *model = c.grid->model();
            // The empty grid has no second row to make current.
            if (model->rowCount() > 1)
                c.grid->setCurrentIndex(model->index(1, 1));
            QWidget *target = c.grid->viewport();
            QPoint point;
            if (where == u"row"_s) {
                point = c.grid->visualRect(model->index(1, 1)).center();
            } else if (where == u"below"_s) {
                point = QPoint(target->width() / 2, target->height() - 4);
                // Makes sure that the point near the bottom edge really lies under the last row.
                // If rows filled the grid, the case would click on one of them and test something
                // else.
                placeFound = !c.grid->indexAt(point).isValid();
            } else {
                QHeaderView *indicators = c.grid->verticalHeader();
                // The indicators belong to the vertical header, which has a viewport of its own,
                // so a click sent to the grid's viewport would not reach them.
                target = indicators->viewport();
                point = QPoint(indicators->width() / 2,
                               indicators->sectionViewportPosition(2) + indicators->sectionSize(2) / 2);
            }
            placeFound = placeFound || where != u"below"_s;
            QTest::mouseClick(target, Qt::LeftButton, {}, point);
            QTest::mouseDClick(target, Qt::LeftButton, {}, point);
        });
        const QVariant value = dialog.Open(sql, 2, 1, 1, pgSingle, QString());
        QVERIFY(placeFound);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(value, result);
    }

    // Opens the same dialog twice. The word, the case option and the state of Localiza carry over
    // from the first call, while the field, operator, query text and list are set anew from the
    // arguments.
    void nothingIsResetBetweenCallsButWhatOpenSets()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        // The state straight after construction, before any Open(): no word, so Localiza is
        // disabled, and capitals is the preset case option.
        QVERIFY(!c.localiza->isEnabled());
        QVERIFY(c.upper->isChecked());
        whenShown(dialog, [&] {
            c.word->setText(u"zzz"_s);
            c.lower->setChecked(true);
            // Index 2 is GRUPO, chosen so that the second call, which asks for field 1, has a
            // different selection to replace.
            c.fields->setCurrentIndex(2);
            QTest::keyClick(c.grid, Qt::Key_F3);
        });
        dialog.Open(ItemSql, 1, 2, 3, pgWordSearch, QString());

        QString word, selected, field, op;
        bool lowerKept = false, localizaEnabled = false;
        QStringList lines;
        QList<int> listed;
        whenShown(dialog, [&] {
            word = c.word->text();
            selected = c.word->selectedText();
            lowerKept = c.lower->isChecked();
            localizaEnabled = c.localiza->isEnabled();
            field = c.fields->currentText();
            op = c.operators->currentText();
            lines = dialog.queryLines();
            listed = codesOf(dialog.resultSet());
            savePicture(&dialog, QStringLiteral("single-selection-reopened"));
        });
        dialog.Open(ItemSql, 1, 1, 4, pgWordSearch, QString());
        QCOMPARE(word, QString(u"zzz"_s));
        QCOMPARE(selected, QString(u"zzz"_s)); // typing replaces it
        QVERIFY(lowerKept);
        QVERIFY(localizaEnabled);
        // What Open sets: the field, the operator, the query text and the list.
        QCOMPARE(field, QString(u"CODIGO"_s));
        QCOMPARE(op, QString(u"="_s));
        // Three entries of wrapping and the two markers. The condition for "zzz" is gone, and
        // without an order field there is no ordering line, so the full nine rows are back.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(listed.size(), 9);
    }

    // Works on a dialog that is never opened, since the link between the word box and Localiza
    // exists from construction.
    void localizaFollowsTheWord()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 dialog(&db.library);
        Controls c(dialog);
        QTest::keyClicks(c.word, u"ab"_s);
        QVERIFY(c.localiza->isEnabled());
        c.word->clear();
        QVERIFY(!c.localiza->isEnabled());
        // Typing never searches by itself.
        QTest::sendKeyEvent(QTest::Click, c.word, Qt::Key_unknown, QString(u"ç"_s), Qt::NoModifier);
        QCOMPARE(c.word->text(), QString(u"ç"_s));
        QVERIFY(!dialog.resultSet().isActive());
    }
};

// The widgets need a QApplication, which this macro creates. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(SingleSearchTest)
#include "tst_singlesearch.moc"
