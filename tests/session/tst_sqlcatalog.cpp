// The statement catalog: a statement both dialects share is read from the
// common folder, a dialect's own file wins over it, the ERP's routines are
// named as each dialect calls them, and a missing statement is refused.

#include "base/Error.h"
#include "session/SqlCatalog.h"

#include <QDirIterator>
#include <QTest>

using namespace r209;

// Reads statements through SqlCatalog for both dialects and compares the text once the routine
// names are filled in. The cases go from a single name, through one shared statement read as text
// and as lines, to statements that differ by dialect and names that do not exist, and end with a
// sweep over the .sql files below the session folder. The dialect is an argument of each call, so
// no database is opened and no state is shared between the cases.
class SqlCatalogTest : public QObject
{
    Q_OBJECT

private slots:
    void routineNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("embedded");
        QTest::addColumn<QString>("server");
        // The server qualifies a routine with the schema zovek and a dot; the embedded dialect
        // joins the same two parts with an underscore.
        QTest::newRow("package routine") << QStringLiteral("pkg_zovek_get_empresa")
                                         << QStringLiteral("zovek_pkg_zovek_get_empresa")
                                         << QStringLiteral("zovek.pkg_zovek_get_empresa");
        QTest::newRow("permission") << QStringLiteral("permissao_empresa") << QStringLiteral("zovek_permissao_empresa")
                                    << QStringLiteral("zovek.permissao_empresa");
        // From here on the embedded names take no prefix, and usuario even becomes user, while the
        // server still qualifies each of them.
        QTest::newRow("user") << QStringLiteral("usuario") << QStringLiteral("user") << QStringLiteral("zovek.usuario");
        QTest::newRow("clock") << QStringLiteral("sysdate") << QStringLiteral("sysdate") << QStringLiteral("zovek.sysdate");
        QTest::newRow("number format") << QStringLiteral("to_char") << QStringLiteral("to_char") << QStringLiteral("zovek.to_char");
        QTest::newRow("number text") << QStringLiteral("to_number") << QStringLiteral("to_number")
                                     << QStringLiteral("zovek.to_number");
        QTest::newRow("dual") << QStringLiteral("dual") << QStringLiteral("dual") << QStringLiteral("zovek.dual");
    }

    void routineNames()
    {
        QFETCH(QString, name);
        // QTEST fetches the expected value from the named column by itself, so only the name is
        // fetched above.
        QTEST(SqlCatalog::routine(SqlDialect::Sqlite, name), "embedded");
        QTEST(SqlCatalog::routine(SqlDialect::PostgreSql, name), "server");
    }

    // Both rows read the same statement: its placeholders become user and dual in one dialect,
    // zovek.usuario and zovek.dual in the other.
    void commonStatementWithRoutines_data()
    {
        QTest::addColumn<SqlDialect>("dialect");
        QTest::addColumn<QString>("expected");
        QTest::newRow("embedded") << SqlDialect::Sqlite << QStringLiteral("select user() \"USER\" from dual");
        QTest::newRow("server") << SqlDialect::PostgreSql << QStringLiteral("select zovek.usuario() \"USER\" from zovek.dual");
    }

    void commonStatementWithRoutines()
    {
        QFETCH(SqlDialect, dialect);
        QTEST(SqlCatalog::text(SqlCatalog::SessionFolder, dialect, QStringLiteral("usuario_banco")), "expected");
        // Joined with line breaks again, the lines must give exactly what text() returned.
        QTEST(SqlCatalog::lines(SqlCatalog::SessionFolder, dialect, QStringLiteral("usuario_banco")).join(QLatin1Char('\n')),
              "expected");
    }

    void dialectFileWins()
    {
        // The company list sorts as each database must, so each has its own.
        const QString embedded = SqlCatalog::text(SqlCatalog::SessionFolder, SqlDialect::Sqlite, QStringLiteral("empresas_permitidas"));
        const QString server = SqlCatalog::text(SqlCatalog::SessionFolder, SqlDialect::PostgreSql, QStringLiteral("empresas_permitidas"));
        // The two checks together prove that different files were read: a text common to both
        // dialects would fail one of them.
        QVERIFY(!embedded.contains(QStringLiteral("COLLATE")));
        QVERIFY(server.contains(QStringLiteral("COLLATE \"C\"")));
        // A statement only one dialect has is absent from the other.
        QVERIFY_THROWS_EXCEPTION(Error, SqlCatalog::text(SqlCatalog::SessionFolder, SqlDialect::Sqlite, QStringLiteral("provar")));
    }

    void missingStatement()
    {
        for (const SqlDialect dialect : {SqlDialect::Sqlite, SqlDialect::PostgreSql}) {
            QVERIFY_THROWS_EXCEPTION(Error, SqlCatalog::text(SqlCatalog::SessionFolder, dialect, QStringLiteral("nao_existe")));
            // assembled() takes a list of folders; with the session folder alone it must refuse an
            // unknown name just as text() does, so that a misspelt name ends in an Error and not
            // in an empty statement.
            QVERIFY_THROWS_EXCEPTION(Error, SqlCatalog::assembled({SqlCatalog::SessionFolder}, dialect, QStringLiteral("nao_existe")));
        }
    }

    // No statement of the session keeps a routine unnamed, in either dialect.
    void everyRoutineFilledIn()
    {
        // Subfolders are walked too; a name that turns up in two folders is simply checked twice.
        QDirIterator files(SqlCatalog::SessionFolder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            // The file name without its last suffix is the form in which text() takes a statement.
            const QString name = files.nextFileInfo().completeBaseName();
            for (const SqlDialect dialect : {SqlDialect::Sqlite, SqlDialect::PostgreSql}) {
                try {
                    const QString text = SqlCatalog::text(SqlCatalog::SessionFolder, dialect, name);
                    // Two opening braces start a placeholder, so any that remain mean a routine
                    // without a name.
                    QVERIFY2(!text.contains(QStringLiteral("{{")), qPrintable(name));
                    ++read;
                } catch (const Error &) {
                    // A statement of the other dialect only.
                }
            }
        }
        // Without this the case would pass on an empty folder, having checked nothing. Each
        // dialect that can read a statement counts once, so five shared files would already make
        // ten.
        QVERIFY(read >= 10);
    }
};

QTEST_GUILESS_MAIN(SqlCatalogTest)
#include "tst_sqlcatalog.moc"
