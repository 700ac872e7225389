// The SQL the search dialogs build: the comparison of each operator, the
// marker lines of the query text, and the server behaviour of UPPER, LOWER
// and LIKE on the embedded database and on the server.

#include "LookupTestSupport.h"
#include "searchtext/QueryText.h"
#include "searchtext/WordSearch.h"
#include "base/Error.h"
#include "ErrorMessage.h"
#include "session/SessionTransaction.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace r209;

// Checks the SQL of a search at two levels. The first cases compare text and bound values from
// WordSearch and QueryText without opening a database; the later ones send expressions through
// SessionTransaction::read to a LookupDatabase and so show how the SQL behaves once it runs.
// QtTest feeds a case from the function of the same name ending in _data, one run per row, and
// repeats the whole set for each backend row. The cases share nothing but the chosen backend.
class LookupSqlTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    // QtTest calls this before each data row, so the backend is settled before the case body
    // builds its LookupDatabase.
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    // The wildcards belong to the bound value, not to the SQL text: "Contendo" with boi gives the
    // text "LIKE :palavra " and the value %boi%. The blank that ends the text is part of what is
    // compared.
    void predicado_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("Contendo") << u"Contendo"_s << u"boi"_s << u"LIKE :palavra "_s << QVariant(u"%boi%"_s);
        QTest::newRow("Iniciado") << u"Iniciado"_s << u"boi"_s << u"LIKE :palavra "_s << QVariant(u"boi%"_s);
        QTest::newRow("Finalizado") << u"Finalizado"_s << u"boi"_s << u"LIKE :palavra "_s << QVariant(u"%boi"_s);
        QTest::newRow("=") << u"="_s << u"boi"_s << u"= :palavra "_s << QVariant(u"boi"_s);
        QTest::newRow("<>") << u"<>"_s << u"boi"_s << u"<> :palavra "_s << QVariant(u"boi"_s);
        QTest::newRow(">= keeps the operator text") << u">="_s << u"7"_s << u">= :palavra "_s << QVariant(u"7"_s);
        QTest::newRow("blanks and control characters trimmed")
            << u"="_s << u" \t boi \n"_s << u"= :palavra "_s << QVariant(u"boi"_s);
        QTest::newRow("inner blanks kept") << u"Contendo"_s << u"boi gordo"_s << u"LIKE :palavra "_s << QVariant(u"%boi gordo%"_s);
        QTest::newRow("a quote stays a character") << u"="_s << u"d'água"_s << u"= :palavra "_s << QVariant(u"d'água"_s);
        // The word is not escaped: a_b% keeps its own wildcards and gets one more % from
        // "Iniciado", which makes a_b%%.
        QTest::newRow("pattern characters keep their meaning")
            << u"Iniciado"_s << u"a_b%"_s << u"LIKE :palavra "_s << QVariant(u"a_b%%"_s);
        QTest::newRow("empty word: every value") << u"Iniciado"_s << u""_s << u"LIKE :palavra "_s << QVariant(u"%"_s);
        // Two blanks trim to nothing, and "=" then binds null, which no row equals. "Iniciado" in
        // the row above still adds its %, and a lone % matches any text that is not null.
        QTest::newRow("empty word compares as null") << u"="_s << u"  "_s << u"= :palavra "_s << QVariant();
    }
    void predicado()
    {
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const SqlComparison comparison = WordSearch::Predicado(operador, valor);
        QCOMPARE(comparison.text, text);
        // Nullness is compared on its own because a null variant and an empty text both give ""
        // from toString(); the next check alone could not tell them apart.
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
        // The word is folded before it is bound, letter by letter within a to z: caça becomes
        // CAçA, the ç staying as typed. The field is folded by the database instead, through
        // Upper().
        QTest::newRow("capitals: only a to z raised")
            << int(CaseOption::Maiusculas) << u"NOME"_s << u"caça"_s << u"WHERE Upper(\"NOME\") LIKE :palavra "_s << u"%CAçA%"_s;
        QTest::newRow("small letters: only A to Z lowered")
            << int(CaseOption::Minusculas) << u"NOME"_s << u"CAÇA"_s << u"WHERE Lower(\"NOME\") LIKE :palavra "_s << u"%caÇa%"_s;
        QTest::newRow("identical") << int(CaseOption::Identico) << u"NOME"_s << u"Caça"_s << u"WHERE \"NOME\" LIKE :palavra "_s
                                   << u"%Caça%"_s;
        QTest::newRow("a quote in a field name is doubled")
            << int(CaseOption::Identico) << u"A\"B"_s << u"x"_s << u"WHERE \"A\"\"B\" LIKE :palavra "_s << u"%x%"_s;
    }
    void condition()
    {
        QFETCH(int, option);
        QFETCH(QString, field);
        QFETCH(QString, word);
        QFETCH(QString, line);
        QFETCH(QString, value);
        const SqlComparison c = WordSearch::condition(field, CaseOption(option), QStringLiteral("Contendo"), word);
        QCOMPARE(c.text, line);
        QCOMPARE(c.value.toString(), value);
    }

    // Follows one QueryText through its life: lines without a condition, a condition and an order
    // put in, both replaced, then new lines that hold no marker.
    void queryTextMarkers()
    {
        QueryText text;
        text.setLines({u"SELECT * FROM ("_s, u"SELECT 1 AS A"_s, u")"_s, QueryText::WhereMarker, QueryText::OrderByMarker});
        QVERIFY(text.bindings().isEmpty());

        text.setCondition(u"WHERE \"A\" = :palavra "_s, u"1"_s);
        text.setOrdering(u"ORDER BY \"A\""_s);
        QCOMPARE(text.lines(), QStringList({u"SELECT * FROM ("_s, u"SELECT 1 AS A"_s, u")"_s, QueryText::WhereMarker,
                                            u"WHERE \"A\" = :palavra "_s, QueryText::OrderByMarker, u"ORDER BY \"A\""_s}));
        // A second search replaces the condition and keeps the order; a second
        // sort replaces the order and keeps the condition.
        text.setCondition(u"WHERE \"A\" <> :palavra "_s, u"2"_s);
        text.setOrdering(u"ORDER BY \"B\""_s);
        // mid(3) skips the three statement lines. Each marker stays in place and is followed by
        // the newest text alone, so repeated searches do not pile up conditions.
        QCOMPARE(text.lines().mid(3), QStringList({QueryText::WhereMarker, u"WHERE \"A\" <> :palavra "_s,
                                                   QueryText::OrderByMarker, u"ORDER BY \"B\""_s}));
        QCOMPARE(text.bindings(), (QList<QPair<QString, QVariant>>{{u"palavra"_s, QVariant(u"2"_s)}}));
        // Seven lines joined by six line breaks, with none after the last.
        QCOMPARE(text.text().count(QLatin1Char('\n')), 6);

        // New lines drop the old binding too; a value left behind would have no :palavra to go
        // with. Without a WHERE marker there is no place for a condition, and setCondition throws.
        text.setLines({u"SELECT 1"_s});
        QVERIFY(text.bindings().isEmpty());
        QVERIFY_THROWS_EXCEPTION(Error, text.setCondition(u"WHERE 1 = :palavra "_s, u"x"_s));
    }

    void serverComparisons_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("UPPER raises accented letters") << u"upper('caça à vista')"_s << QVariant(u"CAÇA À VISTA"_s);
        QTest::newRow("LOWER lowers accented letters") << u"lower('AÇÃO')"_s << QVariant(u"ação"_s);
        // Asked through IS NULL, because a null result read as text would look like an empty one.
        QTest::newRow("UPPER of null") << u"upper(NULL) IS NULL"_s << QVariant(1);
        QTest::newRow("LIKE tells case apart") << u"'Alcatra' LIKE 'alc%'"_s << QVariant(0);
        QTest::newRow("LIKE matches same case") << u"'Alcatra' LIKE 'Alc%'"_s << QVariant(1);
        QTest::newRow("LIKE with _ and %") << u"'Picanha' LIKE 'P_c%a'"_s << QVariant(1);
        // The first "ab" is a false start: _ takes the c and "abd" is left over. The match needs %
        // to take "abc", then "ab", then _ for the d.
        QTest::newRow("LIKE backtracks over %") << u"'abcabd' LIKE '%ab_'"_s << QVariant(1);
        QTest::newRow("LIKE is exact for accents") << u"'caça' LIKE 'CAÇA'"_s << QVariant(0);
        QTest::newRow("LIKE with an escape") << u"'10%' LIKE '10\\%' ESCAPE '\\'"_s << QVariant(1);
        // With % as a wildcard, 100 would match and give 1. The doubled backslashes are C++
        // spelling; the database receives single ones.
        QTest::newRow("escaped % is no wildcard") << u"'100' LIKE '10\\%' ESCAPE '\\'"_s << QVariant(0);
        QTest::newRow("LIKE of null") << u"(NULL LIKE 'a') IS NULL"_s << QVariant(1);
    }
    void serverComparisons()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, result);
        LookupDatabase db;
        const MemoryDataSet rows = SessionTransaction::read(db.library.DBXConnection(), u"SELECT "_s + expression);
        QCOMPARE(rows.rowCount(), 1);
        // The server answers a comparison with a truth value, the embedded
        // database with 1 or 0.
        const QVariant value = rows.value(0, 0);
        // A Bool variant turns into "true" or "false" as text, so it goes through toInt() first to
        // become "1" or "0". Comparing as text lets one result column hold both words and numbers.
        const QString text = value.metaType().id() == QMetaType::Bool ? QString::number(value.toInt()) : value.toString();
        QCOMPARE(text, result.toString());
    }

    // Some databases read an unknown name in double quotes as a text literal and return it for
    // each row. The search quotes its field names, so a mistyped one has to fail, with the name in
    // the message.
    void quotedNameIsAlwaysAColumn()
    {
        LookupDatabase db;
        const QString error =
            errorOf([&] { SessionTransaction::read(db.library.DBXConnection(), u"SELECT \"NO_SUCH_COLUMN\" FROM zovek_fin.item_teste"_s); });
        QVERIFY2(error.contains(u"NO_SUCH_COLUMN"_s), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(LookupSqlTest)
#include "tst_lookupsql.moc"
