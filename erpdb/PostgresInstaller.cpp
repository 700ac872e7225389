#include "erpdb/PostgresInstaller.h"

#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/EmbeddedSchema.h"
#include "erpdb/PostgresDatabase.h"
#include "erpdb/PostgresUri.h"
#include "erpdb/RoleProof.h"
#include "erpdb/ScramVerifier.h"
#include "base/SqlErrorText.h"
#include "base/Error.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <utility>
#include <libpq-fe.h>

namespace r209 {

namespace {

QString connectionName(const char *purpose)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("r209-%1-%2").arg(QLatin1String(purpose)).arg(++counter);
}

QString resourceText(const QString &name)
{
    QFile file(QStringLiteral(":/erpdb/sql/postgresql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Comando SQL \"%1\" não encontrado.").arg(name));
    return QString::fromUtf8(file.readAll());
}

const QString ErpSchemas = QStringLiteral("'zovek', 'zovek_fis', 'zovek_ven', 'zovek_mat', 'zovek_fin', 'zovek_pcp', 'zovek_pec'");

// The names an install's SQL files leave open.
struct InstallNames
{
    QString id;
    QString crypto; // pgcrypto's schema, as an identifier

    QString apply(QString sql) const
    {
        sql.replace(QStringLiteral("@dono@"), PostgresInstaller::ownerRole(id));
        sql.replace(QStringLiteral("@leitor@"), PostgresInstaller::readerRole(id));
        sql.replace(QStringLiteral("@cripto@"), crypto);
        sql.replace(QStringLiteral("@id@"), id);
        return sql;
    }
};

void run(QSqlDatabase &db, const QString &sql, const QString &what)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Error(QStringLiteral("%1: %2").arg(what, SqlErrorText::of(q.lastError())));
}

bool exists(QSqlDatabase &db, const QString &sql, const QString &value)
{
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(value);
    if (!q.exec())
        throw Error(SqlErrorText::of(q.lastError()));
    return q.next();
}

