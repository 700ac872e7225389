#include "FixtureDatabase.h"

#include "session/ConnectionParams.h"
#include "session/EmbeddedDatabase.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
constexpr int CheapHashIterations = 1000;
int fixtureCounter = 0;
} // namespace

FixtureDatabase::FixtureDatabase()
    : m_connectionName(QStringLiteral("fixture-%1").arg(++fixtureCounter))
{
    r209::EmbeddedDatabase::create(folder(), User, Password, CheapHashIterations);
}

FixtureDatabase::~FixtureDatabase()
{
    r209::EmbeddedDatabase::close(m_connectionName);
}

QSqlDatabase FixtureDatabase::admin()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid() && db.isOpen())
        return db;
    return r209::EmbeddedDatabase::openAdmin(m_connectionName, folder());
}

void FixtureDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(admin());
    if (!q.prepare(sql))
        throw r209::Error(q.lastError().text() + QStringLiteral(" in ") + sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw r209::Error(q.lastError().text() + QStringLiteral(" in ") + sql);
}

void FixtureDatabase::setClockOffset(qint64 seconds)
{
    exec(QStringLiteral("UPDATE zovek.relogio SET deslocamento_segundos = ?"), {seconds});
}

void FixtureDatabase::allowCompany(int code, const QString &user)
{
    exec(QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES (?, ?)"), {user, code});
}

void FixtureDatabase::logOn(r209::TGlobal_Library &library, const QString &defaultCompany) const
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, folder());
    connection.setParam(r209::ConnectionParams::UserName, User);
    connection.setParam(r209::ConnectionParams::Password, Password);
    if (!defaultCompany.isNull())
        connection.setParam(r209::ConnectionParams::DefaultCompany, defaultCompany);
}

QByteArray FixtureDatabase::connectionText(const QString &defaultCompany) const
{
    QByteArray text = "SERVER NAME=" + folder().toUtf8() + "\r\nUSER NAME=" + User.toUtf8() + "\r\nPASSWORD="
        + Password.toUtf8() + "\r\n";
    if (!defaultCompany.isNull())
        text += "DEFAULT COMPANY=" + defaultCompany.toUtf8() + "\r\n";
    return text;
}
