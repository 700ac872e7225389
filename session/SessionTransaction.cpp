#include "session/SessionTransaction.h"

#include "base/Error.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/RoleProof.h"
#include "session/DatabaseConnection.h"
#include "session/LibrarySettings.h"
#include "session/SqlCatalog.h"
#include "session/SqlLiterals.h"

namespace r209 {

namespace {

// The form of the server's objects this client speaks to (zovek.instalacao's
// versao): the role step that writes nothing.
const QString ServerVersion = QStringLiteral("2");

Error olderInstall()
{
    return Error(QStringLiteral("O banco de dados do servidor foi instalado por uma versão anterior; "
                                "atualize-o com r209 db upgrade."));
}

// A table, column or routine of the transaction's start that the server
// lacks: the database was installed by an earlier version.
bool missingObject(const Error &error)
{
    static const QStringList undefined{QStringLiteral("42P01"), QStringLiteral("42703"), QStringLiteral("42883")};
    return undefined.contains(error.sqlState());
}

} // namespace

void SessionTransaction::run(DatabaseConnection &connection, Snapshot snapshot, const std::function<void()> &work)
{
    if (connection.m_inTransaction) {
        work();
        return;
    }
    for (bool retried = false;; retried = true) {
        try {
            begin(connection, snapshot);
            try {
                work();
            } catch (...) {
                end(connection, snapshot, false);
                throw;
            }
            end(connection, snapshot, true);
            return;
        } catch (const Error &) {
            if (!retried && connection.closeIfLost())
                continue;
            throw;
        }
    }
}

MemoryDataSet SessionTransaction::read(DatabaseConnection &connection, const QString &text,
                                       const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes)
{
    MemoryDataSet rows;
    run(connection, Snapshot::Statement, [&] { rows = connection.read(text, bindings, declaredTypes); });
    return rows;
}

void SessionTransaction::begin(DatabaseConnection &connection, Snapshot snapshot)
{
    if (connection.server()) {
        connection.m_inTransaction = true;
        try {
            beginOnServer(connection, snapshot);
        } catch (...) {
            end(connection, snapshot, false);
            throw;
        }
        return;
    }
    if (snapshot == Snapshot::Shared)
        connection.read(QStringLiteral("BEGIN"), {}, {});
    connection.m_inTransaction = true;
}

void SessionTransaction::end(DatabaseConnection &connection, Snapshot snapshot, bool commit)
{
    connection.m_inTransaction = false;
    if (PostgresConnection *server = connection.m_server.get()) {
        if (commit) {
            server->execute(QStringLiteral("COMMIT"));
            return;
        }
        // The failure is the caller's to report; a connection that is gone
        // has no transaction left to end.
        try {
            if (!server->lost())
                server->execute(QStringLiteral("ROLLBACK"));
        } catch (const Error &) {
        }
        return;
    }
    // A single statement of the embedded database is a transaction of its own.
    if (snapshot != Snapshot::Shared || !connection.m_open)
        return;
    if (commit) {
        connection.read(QStringLiteral("COMMIT"), {}, {});
        return;
    }
    try {
        connection.read(QStringLiteral("ROLLBACK"), {}, {});
    } catch (const Error &) {
    }
}

void SessionTransaction::beginOnServer(DatabaseConnection &connection, Snapshot snapshot)
{
    PostgresConnection &server = *connection.m_server;
    // One round trip: the transaction, the session's settings for it and
    // the role step's challenge, signed by the server for this backend and
    // this transaction. The company is the client's own number.
    const QString start = QStringLiteral("BEGIN ISOLATION LEVEL %1 READ ONLY;\n")
                              .arg(snapshot == Snapshot::Shared ? QStringLiteral("REPEATABLE READ") : QStringLiteral("READ COMMITTED"))
        + SqlLiterals::fill(SqlCatalog::text(SqlCatalog::SessionFolder, SqlDialect::PostgreSql, QStringLiteral("inicio_transacao")),
                            {{QStringLiteral("EMPRESA"), SqlLiterals::number(connection.company())}});
    QList<QStringList> rows;
    try {
        rows = server.rows(start);
    } catch (const Error &error) {
        if (missingObject(error))
            throw olderInstall();
        throw;
    }
    if (rows.size() != 1 || rows.constFirst().size() < 3)
        throw Error(QStringLiteral("O servidor não iniciou a transação da sessão."));
    const QStringList &row = rows.constFirst();
    const QString installId = row.at(row.size() - 3);
    if (row.at(row.size() - 2) != ServerVersion)
        throw olderInstall();
    const QByteArray challenge = QByteArray::fromHex(row.constLast().toLatin1());
    const QString secret = LibrarySettings::roleSecret(installId);
    const QString answer = QString::fromLatin1(RoleProof::answer(secret, challenge).toHex());
    const MemoryDataSet proven = connection.read(
        SqlCatalog::text(SqlCatalog::SessionFolder, SqlDialect::PostgreSql, QStringLiteral("provar")),
        {{QStringLiteral(":prova"), answer}}, {});
    if (proven.rowCount() != 1 || !proven.value(0, 0).toBool())
        throw Error(QStringLiteral("ORA-01979: senha ausente ou inválida para o papel ZOVEK_USER (%1 no arquivo %2)")
                        .arg(LibrarySettings::roleSecretKey(installId), LibrarySettings::filePath()));
}

} // namespace r209
