// The named placeholders of a statement for the server: which ":NAME" the
// lexer takes for a placeholder and numbers, and which text it leaves as it
// is (quoted strings and identifiers, comments, dollar quoting, casts).

#include "dataset/PostgresPlaceholderLexer.h"

#include <QTest>

using namespace r209;

// Feeds single SQL statements to PostgresPlaceholderLexer::numbered() and compares both halves of
// what comes back: the rewritten text and the list of names. Each data row gives a statement, the
// text expected with $1, $2 and so on, and the names in the order of their numbers, so that
// names[0] belongs to $1. The rows share no state. Most of them put a placeholder after the tricky
// text, which shows that the lexer found where that text ends.
class TestPostgresPlaceholders : public QObject
{
    Q_OBJECT

private slots:
    void numbered_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QStringList>("names");
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        QTest::newRow("two names") << s("SELECT :A, :B") << s("SELECT $1, $2") << QStringList{s(":A"), s(":B")};
        // :R takes $1 at its first use and again at its second, so the list holds it once and :E
        // becomes $2, not $3.
        QTest::newRow("a name twice is one parameter")
            << s("WHERE (:R = 0 OR r = :R) AND e = :E") << s("WHERE ($1 = 0 OR r = $1) AND e = $2")
            << QStringList{s(":R"), s(":E")};
        QTest::newRow("names end at a non-name character")
            << s("x=:A_1+:b2,:C)") << s("x=$1+$2,$3)") << QStringList{s(":A_1"), s(":b2"), s(":C")};
        QTest::newRow("a cast is no placeholder") << s("SELECT :A::text, x::int") << s("SELECT $1::text, x::int")
                                                  << QStringList{s(":A")};
        // The colon in a[1:2] has a digit after it and the last one a space; neither starts a
        // name.
        QTest::newRow("a colon before no name stays") << s("SELECT a[1:2], ':' || :A, : B")
                                                      << s("SELECT a[1:2], ':' || $1, : B") << QStringList{s(":A")};
        QTest::newRow("quoted string") << s("SELECT ':A', 'it''s :B', :C") << s("SELECT ':A', 'it''s :B', $1")
                                       << QStringList{s(":C")};
        // In SQL this reads E'\' :A', where the backslash escapes the quote and the string runs on
        // past :A.
        QTest::newRow("E string with a backslash quote")
            << s("SELECT E'\\' :A', :B") << s("SELECT E'\\' :A', $1") << QStringList{s(":B")};
        // Without the E the backslash is plain text, so the next quote closes the string and :B
        // counts.
        QTest::newRow("a backslash in a plain string ends nothing")
            << s("SELECT 'a\\', :B") << s("SELECT 'a\\', $1") << QStringList{s(":B")};
        QTest::newRow("quoted identifier") << s("SELECT 1 AS \"x:A\"\"y:B\", :C") << s("SELECT 1 AS \"x:A\"\"y:B\", $1")
                                           << QStringList{s(":C")};
        QTest::newRow("line comment") << s("SELECT 1 -- it's :A\n, :B") << s("SELECT 1 -- it's :A\n, $1")
                                      << QStringList{s(":B")};
        QTest::newRow("nested block comment") << s("SELECT /* :A /* ':B */ :C */ :D") << s("SELECT /* :A /* ':B */ :C */ $1")
                                              << QStringList{s(":D")};
        // $f$ ends only at the same tag; the $$ within it is text.
        QTest::newRow("dollar quoting") << s("SELECT $$ :A ' $$, $f$ :B $$ $f$, :C") << s("SELECT $$ :A ' $$, $f$ :B $$ $f$, $1")
                                        << QStringList{s(":C")};
        QTest::newRow("unterminated string") << s("SELECT :A, ':B") << s("SELECT $1, ':B") << QStringList{s(":A")};
        QTest::newRow("non-ASCII text and name") << s("SELECT 'ação' || :AÇÃO") << s("SELECT 'ação' || $1")
                                                 << QStringList{s(":AÇÃO")};
        // Here E is the last letter of abE, so the string follows the plain rule and closes right
        // after the backslash.
        QTest::newRow("an E ending a word starts no escape string")
            << s("SELECT abE'\\', :A") << s("SELECT abE'\\', $1") << QStringList{s(":A")};
        // Were $b$ taken for an opening tag, :A would vanish into an unterminated quote.
        QTest::newRow("a dollar inside a name quotes nothing") << s("SELECT a$b$ :A") << s("SELECT a$b$ $1")
                                                               << QStringList{s(":A")};
        QTest::newRow("a minus is no comment") << s("SELECT 1 - :A") << s("SELECT 1 - $1") << QStringList{s(":A")};
        QTest::newRow("a line comment up to the end") << s("SELECT :A -- :B") << s("SELECT $1 -- :B")
                                                      << QStringList{s(":A")};
        QTest::newRow("unterminated block comment") << s("SELECT :A /* :B") << s("SELECT $1 /* :B")
                                                    << QStringList{s(":A")};
        QTest::newRow("names differing in case are two") << s("SELECT :a, :A, :a") << s("SELECT $1, $2, $1")
                                                         << QStringList{s(":a"), s(":A")};
    }
    void numbered()
    {
        QFETCH(QString, statement);
        QFETCH(QString, numbered);
        QFETCH(QStringList, names);
        const PostgresPlaceholderLexer::NumberedStatement result = PostgresPlaceholderLexer::numbered(statement);
        QCOMPARE(result.text, numbered);
        QCOMPARE(result.names, names);
    }
};

QTEST_APPLESS_MAIN(TestPostgresPlaceholders)
#include "tst_postgresplaceholders.moc"
