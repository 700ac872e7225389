// Installing needs a server that can write: db create, demo and upgrade ask
// libpq for one, so a host list that names the standby first installs on
// the primary (and says which host and port it reached), and a standby named
// alone is refused in Portuguese as a read-only replica.

#include "FixtureDatabase.h"
#include "ToolProcess.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString portOf(FixtureDatabase::Route route)
{
    return QUrlQuery(QUrl(FixtureDatabase::routed(FixtureDatabase::serverUri(), route))).queryItemValue(QStringLiteral("port"));
}

// The superuser's URI of `database` on the hosts `routes`, in that order,
// with `attrs` as target_session_attrs when given.
QString onHosts(const QString &database, const QList<FixtureDatabase::Route> &routes, const QString &attrs = QString())
{
    QUrl url(FixtureDatabase::serverUriFor(database, true));
    QUrlQuery query(url);
    const QString folder = query.queryItemValue(QStringLiteral("host"));
    QStringList hosts;
    QStringList ports;
    for (const FixtureDatabase::Route route : routes) {
        hosts.append(folder);
        ports.append(portOf(route));
    }
    query.removeAllQueryItems(QStringLiteral("host"));
    query.removeAllQueryItems(QStringLiteral("port"));
    query.addQueryItem(QStringLiteral("host"), hosts.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("port"), ports.join(QLatin1Char(',')));
    if (!attrs.isEmpty())
        query.addQueryItem(QStringLiteral("target_session_attrs"), attrs);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

class InstallTargetTest : public QObject
{
    Q_OBJECT

private slots:
    void aHostListInstallsOnThePrimary()
    {
        const QString database = QStringLiteral("r209_na_lista");
        FixtureDatabase::emptyServerDatabase(database);
        FixtureDatabase::waitForStandby();
        ToolRun run;
        FixtureDatabase::withServerLock([&] {
            run = runTool({QStringLiteral("db"), QStringLiteral("create"),
                           onHosts(database, {FixtureDatabase::Route::Standby, FixtureDatabase::Route::Primary}),
                           QStringLiteral("--user"), QStringLiteral("LISTA"), QStringLiteral("--password"), QStringLiteral("senha-lista-1")});
        });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains(QStringLiteral("porta %1, banco %2").arg(portOf(FixtureDatabase::Route::Primary), database).toUtf8()),
                 run.out.constData());
    }

    void aStandbyAloneIsRefused_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("attrs");
        const QStringList create{QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("@DB@"), QStringLiteral("--user"),
                                 QStringLiteral("REPLICA"), QStringLiteral("--password"), QStringLiteral("senha-replica-1")};
        const QStringList demo{QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("@DB@"), QStringLiteral("--orders"),
                               QStringLiteral("5")};
        const QStringList upgrade{QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("@DB@")};
        QTest::newRow("create, libpq's choice") << create << QString();
        QTest::newRow("create, any server") << create << QStringLiteral("any");
        QTest::newRow("demo, any server") << demo << QStringLiteral("any");
        QTest::newRow("upgrade, the standby asked for") << upgrade << QStringLiteral("standby");
    }
    void aStandbyAloneIsRefused()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, attrs);
        const QString database = QStringLiteral("r209_so_replica");
        FixtureDatabase::emptyServerDatabase(database);
        FixtureDatabase::waitForStandby();
        command.replaceInStrings(QStringLiteral("@DB@"), onHosts(database, {FixtureDatabase::Route::Standby}, attrs));
        const ToolRun run = runTool(command);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errText().contains(QStringLiteral("réplica somente leitura")), run.err.constData());
        QCOMPARE(run.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(InstallTargetTest)
#include "tst_installtarget.moc"
