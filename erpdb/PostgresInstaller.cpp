#include "erpdb/PostgresInstaller.h"

#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/EmbeddedSchema.h"
#include "erpdb/PostgresDatabase.h"
#include "erpdb/PostgresUri.h"
#include "erpdb/ScramVerifier.h"
#include "erpdb/SqlErrorText.h"
#include "session/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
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

void ensureGroupRole(QSqlDatabase &db, const QString &role)
{
    if (!exists(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), role))
        run(db, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role), QStringLiteral("Criação do papel %1").arg(role));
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
    const bool member = present && exists(db, QStringLiteral("SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
                                                             "JOIN pg_roles g ON g.oid = m.roleid "
                                                             "WHERE g.rolname = 'zovek_logon' AND r.rolname = ?"), role);
    if (!member)
        run(db, QStringLiteral("GRANT zovek_logon TO %1").arg(identifier(db, role)), QStringLiteral("Permissão do usuário %1").arg(user));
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
    const QByteArray copy = QStringLiteral("COPY %1.%2(%3) FROM STDIN").arg(schema, table, columns.join(QStringLiteral(", "))).toUtf8();
    PGresult *result = PQexec(connection, copy.constData());
    const bool started = PQresultStatus(result) == PGRES_COPY_IN;
    PQclear(result);
    if (!started)
        throw Error(QStringLiteral("COPY %1.%2: %3").arg(schema, table, QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
    QByteArray buffer;
    bool ok = true;
    while (ok && rows.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                buffer.append('\t');
            buffer.append(copyText(rows.value(i)));
        }
        buffer.append('\n');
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
        throw Error(QStringLiteral("COPY %1.%2: %3").arg(schema, table, failure));
}

void copyData(QSqlDatabase &server, const QString &folder)
{
    auto *connection = static_cast<PGconn *>(PostgresDatabase::nativeHandle(server));
    if (!connection)
        throw Error(QStringLiteral("Driver PostgreSQL sem acesso à conexão."));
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

void install(const QString &uriText, const QString &user, const QString &password, const QString &rolePassword,
             const QString &folder)
{
    if (user.isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Usuário e senha são obrigatórios."));
    const PostgresUri uri = PostgresUri::parse(uriText);
    const QString name = connectionName("install");
    try {
        QSqlDatabase db = PostgresDatabase::open(name, uri, QString(), QString());
        if (!db.transaction())
            throw Error(SqlErrorText::of(db.lastError()));
        try {
            QSqlQuery present(db);
            if (!present.exec(QStringLiteral("SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_namespace "
                                             "WHERE nspname IN ('zovek', 'zovek_fis', 'zovek_ven', 'zovek_mat', "
                                             "'zovek_fin', 'zovek_pcp', 'zovek_pec')"))
                || !present.next())
                throw Error(SqlErrorText::of(present.lastError()));
            if (!present.value(0).isNull())
                throw Error(QStringLiteral("O banco (%1) já contém os esquemas do ERP (%2); nada foi alterado.")
                                .arg(uri.describe(), present.value(0).toString()));
            ensureGroupRole(db, QStringLiteral("zovek_user"));
            ensureGroupRole(db, QStringLiteral("zovek_logon"));
            run(db, resourceText(QStringLiteral("schema")), QStringLiteral("Criação das tabelas"));
            run(db, resourceText(QStringLiteral("routines")), QStringLiteral("Criação das rotinas"));
            run(db, resourceText(QStringLiteral("grants")), QStringLiteral("Permissões"));
            QSqlQuery role(db);
            role.prepare(QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES ('ZOVEK_USER', ?)"));
            role.addBindValue(PostgresInstaller::roleSecretHash(rolePassword));
            if (!role.exec())
                throw Error(SqlErrorText::of(role.lastError()));
            installLogin(db, user, password);
            if (!folder.isEmpty())
                copyData(db, folder);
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

} // namespace

void PostgresInstaller::create(const QString &uri, const QString &user, const QString &password, const QString &rolePassword)
{
    install(uri, user, password, rolePassword, QString());
}

void PostgresInstaller::createWithData(const QString &uri, const QString &user, const QString &password,
                                       const QString &rolePassword, const QString &folder)
{
    install(uri, user, password, rolePassword, folder);
}

QString PostgresInstaller::roleSecretHash(const QString &rolePassword)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray digest = QCryptographicHash::hash(salt + rolePassword.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256$%1$%2").arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digest.toHex()));
}

} // namespace r209
