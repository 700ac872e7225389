#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace r209 {
class TGlobal_Library;
}

// A fresh embedded database in a temporary folder for one test: one user,
// a cheap password hash, and a writable connection for the test's own rows.
class FixtureDatabase
{
public:
    static inline const QString User = QStringLiteral("TESTE");
    static inline const QString Password = QStringLiteral("senha-de-teste");

    FixtureDatabase();
    ~FixtureDatabase();

    QString folder() const { return m_dir.path() + QStringLiteral("/db"); }
    QSqlDatabase admin();

    // Runs one statement with positional values; throws r209::Error on failure.
    void exec(const QString &sql, const QVariantList &values = {});
    void setClockOffset(qint64 seconds);
    void allowCompany(int code, const QString &user = User);

    // Points the data module's main connection at this database as the test
    // user (it connects when first used), with a DEFAULT COMPANY when given.
    void logOn(r209::TGlobal_Library &library, const QString &defaultCompany = QString()) const;

    // A connection text as a host writes it (CR LF lines).
    QByteArray connectionText(const QString &defaultCompany = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
};
