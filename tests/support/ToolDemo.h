#pragma once

#include "FixtureDatabase.h"
#include "ToolProcess.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A demo database made by `r209 db demo` itself, for tests of the tool's
// commands: in a temporary folder, or in an empty database of its own on the
// test server. The demo's login is a role of the whole server and each
// `db demo` gives it a new password: tests that make or use a demo on the
// server take the CTest resource lock r209_demo_login.
class ToolDemo
{
public:
    // Runs `r209 db demo TARGET options...` (under the server lock on the
    // server); `made` holds the run, `target` what the tool was given.
    ToolDemo(FixtureDatabase::Backend backend, const QStringList &options);
    ~ToolDemo();
    ToolDemo(const ToolDemo &) = delete;
    ToolDemo &operator=(const ToolDemo &) = delete;

    // Runs the same `db demo` again on the same target.
    ToolRun makeAgain() const;

    // A writable connection with every schema, outside the logon; close it
    // with EmbeddedDatabase::close(name).
    QSqlDatabase admin(const QString &connectionName) const;

    ToolRun made;
    QString target;   // the folder, or the server URI with the superuser
    QString location; // as --db takes it and the settings keep it: no credentials
    QString user;     // the demo logon the tool saved
    QString password;

private:
    QStringList m_options;
    QTemporaryDir m_dir;
    QString m_serverDatabase;
};
