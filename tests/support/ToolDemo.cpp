/*
 * Makes a demo database by running the tool, on the test server or in a temporary folder, and then
 * reads back the logon from the settings. An empty m_serverDatabase marks the folder case, and the
 * later methods choose their path by it.
 */
#include "ToolDemo.h"

#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnectionText.h"
#include "session/LibrarySettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
int demoCounter = 0;
} // namespace

ToolDemo::ToolDemo(FixtureDatabase::Backend backend, const QStringList &options)
    : m_options(options)
{
    if (backend == FixtureDatabase::Backend::Server) {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // apart the demos of one program.
        m_serverDatabase = QStringLiteral("r209_ferramenta_%1_%2").arg(QCoreApplication::applicationPid()).arg(++demoCounter);
        target = FixtureDatabase::emptyServerDatabase(m_serverDatabase);
        location = r209::PostgresConnectionText::parse(target).withoutCredentials();
    } else {
        target = m_dir.filePath(QStringLiteral("demo"));
        location = QFileInfo(target).absoluteFilePath();
    }
    // Needs the target set above, and must come before the settings are read, since the run saves
    // the logon there.
    made = makeAgain();
    user = r209::LibrarySettings::value(r209::LibrarySettings::DemoUserKey);
    password = r209::LibrarySettings::value(r209::LibrarySettings::DemoPasswordKey);
}

ToolDemo::~ToolDemo()
{
    if (m_serverDatabase.isEmpty())
        return;
    try {
        // FORCE ends sessions still connected, which would otherwise make the drop fail. An
        // exception leaving a destructor would end the program.
        FixtureDatabase::execOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
    } catch (...) {
        // The throwaway cluster goes with the run.
    }
}

ToolRun ToolDemo::makeAgain() const
{
    const QStringList arguments = QStringList{QStringLiteral("db"), QStringLiteral("demo"), target} + m_options;
    if (m_serverDatabase.isEmpty())
        return runTool(arguments);
    ToolRun run;
    FixtureDatabase::withServerLock([&] { run = runTool(arguments); });
    return run;
}

QSqlDatabase ToolDemo::admin(const QString &connectionName) const
{
    if (m_serverDatabase.isEmpty())
        return r209::EmbeddedDatabase::openAdmin(connectionName, target);
    return FixtureDatabase::openServer(connectionName, target);
}
