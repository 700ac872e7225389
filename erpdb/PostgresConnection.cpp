#include "erpdb/PostgresConnection.h"

#include "base/Error.h"
#include "base/SqlErrorText.h"
#include "erpdb/PostgresConnectionText.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QRegularExpression>
#include <libpq-fe.h>

#include <vector>

namespace r209 {

namespace {

Q_LOGGING_CATEGORY(serverNotices, "r209.postgresql")

// libpq prints the server's notices and warnings (such as the one a server
// sends as it shuts down under a running statement) on stderr. They take
// Qt's way instead, to the log of the program that has one.
void forwardNotice(void *, const char *message)
{
    qCWarning(serverNotices).noquote() << QString::fromUtf8(message).trimmed();
}

// libpq's message of several lines (one or two per host tried) as one line.
QString oneLine(const char *message)
{
    return QString::fromUtf8(message).simplified();
}

bool logonRefused(const QString &message)
{
    static const QStringList marks{
        QStringLiteral("password authentication failed"), QStringLiteral("no password supplied"),
        QStringLiteral("SCRAM"), QStringLiteral("role \""), QStringLiteral("not permitted to log in"),
        QStringLiteral("authentication failed"),
    };
    for (const QString &mark : marks) {
        if (message.contains(mark, Qt::CaseInsensitive))
            return !message.contains(QStringLiteral("database \""), Qt::CaseInsensitive);
    }
    return false;
}

// What libpq says when target_session_attrs asked for a server that can
// write and found only replicas.
bool onlyReplicas(const QString &message)
{
    return message.contains(QStringLiteral("session is read-only")) || message.contains(QStringLiteral("server is in hot standby mode"));
}

QString readOnlyReplica(const QString &where)
{
    return QStringLiteral("O servidor PostgreSQL (%1) é uma réplica somente leitura (hot standby): criar, "
                          "carregar e atualizar o banco só é possível no servidor principal.").arg(where);
}

using Parameter = QPair<QByteArray, QByteArray>;

// Connects with libpq's keywords: `before` are defaults the text may
// override, the text itself is expanded as dbname, `after` override it.
// `needsPrimary`: what only a server that can write may do.
pg_conn *connectWith(const PostgresConnectionText &text, const QList<Parameter> &before, const QList<Parameter> &after,
                     bool needsPrimary)
{
    QList<Parameter> parameters = before;
    parameters.append({QByteArrayLiteral("dbname"), text.text().toUtf8()});
    parameters.append(after);
    std::vector<const char *> keywords;
    std::vector<const char *> values;
    for (const Parameter &parameter : std::as_const(parameters)) {
        keywords.push_back(parameter.first.constData());
        values.push_back(parameter.second.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // The notice processor is set once connected: libpq's blocking connect
    // takes no processor before, and stderr is the host's, not ours to
    // swap (a server sends no notice while a session starts but in rare
    // trouble, which libpq then prints there).
    pg_conn *connection = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!connection)
        throw Error(QStringLiteral("Sem memória para conectar ao servidor PostgreSQL."));
    if (PQstatus(connection) != CONNECTION_OK) {
        const QString message = oneLine(PQerrorMessage(connection));
        PQfinish(connection);
        if (logonRefused(message))
            throw Error(QStringLiteral("Usuário ou senha inválidos; logon negado."));
        if (needsPrimary && onlyReplicas(message))
            throw Error(readOnlyReplica(text.describe()));
        static const QRegularExpression missing(QStringLiteral("database \".*\" does not exist"));
        if (missing.match(message).hasMatch())
            throw Error(QStringLiteral("O banco de dados não existe no servidor PostgreSQL (%1): %2").arg(text.describe(), message));
        throw Error(QStringLiteral("Não foi possível conectar ao servidor PostgreSQL (%1): %2").arg(text.describe(), message));
    }
    PQsetNoticeProcessor(connection, forwardNotice, nullptr);
    return connection;
}

QList<Parameter> defaults()
{
    return {{QByteArrayLiteral("connect_timeout"), QByteArray::number(PostgresConnection::DefaultConnectTimeout)},
            {QByteArrayLiteral("fallback_application_name"), QByteArrayLiteral("r209")}};
}

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

Error failureOf(pg_conn *connection, const PGresult *result, const QString &what)
{
    const char *message = result ? PQresultErrorMessage(result) : nullptr;
    if (!message || !*message)
        message = PQerrorMessage(connection);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString text = SqlErrorText::of(QString::fromUtf8(message).trimmed(), QString::fromLatin1(state));
    return Error(what.isEmpty() ? text : QStringLiteral("%1: %2").arg(what, text), QString::fromLatin1(state));
}

} // namespace

PostgresConnection::PostgresConnection(pg_conn *connection)
    : m_connection(connection)
{
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(m_connection);
}

std::unique_ptr<PostgresConnection> PostgresConnection::openSession(const PostgresConnectionText &text, const QString &user,
                                                                    const QString &password)
{
    // An empty password would let libpq take PGPASSWORD or ~/.pgpass (libpq
    // 15 has no require_auth): refused before connecting, with the embedded
    // database's words.
    const bool ownLogon = !user.isEmpty();
    if ((ownLogon ? user : text.user()).isEmpty() || (ownLogon ? password : text.password()).isEmpty())
        throw Error(QStringLiteral("Usuário ou senha inválidos; logon negado."));
    QList<Parameter> logon;
    if (ownLogon)
        logon = {{QByteArrayLiteral("user"), roleNameOf(user).toUtf8()}, {QByteArrayLiteral("password"), password.toUtf8()}};
    std::unique_ptr<PostgresConnection> connection(new PostgresConnection(connectWith(text, defaults(), logon, false)));
    // A server that let the login in without asking for the password
    // (trust, peer) checked nothing the user typed.
    if (!PQconnectionUsedPassword(connection->m_connection))
        throw Error(QStringLiteral("O servidor PostgreSQL (%1) aceitou o logon sem conferir a senha; logon negado. "
                                   "Exija senha (scram-sha-256) no pg_hba.conf do servidor.").arg(connection->reached()));
    return connection;
}

std::unique_ptr<PostgresConnection> PostgresConnection::openAdmin(const PostgresConnectionText &text)
{
    QList<Parameter> before = defaults();
    before.append({QByteArrayLiteral("target_session_attrs"), QByteArrayLiteral("read-write")});
    std::unique_ptr<PostgresConnection> connection(new PostgresConnection(connectWith(text, before, {}, true)));
    // A text that allowed any server may have reached a replica.
    if (connection->value(QStringLiteral("SELECT pg_is_in_recovery()")) == QLatin1String("t"))
        throw Error(readOnlyReplica(connection->reached()));
    return connection;
}

QString PostgresConnection::reached() const
{
    return QStringLiteral("host %1, porta %2, banco %3")
        .arg(QString::fromUtf8(PQhost(m_connection)), QString::fromUtf8(PQport(m_connection)),
             QString::fromUtf8(PQdb(m_connection)));
}

bool PostgresConnection::lost() const
{
    return PQstatus(m_connection) == CONNECTION_BAD;
}

QString PostgresConnection::lastError() const
{
    return oneLine(PQerrorMessage(m_connection));
}

void PostgresConnection::execute(const QString &sql, const QString &what) const
{
    const Result result(PQexec(m_connection, sql.toUtf8().constData()));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw failureOf(m_connection, result.get(), what);
}

QList<QStringList> PostgresConnection::rows(const QString &sql, const QStringList &values) const
{
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    texts.reserve(std::size_t(values.size()));
    for (const QString &value : values) {
        texts.push_back(value.toUtf8());
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    // Without values, the simple protocol: the text may hold several
    // statements, and the rows are the last one's.
    const QByteArray text = sql.toUtf8();
    const Result result(values.isEmpty() ? PQexec(m_connection, text.constData())
                                         : PQexecParams(m_connection, text.constData(), int(values.size()), nullptr,
                                                        pointers.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw failureOf(m_connection, result.get(), QString());
    QList<QStringList> rows;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        QStringList cells;
        for (int column = 0; column < PQnfields(result.get()); ++column)
            cells.append(QString::fromUtf8(PQgetvalue(result.get(), row, column)));
        rows.append(cells);
    }
    return rows;
}

QString PostgresConnection::value(const QString &sql, const QStringList &values) const
{
    const QList<QStringList> found = rows(sql, values);
    return found.isEmpty() || found.constFirst().isEmpty() ? QString() : found.constFirst().constFirst();
}

void PostgresConnection::copyIn(const QString &target, const std::function<bool(QByteArray &)> &nextRow) const
{
    const QByteArray copy = QStringLiteral("COPY %1 FROM STDIN").arg(target).toUtf8();
    const Result started(PQexec(m_connection, copy.constData()));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw failureOf(m_connection, started.get(), QStringLiteral("COPY %1").arg(target));
    QByteArray buffer;
    bool ok = true;
    while (ok && nextRow(buffer)) {
        if (buffer.size() > (1 << 20)) {
            ok = PQputCopyData(m_connection, buffer.constData(), int(buffer.size())) == 1;
            buffer.clear();
        }
    }
    if (ok && !buffer.isEmpty())
        ok = PQputCopyData(m_connection, buffer.constData(), int(buffer.size())) == 1;
    PQputCopyEnd(m_connection, ok ? nullptr : "r209: falha ao enviar os dados");
    QString failure;
    while (PGresult *end = PQgetResult(m_connection)) {
        const Result owned(end);
        if (PQresultStatus(end) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = failureOf(m_connection, end, QStringLiteral("COPY %1").arg(target)).message();
    }
    if (!ok || !failure.isEmpty())
        throw Error(failure.isEmpty() ? QStringLiteral("COPY %1: %2").arg(target, lastError()) : failure);
}

} // namespace r209
