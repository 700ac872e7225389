#include "erpdb/PostgresDatabase.h"

#include "base/LibraryStderr.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresUri.h"
#include "base/SqlErrorText.h"
#include "base/Error.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>

namespace r209 {

namespace {

// A libpq connection-string value: quoted, with \ and ' escaped. QPSQL
// passes its connect options through unquoted, split at ';'.
QString quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString connectOptions(const PostgresUri &uri)
{
    QStringList options;
    bool timeoutGiven = false;
    for (const auto &option : uri.options) {
        if (option.first.contains(QLatin1Char(';')) || option.second.contains(QLatin1Char(';'))
            || option.first.contains(QLatin1Char('=')) || option.first.contains(QLatin1Char(' ')))
            throw Error(QStringLiteral("Parâmetro inválido no endereço do servidor PostgreSQL (%1).").arg(uri.describe()));
        timeoutGiven = timeoutGiven || option.first.compare(QLatin1String("connect_timeout"), Qt::CaseInsensitive) == 0;
        options.append(option.first + QLatin1Char('=') + quoted(option.second));
    }
    if (!timeoutGiven)
        options.append(QStringLiteral("connect_timeout=%1").arg(PostgresDatabase::DefaultConnectTimeout));
    if (uri.option(QStringLiteral("application_name")).isEmpty())
        options.append(QStringLiteral("application_name=r209"));
    return options.join(QLatin1Char(';'));
}

bool logonRefused(const QString &message)
{
    static const QStringList marks{
        QStringLiteral("password authentication failed"), QStringLiteral("no password supplied"),
        QStringLiteral("SCRAM"), QStringLiteral("does not exist"), QStringLiteral("not permitted to log in"),
        QStringLiteral("authentication failed"),
    };
    for (const QString &mark : marks) {
        if (message.contains(mark, Qt::CaseInsensitive))
            return !message.contains(QStringLiteral("database \""), Qt::CaseInsensitive);
    }
    return false;
}

// The server answers in English; the message names the database alone.
bool databaseMissing(const QString &message)
{
    static const QRegularExpression missing(QStringLiteral("database \".*\" does not exist"));
    return missing.match(message).hasMatch();
}

Q_LOGGING_CATEGORY(serverNotices, "r209.postgresql")

// libpq prints the server's notices and warnings (such as the one a server
// sends as it shuts down under a running statement) on stderr. They take
// Qt's way instead, to the log of the program that has one.
void forwardNotice(void *, const char *message)
{
    qCWarning(serverNotices).noquote() << QString::fromUtf8(message).trimmed();
}

} // namespace

QSqlDatabase PostgresDatabase::open(const QString &connectionName, const PostgresUri &uri, const QString &user,
                                    const QString &password)
{
    if (!QSqlDatabase::isDriverAvailable(DriverName))
        throw Error(QStringLiteral("O driver PostgreSQL do Qt (QPSQL, pacote libqt6sql6-psql) não está instalado."));
    QSqlDatabase db = QSqlDatabase::addDatabase(DriverName, connectionName);
    db.setHostName(uri.host);
    if (uri.port > 0)
        db.setPort(uri.port);
    db.setDatabaseName(uri.database);
    try {
        db.setConnectOptions(connectOptions(uri));
        const bool ownLogon = !user.isEmpty();
        bool opened = false;
        {
            // Until the connection has our notice processor, libpq prints
            // the server's notices (a session ended while the driver sets
            // it up) on stderr itself: caught here and sent to the log.
            const LibraryStderr notices;
            opened = db.open(ownLogon ? roleNameOf(user) : uri.user, ownLogon ? password : uri.password);
            if (const QString caught = notices.text(); !caught.isEmpty())
                forwardNotice(nullptr, caught.toUtf8().constData());
        }
        if (!opened) {
            const QString message = SqlErrorText::of(db.lastError());
            if (logonRefused(message))
                throw Error(QStringLiteral("Usuário ou senha inválidos; logon negado."));
            if (databaseMissing(message))
                throw Error(QStringLiteral("O banco de dados não existe no servidor PostgreSQL (%1).").arg(uri.describe()));
            throw Error(QStringLiteral("Não foi possível conectar ao servidor PostgreSQL (%1): %2")
                            .arg(uri.describe(), message.section(QLatin1Char('\n'), 0, 0).trimmed()));
        }
    } catch (...) {
        db = QSqlDatabase();
        EmbeddedDatabase::close(connectionName);
        throw;
    }
    if (auto *connection = static_cast<PGconn *>(nativeHandle(db)))
        PQsetNoticeProcessor(connection, forwardNotice, nullptr);
    return db;
}

QSqlDatabase PostgresDatabase::openSession(const QString &connectionName, const PostgresUri &uri, const QString &user,
                                           const QString &password)
{
    // An empty password would let libpq take PGPASSWORD or ~/.pgpass (libpq
    // 15 has no require_auth): refused before connecting, with the embedded
    // database's words.
    const bool ownLogon = !user.isEmpty();
    if ((ownLogon ? user : uri.user).isEmpty() || (ownLogon ? password : uri.password).isEmpty())
        throw Error(QStringLiteral("Usuário ou senha inválidos; logon negado."));
    QSqlDatabase db = open(connectionName, uri, user, password);
    // A server that let the login in without asking for the password
    // (trust, peer) checked nothing the user typed.
    auto *connection = static_cast<PGconn *>(nativeHandle(db));
    if (!connection || !PQconnectionUsedPassword(connection)) {
        db = QSqlDatabase();
        EmbeddedDatabase::close(connectionName);
        throw Error(QStringLiteral("O servidor PostgreSQL (%1) aceitou o logon sem conferir a senha; logon negado. "
                                   "Exija senha (scram-sha-256) no pg_hba.conf do servidor.").arg(uri.describe()));
    }
    return db;
}

void *PostgresDatabase::nativeHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // QPSQL registers the handle under libpq's struct name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(v.constData());
}

bool PostgresDatabase::connectionLost(const QSqlDatabase &db)
{
    auto *connection = static_cast<PGconn *>(nativeHandle(db));
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

} // namespace r209
