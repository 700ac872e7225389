// The SQL the search dialogs build: the comparison of each operator, the
// marker lines of the query text, and the server behaviour of UPPER, LOWER
// and LIKE on the embedded database.

#include "LookupTestSupport.h"
#include "lookup/QueryText.h"
#include "lookup/WordSearch.h"
#include "session/Error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace r209;

// The first three tests only build text and values and need no database. The last two open a
// LookupDatabase and run SQL on its logged-on session.
class LookupSqlTest : public QObject
{
    Q_OBJECT

private slots:
    // The three worded operators become LIKE and differ only in where the percent sign goes: both
    // ends, after or before the word. The symbols listed here pass into the text unchanged. The
    // word itself travels as the bound value of :palavra, so it never becomes part of the SQL
    // text.
    void predicado_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Contendo") << "Contendo" << "boi" << "LIKE :palavra " << QVariant("%boi%");
        QTest::newRow("Iniciado") << "Iniciado" << "boi" << "LIKE :palavra " << QVariant("boi%");
        QTest::newRow("Finalizado") << "Finalizado" << "boi" << "LIKE :palavra " << QVariant("%boi");
        QTest::newRow("=") << "=" << "boi" << "= :palavra " << QVariant("boi");
        QTest::newRow("<>") << "<>" << "boi" << "<> :palavra " << QVariant("boi");
        QTest::newRow(">= keeps the operator text") << ">=" << "7" << ">= :palavra " << QVariant("7");
        QTest::newRow("blanks and control characters trimmed")
            << "=" << " \t boi \n" << "= :palavra " << QVariant("boi");
        QTest::newRow("inner blanks kept") << "Contendo" << "boi gordo" << "LIKE :palavra " << QVariant("%boi gordo%");
        QTest::newRow("a quote stays a character") << "=" << "d'água" << "= :palavra " << QVariant("d'água");
        // Percent signs and underscores in the word are not escaped, so they still act as
        // wildcards: "a_b%" gets the operator's own percent sign after it and becomes "a_b%%".
        QTest::newRow("pattern characters keep their meaning")
            << "Iniciado" << "a_b%" << "LIKE :palavra " << QVariant("a_b%%");
        // With nothing typed, only the added percent sign is left, and it matches every text that
        // is not null. For "=" two blanks are trimmed to nothing and the value becomes null; in
        // SQL a comparison with null is never true, so no row is found.
        QTest::newRow("empty word: every value") << "Iniciado" << "" << "LIKE :palavra " << QVariant("%");
        QTest::newRow("empty word compares as null") << "=" << "  " << "= :palavra " << QVariant();
    }
    void predicado()
    {
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const SqlComparison comparison = WordSearch::Predicado(operador, valor);
        QCOMPARE(comparison.text, text);
        // A null value and an empty text both give "" from toString(), so without this check one
        // would pass for the other.
        QCOMPARE(comparison.value.isNull(), value.isNull());
        QCOMPARE(comparison.value.toString(), value.toString());
    }

    void condition_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        // Both sides are converted: the server's function is put around the column, and the word
        // is changed before binding, only in its unaccented letters. "caça" becomes "CAçA", and
        // Contendo then makes it "%CAçA%".
        QTest::newRow("capitals: only a to z raised")
            << int(CaseOption::Maiusculas) << "NOME" << "caça" << "WHERE Upper(\"NOME\") LIKE :palavra " << "%CAçA%";
        QTest::newRow("small letters: only A to Z lowered")
            << int(CaseOption::Minusculas) << "NOME" << "CAÇA" << "WHERE Lower(\"NOME\") LIKE :palavra " << "%caÇa%";
        QTest::newRow("identical") << int(CaseOption::Identico) << "NOME" << "Caça" << "WHERE \"NOME\" LIKE :palavra "
                                   << "%Caça%";
        // Inside a quoted SQL name a double quote is written twice; left single, it would end the
        // name after the A.
        QTest::newRow("a quote in a field name is doubled")
            << int(CaseOption::Identico) << "A\"B" << "x" << "WHERE \"A\"\"B\" LIKE :palavra " << "%x%";
    }
    void condition()
    {
        QFETCH(int, option);
        QFETCH(QString, field);
        QFETCH(QString, word);
        QFETCH(QString, line);
        QFETCH(QString, value);
        // The operator is fixed to Contendo, which is why each expected value has a percent sign
        // at both ends.
        const SqlComparison c = WordSearch::condition(field, CaseOption(option), QStringLiteral("Contendo"), word);
        QCOMPARE(c.text, line);
        QCOMPARE(c.value.toString(), value);
    }

    // The markers stay in the text as lines of their own, and each clause goes in directly below
    // its marker. That is how a later search or sort finds the line it has to replace.
    void queryTextMarkers()
    {
        QueryText text;
        text.setLines({"SELECT * FROM (", "SELECT 1 AS A", ")", QueryText::WhereMarker, QueryText::OrderByMarker});
        QVERIFY(text.bindings().isEmpty());

        text.setCondition("WHERE \"A\" = :palavra ", "1");
        text.setOrdering("ORDER BY \"A\"");
        QCOMPARE(text.lines(), QStringList({"SELECT * FROM (", "SELECT 1 AS A", ")", QueryText::WhereMarker,
                                            "WHERE \"A\" = :palavra ", QueryText::OrderByMarker, "ORDER BY \"A\""}));
        // A second search replaces the condition and keeps the order; a second
        // sort replaces the order and keeps the condition.
        text.setCondition("WHERE \"A\" <> :palavra ", "2");
        text.setOrdering("ORDER BY \"B\"");
        // The first three lines are the inner query, which neither call may touch, so the
        // comparison starts at the first marker.
        QCOMPARE(text.lines().mid(3), QStringList({QueryText::WhereMarker, "WHERE \"A\" <> :palavra ",
                                                   QueryText::OrderByMarker, "ORDER BY \"B\""}));
        // Only the value of the latest condition is bound; the "1" of the first search is gone.
        QCOMPARE(text.bindings(), (QList<QPair<QString, QVariant>>{{"palavra", QVariant("2")}}));
        // Seven lines are joined by six line breaks, with none after the last.
        QCOMPARE(text.text().count('\n'), 6);

        // New lines drop the old binding too. They hold no marker, so there is no place for a
        // condition and setCondition throws.
        text.setLines({"SELECT 1"});
        QVERIFY(text.bindings().isEmpty());
        QVERIFY_THROWS_EXCEPTION(Error, text.setCondition("WHERE 1 = :palavra ", "x"));
    }

    void serverComparisons_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("UPPER raises accented letters") << "upper('caça à vista')" << QVariant("CAÇA À VISTA");
        QTest::newRow("LOWER lowers accented letters") << "lower('AÇÃO')" << QVariant("ação");
        // Null results are tested with IS NULL inside the SQL, because as text a null would look
        // like an empty string.
        QTest::newRow("UPPER of null") << "upper(NULL) IS NULL" << QVariant(1);
        QTest::newRow("LIKE tells case apart") << "'Alcatra' LIKE 'alc%'" << QVariant(0);
        QTest::newRow("LIKE matches same case") << "'Alcatra' LIKE 'Alc%'" << QVariant(1);
        QTest::newRow("LIKE with _ and %") << "'Picanha' LIKE 'P_c%a'" << QVariant(1);
        // The first "ab" is followed by "c" and text remains after it, so the match must go back
        // and let the percent sign take "abc"; then "ab" and one more character, "d", reach the
        // end.
        QTest::newRow("LIKE backtracks over %") << "'abcabd' LIKE '%ab_'" << QVariant(1);
        QTest::newRow("LIKE is exact for accents") << "'caça' LIKE 'CAÇA'" << QVariant(0);
        // The backslashes are doubled for C++ only; the SQL reads '10\%' ESCAPE '\'.
        QTest::newRow("LIKE with an escape") << "'10%' LIKE '10\\%' ESCAPE '\\'" << QVariant(1);
        QTest::newRow("escaped % is no wildcard") << "'100' LIKE '10\\%' ESCAPE '\\'" << QVariant(0);
        QTest::newRow("LIKE of null") << "(NULL LIKE 'a') IS NULL" << QVariant(1);
    }
    void serverComparisons()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, result);
        LookupDatabase db;
        const QSqlDatabase session = db.library.DBXConnection().database();
        QSqlQuery query(session);
        QVERIFY2(query.exec("SELECT " + expression), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        // Compared as text, so the integer type the driver returns for 0 or 1 does not matter.
        QCOMPARE(query.value(0).toString(), result.toString());
    }

    // Some engines, SQLite among them, can read an unknown name in double quotes as a text
    // constant. The dialogs' conditions quote their field names, so a wrong name has to fail
    // instead of quietly comparing with a constant.
    void quotedNameIsAlwaysAColumn()
    {
        LookupDatabase db;
        const QSqlDatabase session = db.library.DBXConnection().database();
        QSqlQuery query(session);
        QVERIFY(!query.exec("SELECT \"NO_SUCH_COLUMN\" FROM zovek_fin.item_teste"));
        QVERIFY(query.lastError().text().contains("NO_SUCH_COLUMN"));
    }
};

// No test here opens a window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(LookupSqlTest)
#include "LookupSqlTest.moc"
