// The logon a server URI carries, taken by every command that logs on when
// neither --user nor --saved-logon is given, `open` included.

#include "DemoFixture.h"
#include "ToolProcess.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Each row puts the user name in the URI and gives the password either there or by --password,
// never both, so a successful run shows which source was used.
class UriLogonTest : public QObject
{
    Q_OBJECT

private slots:
    void logonFromTheUri_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("passwordInUri");
        // Four commands, each with both password sources, make eight rows.
        for (const QString &command : {QStringLiteral("rows"), QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("open")}) {
            QTest::addRow("%s, --password", qPrintable(command)) << command << false;
            QTest::addRow("%s, password in the URI", qPrintable(command)) << command << true;
        }
    }
    void logonFromTheUri()
    {
        QFETCH(QString, command);
        QFETCH(bool, passwordInUri);
        // The location is parsed as a URL below, which is why the server backend is asked for.
        const DemoFixture &demo = DemoFixture::get(FixtureDatabase::Backend::Server);
        QUrl uri(demo.location);
        uri.setUserName(demo.user.toLower());
        if (passwordInUri)
            uri.setPassword(DemoFixture::Password);
        // Full encoding keeps characters with a meaning in URLs, such as @ or a slash, from
        // breaking the URI apart.
        QStringList arguments{command, QStringLiteral("--db"), uri.toString(QUrl::FullyEncoded)};
        if (!passwordInUri)
            arguments << QStringLiteral("--password") << DemoFixture::Password;
        QTemporaryDir dir;
        if (command == QLatin1String("open")) {
            arguments << QStringLiteral("--company") << QStringLiteral("1") << QStringLiteral("--modeless");
        } else {
            arguments << QStringLiteral("--company") << QStringLiteral("1") << QStringLiteral("--from")
                      << QStringLiteral("01/01/2000") << QStringLiteral("--to") << QStringLiteral("31/12/2099");
            // The rows command prints to its output and takes no file. For the others the command
            // name doubles as the extension, so xlsx writes r209.xlsx.
            if (command != QLatin1String("rows"))
                arguments << QStringLiteral("--out") << dir.filePath(QStringLiteral("r209.") + command);
        }
        const ToolRun run = runTool(arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
        QCOMPARE(run.errText(), QString());
        if (command == QLatin1String("open")) {
            // The lower-case name must come back as it stood in the URI.
            QVERIFY2(run.outText().contains(QStringLiteral(" como %1.").arg(demo.user.toLower())), qPrintable(run.outText()));
            // The URI's password is never shown.
            QVERIFY2(!run.outText().contains(DemoFixture::Password), qPrintable(run.outText()));
        }
    }
};

// No window is opened in this process, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(UriLogonTest)
#include "tst_urilogon.moc"