QString identifier(QSqlDatabase &db, const QString &name)
{
    return db.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

QString firstText(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Error(SqlErrorText::of(q.lastError()));
    return q.next() ? q.value(0).toString() : QString();
}

// 16 lower-case hex digits: role names stay short and need no quoting.
QString newInstallId()
{
    QByteArray bytes(8, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// pgcrypto's schema in this database, installing it (a trusted extension)
// into a schema of its own when it is not there yet.
QString cryptoSchema(QSqlDatabase &db)
{
    const QString present = firstText(db, QStringLiteral("SELECT extnamespace::regnamespace::text FROM pg_extension WHERE extname = 'pgcrypto'"));
    if (!present.isEmpty())
        return present;
    run(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS zovek_cripto"), QStringLiteral("Criação do esquema zovek_cripto"));
    run(db, QStringLiteral("CREATE EXTENSION pgcrypto SCHEMA zovek_cripto"), QStringLiteral("Extensão pgcrypto"));
    return QStringLiteral("zovek_cripto");
}

QString readerOf(QSqlDatabase &db)
{
    return PostgresInstaller::readerRole(firstText(db, QStringLiteral("SELECT id FROM zovek.instalacao")));
}

void installLogin(QSqlDatabase &db, const QString &user, const QString &password)
{
    const QString role = PostgresDatabase::roleNameOf(user);
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_$]{0,62}$"));
    if (!plainName.match(role).hasMatch())
        throw Error(QStringLiteral("Nome de usuário inválido para o servidor: use letras, dígitos e _."));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"));
    q.addBindValue(role);
    if (!q.exec())
        throw Error(SqlErrorText::of(q.lastError()));
    const bool present = q.next();
    if (present && q.value(0).toBool())
        throw Error(QStringLiteral("O usuário %1 já existe no servidor como superusuário; escolha outro usuário para o ERP.").arg(user));
    // The verifier is made here: the password never reaches the server.
    const QString verifier = ScramVerifier::make(password);
    run(db, QStringLiteral("%1 ROLE %2 LOGIN PASSWORD '%3'")
                .arg(present ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), identifier(db, role), verifier),
        QStringLiteral("Criação do usuário %1").arg(user));
    const QString reader = readerOf(db);
    // Granting a membership the role has makes the server print a notice.
    if (!present || !exists(db, QStringLiteral("SELECT 1 WHERE pg_has_role(CAST(? AS name), CAST('%1' AS name), 'MEMBER')").arg(reader), role))
        run(db, QStringLiteral("GRANT %1 TO %2").arg(reader, identifier(db, role)), QStringLiteral("Permissão do usuário %1").arg(user));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO zovek.usuario(nome, senha_hash) VALUES (?, NULL)"));
    insert.addBindValue(user.toUpper());
    if (!insert.exec())
        throw Error(SqlErrorText::of(insert.lastError()));
}

// One value in COPY's text format.
QByteArray copyText(const QVariant &value)
{
    if (value.isNull())
        return QByteArrayLiteral("\\N");
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double:
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QByteArrayLiteral("\\\\x") + value.toByteArray().toHex();
    default:
        break;
    }
    QByteArray text = value.toString().toUtf8();
    text.replace('\\', "\\\\");
    text.replace('\t', "\\t");
    text.replace('\n', "\\n");
    text.replace('\r', "\\r");
    return text;
}

// COPY FROM STDIN into `target` ("schema.table(columns)"): `nextRow` appends
// one row in COPY's text format and returns false when there is none left.
// The rows are no statement text: the server's log never shows them.
void copyIn(PGconn *connection, const QString &target, const std::function<bool(QByteArray &)> &nextRow)
{
    const QByteArray copy = QStringLiteral("COPY %1 FROM STDIN").arg(target).toUtf8();
    PGresult *result = PQexec(connection, copy.constData());
    const bool started = PQresultStatus(result) == PGRES_COPY_IN;
    PQclear(result);
    if (!started)
        throw Error(QStringLiteral("COPY %1: %2").arg(target, QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
    QByteArray buffer;
    bool ok = true;
    while (ok && nextRow(buffer)) {
        if (buffer.size() > (1 << 20)) {
            ok = PQputCopyData(connection, buffer.constData(), int(buffer.size())) == 1;
            buffer.clear();
        }
    }
    if (ok && !buffer.isEmpty())
        ok = PQputCopyData(connection, buffer.constData(), int(buffer.size())) == 1;
    PQputCopyEnd(connection, ok ? nullptr : "r209: falha ao enviar os dados");
    QString failure;
    while (PGresult *end = PQgetResult(connection)) {
        if (PQresultStatus(end) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = QString::fromUtf8(PQresultErrorMessage(end)).trimmed();
        PQclear(end);
    }
    if (!ok || !failure.isEmpty())
        throw Error(QStringLiteral("COPY %1: %2").arg(target, failure));
}

PGconn *libpqOf(QSqlDatabase &server)
{
    auto *connection = static_cast<PGconn *>(PostgresDatabase::nativeHandle(server));
    if (!connection)
        throw Error(QStringLiteral("Driver PostgreSQL sem acesso à conexão."));
    return connection;
}

void copyTable(PGconn *connection, QSqlDatabase &source, const QString &schema, const QString &table)
{
    QSqlQuery rows(source);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1.%2").arg(schema, table)))
        throw Error(SqlErrorText::of(rows.lastError()));
    QStringList columns;
    const QSqlRecord record = rows.record();
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    copyIn(connection, QStringLiteral("%1.%2(%3)").arg(schema, table, columns.join(QStringLiteral(", "))),
           [&](QByteArray &buffer) {
               if (!rows.next())
                   return false;
               for (int i = 0; i < columns.size(); ++i) {
                   if (i > 0)
                       buffer.append('\t');
                   buffer.append(copyText(rows.value(i)));
               }
               buffer.append('\n');
               return true;
           });
}

void copyData(QSqlDatabase &server, const QString &folder)
{
    PGconn *connection = libpqOf(server);
    const QString sourceName = connectionName("copy-source");
    try {
        QSqlDatabase source = EmbeddedDatabase::openAdmin(sourceName, folder);
        // The server keeps its own logons, role secret and clock row.
        run(server, QStringLiteral("DELETE FROM zovek.relogio"), QStringLiteral("zovek.relogio"));
        for (const QString &schema : EmbeddedSchema::schemaNames()) {
            QSqlQuery tables(source);
            if (!tables.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name").arg(schema)))
                throw Error(SqlErrorText::of(tables.lastError()));
            QStringList names;
            while (tables.next())
                names.append(tables.value(0).toString());
            for (const QString &table : std::as_const(names)) {
                if (schema == QLatin1String("zovek") && (table == QLatin1String("usuario") || table == QLatin1String("papel")))
                    continue;
                copyTable(connection, source, schema, table);
            }
        }
        run(server, QStringLiteral("ANALYZE"), QStringLiteral("ANALYZE"));
    } catch (...) {
        EmbeddedDatabase::close(sourceName);
        throw;
    }
    EmbeddedDatabase::close(sourceName);
}

// The roles, routines, owner, row-level security and grants of an install,
// and its role secret; the tables are there already.
void secure(QSqlDatabase &db, const PostgresInstaller::KeepSecret &keep)
{
    InstallNames names{newInstallId(), cryptoSchema(db)};
    const QString owner = PostgresInstaller::ownerRole(names.id);
    const QString reader = PostgresInstaller::readerRole(names.id);
    run(db, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(owner), QStringLiteral("Criação do papel %1").arg(owner));
    run(db, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(reader), QStringLiteral("Criação do papel %1").arg(reader));
    // Giving objects to the owner role takes its membership, which an
    // installer that is no superuser holds only for the install.
    const bool superuser = firstText(db, QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")) == QLatin1String("true");
    if (!superuser)
        run(db, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(owner), QStringLiteral("Permissão do instalador"));
    run(db, names.apply(resourceText(QStringLiteral("routines"))), QStringLiteral("Criação das rotinas"));
    run(db, names.apply(resourceText(QStringLiteral("ownership"))), QStringLiteral("Dono dos objetos"));
    run(db, names.apply(resourceText(QStringLiteral("access"))), QStringLiteral("Segurança por linha"));
    run(db, names.apply(resourceText(QStringLiteral("grants"))), QStringLiteral("Permissões"));
    // The secret is made here and never leaves the client; its verifier goes
    // as COPY data, which the server's log does not show (a verifier and a
    // logged challenge and answer would give the client key away).
    const QString secret = RoleProof::newSecret();
    run(db, QStringLiteral("DELETE FROM zovek.papel WHERE nome = 'ZOVEK_USER'"), QStringLiteral("Segredo do papel"));
    bool sent = false;
    copyIn(libpqOf(db), QStringLiteral("zovek.papel(nome, senha_hash)"), [&](QByteArray &buffer) {
        if (sent)
            return false;
        buffer.append("ZOVEK_USER\t" + RoleProof::verifier(secret).toLatin1() + '\n');
        sent = true;
        return true;
    });
    if (!superuser)
        run(db, QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(owner), QStringLiteral("Permissão do instalador"));
    keep(names.id, secret);
}

// Runs `work` in one transaction on a connection with the URI's own credentials.
void inTransaction(const QString &uriText, const std::function<void(QSqlDatabase &, const PostgresUri &)> &work)
{
    const PostgresUri uri = PostgresUri::parse(uriText);
    const QString name = connectionName("install");
    try {
        QSqlDatabase db = PostgresDatabase::open(name, uri, QString(), QString());
        if (!db.transaction())
            throw Error(SqlErrorText::of(db.lastError()));
        try {
            work(db, uri);
            if (!db.commit())
                throw Error(SqlErrorText::of(db.lastError()));
        } catch (...) {
            db.rollback();
            throw;
        }
    } catch (...) {
        EmbeddedDatabase::close(name);
        throw;
    }
    EmbeddedDatabase::close(name);
}

// The ERP schemas the database holds, comma-separated; empty for none.
QString erpSchemasOf(QSqlDatabase &db)
{
    return firstText(db, QStringLiteral("SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_namespace "
                                        "WHERE nspname IN (%1)").arg(ErpSchemas));
}

void install(const QString &uriText, const QString &user, const QString &password, const QString &folder,
             const PostgresInstaller::KeepSecret &keep)
{
    if (user.isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Usuário e senha são obrigatórios."));
    inTransaction(uriText, [&](QSqlDatabase &db, const PostgresUri &uri) {
        const QString present = erpSchemasOf(db);
        if (!present.isEmpty())
            throw Error(QStringLiteral("O banco (%1) já contém os esquemas do ERP (%2); nada foi alterado.")
                            .arg(uri.describe(), present));
        run(db, resourceText(QStringLiteral("schema")), QStringLiteral("Criação das tabelas"));
        // Loaded while the installer still owns the tables, before row-level
        // security is forced on them.
        if (!folder.isEmpty())
            copyData(db, folder);
        secure(db, keep);
        installLogin(db, user, password);
    });
}

// How an earlier version installed the role step.
bool earlierForm(QSqlDatabase &db)
{
    return !firstText(db, QStringLiteral("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE n.nspname = 'zovek' AND p.proname = 'set_role'")).isEmpty()
        && !firstText(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = 'zovek_user'")).isEmpty()
        && !firstText(db, QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE n.nspname = 'zovek' AND c.relname = 'papel'")).isEmpty();
}

} // namespace

void PostgresInstaller::create(const QString &uri, const QString &user, const QString &password, const KeepSecret &keep)
{
    install(uri, user, password, QString(), keep);
}

void PostgresInstaller::createWithData(const QString &uri, const QString &user, const QString &password,
                                       const QString &folder, const KeepSecret &keep)
{
    install(uri, user, password, folder, keep);
}

PostgresInstaller::Upgrade PostgresInstaller::upgrade(const QString &uriText, const KeepSecret &keep)
{
    Upgrade result = Upgrade::Done;
    inTransaction(uriText, [&](QSqlDatabase &db, const PostgresUri &uri) {
        const QString present = erpSchemasOf(db);
        if (present.isEmpty())
            throw Error(QStringLiteral("O banco (%1) não contém o ERP; use r209 db create.").arg(uri.describe()));
        if (present.count(QLatin1Char(',')) != 6)
            throw Error(QStringLiteral("O banco (%1) contém só parte dos esquemas do ERP (%2); nada foi alterado.")
                            .arg(uri.describe(), present));
        if (!firstText(db, QStringLiteral("SELECT to_regclass('zovek.instalacao')")).isEmpty()) {
            result = Upgrade::AlreadyCurrent;
            return;
        }
        if (!earlierForm(db))
            throw Error(QStringLiteral("O banco (%1) tem os esquemas do ERP numa forma que esta versão não reconhece; "
                                       "nada foi alterado.").arg(uri.describe()));
        // The logins of the earlier group role, before it loses its rights.
        QStringList logins;
        {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT r.rolname FROM pg_roles r JOIN zovek.usuario u ON u.nome = upper(r.rolname) "
                                       "WHERE r.rolcanlogin AND pg_has_role(r.oid, 'zovek_logon', 'MEMBER') ORDER BY 1")))
                throw Error(SqlErrorText::of(q.lastError()));
            while (q.next())
                logins.append(q.value(0).toString());
        }
        run(db, QStringLiteral("DROP FUNCTION zovek.set_role(text), zovek.liberar_papel(text), zovek.recolher_papel()"),
            QStringLiteral("Remoção do passo de papel anterior"));
        for (const QString &role : {QStringLiteral("zovek_user"), QStringLiteral("zovek_logon")}) {
            run(db, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, "
                                   "zovek_pcp, zovek_pec FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
            run(db, QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zovek FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
            run(db, QStringLiteral("REVOKE ALL ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, "
                                   "zovek_pec FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
        }
        secure(db, keep);
        const QString reader = readerOf(db);
        for (const QString &login : std::as_const(logins))
            run(db, QStringLiteral("GRANT %1 TO %2").arg(reader, identifier(db, login)), QStringLiteral("Permissão do usuário %1").arg(login));
    });
    return result;
}


} // namespace r209
