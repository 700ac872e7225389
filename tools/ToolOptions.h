#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The r209 tool's command-line options: "--name value" pairs, "--flag"
// switches and positional words. Unknown options are refused.
class ToolOptions
{
public:
    // `valueOptions` take a value, `flags` take none (names without "--").
    ToolOptions(const QStringList &arguments, const QSet<QString> &valueOptions, const QSet<QString> &flags = {});

    bool has(const QString &name) const { return m_values.contains(name) || m_flags.contains(name); }
    QString value(const QString &name) const { return m_values.value(name); }
    // Every value of an option given more than once, in the order given
    // (value() holds the last).
    QStringList values(const QString &name) const { return m_repeated.value(name); }
    QString required(const QString &name) const;
    bool flag(const QString &name) const { return m_flags.contains(name); }
    const QStringList &positional() const { return m_positional; }

    // Whether the logon is the one the server URI of --db carries: the URI
    // names a user, and neither --user nor --saved-logon is given.
    bool logonFromUri() const;
    // --user, or with --saved-logon the demo user the settings file keeps
    // for the database of --db, or the user of the URI's logon.
    QString user() const;
    // --password, else with --saved-logon the demo password the settings
    // file keeps for the database of --db, else for a URI's logon the URI's
    // password when it has one, else $R209_PASSWORD, else asked on the
    // terminal without echo.
    QString password() const;
    // A whole number option from `low` to `high`; `fallback` when absent.
    qint64 integer(const QString &name, qint64 fallback, qint64 low, qint64 high) const;
    // A company, manifest or order number: digits only, 0 to 2147483647;
    // `fallback` when absent. Every command reads these numbers this way.
    qint64 code(const QString &name, qint64 fallback = 0) const;
    // A date written DD/MM/AAAA with a four-digit year from 0001 on.
    QDate date(const QString &name) const;

private:
    QHash<QString, QString> m_values;
    QHash<QString, QStringList> m_repeated;
    QSet<QString> m_flags;
    QStringList m_positional;
};
