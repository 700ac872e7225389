/*
 * Opens one session on either backend with nothing but a user's password, then runs test SQL
 * through it. A server session lives in m_server; otherwise m_embedded holds a Qt connection
 * registered under m_name, and value() chooses by whether m_server is set. count() and prove()
 * both go through value(), so its null-on-failure result reaches them too.
 */
#include "LoginSession.h"

#include "FixtureDatabase.h"
#include "base/Error.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresConnectionText.h"
#include "erpdb/RoleProof.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
int sessionCounter = 0;
} // namespace

LoginSession::LoginSession(const FixtureDatabase &db, const QString &user, const QString &password)
    : m_name(QStringLiteral("login-%1").arg(++sessionCounter))
{
    if (db.isServer())
        m_server = r209::PostgresConnection::openSession(r209::PostgresConnectionText::parse(db.location()), user, password);
    else
        m_embedded = r209::EmbeddedDatabase::openSession(m_name, db.location(), user, password);
}

LoginSession::LoginSession(const QString &serverText, const QString &user, const QString &password)
    : m_name(QStringLiteral("login-%1").arg(++sessionCounter))
    , m_server(r209::PostgresConnection::openSession(r209::PostgresConnectionText::parse(serverText), user, password))
{
}

LoginSession::~LoginSession()
{
    // Qt counts a connection as in use while a QSqlDatabase copy of it exists, so the member is
    // emptied before the name is closed.
    m_embedded = QSqlDatabase();
    r209::EmbeddedDatabase::close(m_name);
}

QString LoginSession::value(const QString &sql)
{
    if (m_server) {
        try {
            const QList<QStringList> rows = m_server->rows(sql);
            // No row gives an empty but non-null string, since null is kept for failure.
            return rows.isEmpty() || rows.constFirst().isEmpty() ? QStringLiteral("") : rows.constFirst().constFirst();
        } catch (const r209::Error &failure) {
            error = failure.message();
            return {};
        }
    }
    QSqlQuery q(m_embedded);
    if (!q.exec(sql)) {
        error = q.lastError().databaseText();
        return {};
    }
    return q.next() ? q.value(0).toString() : QStringLiteral("");
}

int LoginSession::count(const QString &table, const QString &where)
{
    const QString n = value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where));
    // Only a failed statement gives null and so -1; a count of "0" stays 0.
    return n.isNull() ? -1 : n.toInt();
}

bool LoginSession::prove(const QString &secret)
{
    const QByteArray challenge = QByteArray::fromHex(value(QStringLiteral("SELECT zovek.desafio()")).toLatin1());
    const QString answer = QString::fromLatin1(r209::RoleProof::answer(secret, challenge).toHex());
    // A failed statement yields null, which differs from "t", so it counts as not proven.
    return value(QStringLiteral("SELECT zovek.provar(decode('%1', 'hex'))").arg(answer)) == QLatin1String("t");
}
