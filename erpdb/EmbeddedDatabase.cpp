#include "erpdb/EmbeddedDatabase.h"

#include "erpdb/EmbeddedSchema.h"
#include "session/Error.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/ServerRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

namespace r209 {

namespace {

QString sqlMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

void requireDatabaseFolder(const QString &folder)
{
    if (folder.isEmpty())
        throw Error(QStringLiteral("Banco de dados não informado (SERVER NAME vazio)."));
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("A pasta \"%1\" não existe ou não é um banco de dados.").arg(folder));
    for (const QString &schema : EmbeddedSchema::schemaNames()) {
        if (!QFileInfo(EmbeddedSchema::fileOf(folder, schema)).isFile())
            throw Error(QStringLiteral("A pasta \"%1\" não é um banco de dados: falta o arquivo %2.db.")
                            .arg(folder, schema));
    }
}

// Attaches every schema file, in the given SQLite open mode ("ro" or "rw").
QSqlDatabase openAttached(const QString &connectionName, const QString &folder, const QString &mode)
{
    requireDatabaseFolder(folder);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    try {
        if (!db.open())
            throw Error(QStringLiteral("Não foi possível abrir o banco de dados: %1").arg(sqlMessage(db.lastError())));
        QSqlQuery q(db);
        for (const QString &schema : EmbeddedSchema::schemaNames()) {
            QUrl uri = QUrl::fromLocalFile(QFileInfo(EmbeddedSchema::fileOf(folder, schema)).absoluteFilePath());
            uri.setQuery(QStringLiteral("mode=") + mode);
            q.prepare(QStringLiteral("ATTACH DATABASE :uri AS ") + schema);
            q.bindValue(QStringLiteral(":uri"), QString::fromUtf8(uri.toEncoded()));
            if (!q.exec())
                throw Error(QStringLiteral("Não foi possível abrir %1.db em \"%2\": %3")
                                .arg(schema, folder, sqlMessage(q.lastError())));
        }
        if (!q.exec(QStringLiteral("CREATE TABLE main.dual(dummy TEXT)"))
            || !q.exec(QStringLiteral("INSERT INTO main.dual VALUES ('X')")))
            throw Error(sqlMessage(q.lastError()));
        // A file that is a valid SQLite database but not one of ours fails here.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM zovek.usuario")))
            throw Error(QStringLiteral("A pasta \"%1\" não é um banco de dados: %2").arg(folder, sqlMessage(q.lastError())));
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    return db;
}

int iterationsOrDefault(int iterations)
{
    return iterations > 0 ? iterations : PasswordHash::DefaultIterations;
}

void execOrThrow(QSqlQuery &q)
{
    if (!q.exec())
        throw Error(sqlMessage(q.lastError()));
}

} // namespace

QSqlDatabase EmbeddedDatabase::openSession(const QString &connectionName, const QString &folder,
                                           const QString &user, const QString &password)
{
    QSqlDatabase db = openAttached(connectionName, folder, QStringLiteral("ro"));
    try {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT senha_hash FROM zovek.usuario WHERE nome = :nome"));
        q.bindValue(QStringLiteral(":nome"), user.toUpper());
        execOrThrow(q);
        const QString stored = q.next() ? q.value(0).toString() : QString();
        if (user.isEmpty() || stored.isEmpty() || !PasswordHash::verify(password, stored))
            throw Error(QStringLiteral("Usuário ou senha inválidos; logon negado."));
        q.prepare(QStringLiteral("SELECT senha_hash FROM zovek.papel WHERE nome = :nome"));
        q.bindValue(QStringLiteral(":nome"), EmbeddedSchema::RoleName);
        execOrThrow(q);
        auto state = std::make_shared<EmbeddedSessionState>();
        state->user = user.toUpper();
        state->roleHash = q.next() ? q.value(0).toString() : QString();
        q.finish();
        sqlite3 *handle = handleOf(db);
        if (!handle)
            throw Error(QStringLiteral("Driver SQLite sem acesso ao banco."));
        ServerRoutines::install(handle, state);
    } catch (...) {
        db = QSqlDatabase();
        close(connectionName);
        throw;
    }
    return db;
}

QSqlDatabase EmbeddedDatabase::openAdmin(const QString &connectionName, const QString &folder)
{
    return openAttached(connectionName, folder, QStringLiteral("rw"));
}

void EmbeddedDatabase::create(const QString &folder, const QString &user, const QString &password,
                              const QString &rolePassword, int hashIterations)
{
    if (user.isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Usuário e senha são obrigatórios."));
    for (const QString &schema : EmbeddedSchema::schemaNames()) {
        if (QFileInfo::exists(EmbeddedSchema::fileOf(folder, schema)))
            throw Error(QStringLiteral("A pasta \"%1\" já contém um banco de dados; nada foi alterado.").arg(folder));
    }
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    for (const QString &schema : EmbeddedSchema::schemaNames()) {
        sqlite3 *handle = nullptr;
        const QByteArray path = QFile::encodeName(EmbeddedSchema::fileOf(folder, schema));
        int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // One transaction per file: one sync instead of one per statement.
        const QStringList statements = QStringList{QStringLiteral("BEGIN")} + EmbeddedSchema::ddl(schema)
            + QStringList{QStringLiteral("COMMIT")};
        for (const QString &statement : statements) {
            if (rc != SQLITE_OK)
                break;
            rc = sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        const QString message = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        if (rc != SQLITE_OK)
            throw Error(QStringLiteral("Não foi possível criar %1.db: %2").arg(schema, message));
    }
    const QString connectionName = QStringLiteral("r209-create-%1").arg(quintptr(&folder));
    {
        QSqlDatabase admin = openAdmin(connectionName, folder);
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES (:nome, :hash)"));
        q.bindValue(QStringLiteral(":nome"), EmbeddedSchema::RoleName);
        q.bindValue(QStringLiteral(":hash"), PasswordHash::make(rolePassword, PasswordHash::RandomSecretIterations));
        execOrThrow(q);
        setUser(admin, user, password, hashIterations);
    }
    close(connectionName);
}

void EmbeddedDatabase::setUser(QSqlDatabase &admin, const QString &user, const QString &password,
                               int hashIterations)
{
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO zovek.usuario(nome, senha_hash) VALUES (:nome, :hash)"));
    q.bindValue(QStringLiteral(":nome"), user.toUpper());
    q.bindValue(QStringLiteral(":hash"), PasswordHash::make(password, iterationsOrDefault(hashIterations)));
    execOrThrow(q);
}

void EmbeddedDatabase::close(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace r209
