/*
 * Builds, opens and checks a folder of SQLite files that together act as one database. Sessions,
 * admin connections and recognize() go through openAttached(), which checks the folder and then
 * attaches the files to an in-memory main database; its mode string decides whether they can be
 * written. create() runs the DDL on staged files, adds the role and the user over an admin
 * connection, lets the caller fill the files and moves them into place last. Qt finds connections
 * by name, so the failure paths drop their QSqlDatabase copies before removing the name.
 */
#include "erpdb/EmbeddedDatabase.h"

#include "erpdb/EmbeddedSchema.h"
#include "base/Error.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/ServerRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r209 {

namespace {

QString sqlMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The driver returns its sqlite3* wrapped in a QVariant, so constData() points at the pointer
    // and is dereferenced once. Another driver's handle has a different type name and gives null.
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

Error permissionDenied(const QString &what, const QString &path)
{
    return Error(QStringLiteral("Permissão negada ao ler %1 \"%2\" do banco de dados.").arg(what, path));
}

// The 100-byte header of an SQLite file says "WAL" by a 2 in its read and
// write version bytes. Read with a plain read-only open: it creates nothing.
bool inWalMode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Twenty bytes are just enough to reach offsets 18 and 19, the two version bytes. A shorter
    // file counts as not WAL.
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0"))
        && (header.at(18) == 2 || header.at(19) == 2);
}

// `reading`: a session that must create nothing in the folder.
void requireDatabaseFolder(const QString &folder, bool reading)
{
    if (folder.isEmpty())
        throw Error(QStringLiteral("Banco de dados não informado (SERVER NAME vazio)."));
    struct stat info{};
    // isDir() answers false both for a missing folder and for one that may not be looked into;
    // errno from stat() tells the two apart, so the user gets the right message.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 && errno == EACCES)
        throw permissionDenied(QStringLiteral("a pasta"), folder);
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("A pasta \"%1\" não existe ou não é um banco de dados.").arg(folder));
    for (const QString &schema : EmbeddedSchema::schemaNames()) {
        const QString path = EmbeddedSchema::fileOf(folder, schema);
        const QByteArray encoded = QFile::encodeName(path);
        // EACCES on a file's stat() means the folder cannot be searched, hence the folder is named
        // here and not the file.
        if (::stat(encoded.constData(), &info) != 0 && errno == EACCES)
            throw permissionDenied(QStringLiteral("a pasta"), folder);
        if (!QFileInfo(path).isFile())
            throw Error(QStringLiteral("A pasta \"%1\" não é um banco de dados: falta o arquivo %2.db.")
                            .arg(folder, schema));
        // AT_EACCESS tests the effective user, the one a later open is judged by; plain access()
        // would test the real user.
        if (::faccessat(AT_FDCWD, encoded.constData(), R_OK, AT_EACCESS) != 0 && errno == EACCES)
            throw permissionDenied(QStringLiteral("o arquivo"), path);
        // SQLite opens a WAL file only with its -wal and -shm files, which a
        // reader would create beside it.
        if (reading && inWalMode(path))
            throw Error(QStringLiteral("O arquivo \"%1\" está no modo de diário WAL, que uma leitura só abre criando "
                                       "arquivos na pasta do banco de dados; volte-o ao modo DELETE "
                                       "(PRAGMA journal_mode=DELETE).")
                            .arg(path));
    }
}

// A schema file SQLite cannot read: left with a write interrupted half way
// that only a writer may undo (a hot journal; reading never writes, so it is
// never undone here), or damaged, or not a database at all.
Error unreadableSchemaFile(const QString &file, const QSqlError &error)
{
    // For example, SQLITE_READONLY_ROLLBACK is 776, and 776 & 0xFF is 8, which is SQLITE_READONLY.
    const int code = error.nativeErrorCode().toInt() & 0xFF; // the primary code of an extended one
    if (code == SQLITE_READONLY && QFileInfo::exists(file + QStringLiteral("-journal")))
        return Error(QStringLiteral("O arquivo \"%1\" tem uma gravação interrompida por desfazer (o arquivo \"%2\"); "
                                    "a leitura não altera o banco de dados: abra-o uma vez com o ERP ou o sqlite3 como um "
                                    "usuário que possa gravar na pasta, o que desfaz essa gravação, ou restaure uma cópia.")
                         .arg(file, file + QStringLiteral("-journal")));
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return Error(QStringLiteral("O arquivo \"%1\" está danificado ou não é de um banco de dados do ERP: %2")
                         .arg(file, sqlMessage(error)));
    return Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(file, sqlMessage(error)));
}

// Every table the schema's file must hold is there; otherwise the file is
// named as damaged (or not ours), before a statement stumbles on a missing
// table.
void requireSchemaTables(QSqlQuery &q, const QString &folder, const QString &schema)
{
    const QString file = EmbeddedSchema::fileOf(folder, schema);
    // A placeholder cannot stand for a schema name, so it is spliced into the text; the caller
    // passes names from schemaNames(), not user input.
    if (!q.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema)))
        throw unreadableSchemaFile(file, q.lastError());
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString());
    // The expected tables are read out of the DDL itself: "CREATE TABLE cliente(..." captures
    // cliente, while CREATE INDEX and INSERT statements do not match. Only table names are
    // compared, so a missing index or column is not noticed here.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"));
    for (const QString &statement : EmbeddedSchema::ddl(schema)) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch() && !present.contains(match.captured(1)))
            throw Error(QStringLiteral("O arquivo \"%1\" está danificado ou não é de um banco de dados do ERP "
                                       "(falta a tabela %2.%3).")
                            .arg(file, schema, match.captured(1)));
    }
}

// A new database built in a hidden folder beside its target and moved into
// place only when complete, so a failure part way (a full disk) leaves
// nothing behind. A new folder is its owner's only (mkdtemp makes it 0700),
// every file 0600: anyone who can read the files reads the data.
class StagedFolder
{
public:
    explicit StagedFolder(const QString &target)
        : m_target(QFileInfo(target).absoluteFilePath())
    {
        const QFileInfo info(m_target);
        if (info.exists() && !info.isDir())
            throw Error(QStringLiteral("\"%1\" não é uma pasta.").arg(target));
        m_targetExisted = info.exists();
        // Parent folders made here are removed again on failure.
        QString missing = info.absolutePath();
        // This must run before mkpath(), after which no parent would be missing. With only /a
        // present and the target /a/b/c/db, the list becomes /a/b, /a/b/c.
        while (!QFileInfo::exists(missing)) {
            m_madeParents.prepend(missing);
            missing = QFileInfo(missing).absolutePath();
        }
        if (!QDir().mkpath(info.absolutePath()))
            throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(info.absolutePath()));
        // For a target named demo the pattern is .demo.novo-XXXXXX in the same parent, which keeps
        // the rename of a new folder within one filesystem. mkdtemp() writes the final name into
        // this buffer.
        QByteArray pattern = QFile::encodeName(QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName()
                                                                                  + QStringLiteral(".novo-XXXXXX")));
        if (!::mkdtemp(pattern.data())) {
            removeParents();
            throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\": %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        }
        m_staging = QFile::decodeName(pattern);
    }

    ~StagedFolder()
    {
        if (m_committed)
            return;
        // The staging folder goes first, because rmdir() cannot remove a parent that still
        // contains it.
        QDir(m_staging).removeRecursively();
        removeParents();
    }

    StagedFolder(const StagedFolder &) = delete;
    StagedFolder &operator=(const StagedFolder &) = delete;

    const QString &path() const { return m_staging; }

    // Moves the finished files to the target. m_committed is set only after the last move
    // succeeds, so any throw before that leaves the destructor to remove the staging folder and
    // the parents made for it.
    void commit()
    {
        const QDir staging(m_staging);
        const QStringList files = staging.entryList(QDir::Files | QDir::Hidden);
        for (const QString &file : files) {
            // Modes are narrowed while the files are still in the private staging folder, so none
            // appears in the target with wider access.
            if (!QFile::setPermissions(staging.filePath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw Error(QStringLiteral("Não foi possível proteger o arquivo %1.").arg(file));
        }
        if (!m_targetExisted) {
            // A new folder arrives in a single rename, so other processes see either no folder or
            // the complete one.
            if (::rename(QFile::encodeName(m_staging).constData(), QFile::encodeName(m_target).constData()) != 0)
                throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\": %2")
                                .arg(m_target, QString::fromLocal8Bit(std::strerror(errno))));
            m_committed = true;
            return;
        }
        // A folder the user made keeps its own mode: the files move into it,
        // and a failure takes back those already moved.
        QStringList moved;
        for (const QString &file : files) {
            const QString to = QDir(m_target).filePath(file);
            // rename() would silently replace a file of the same name, so an existing one is
            // treated as a failure. Only files listed in moved are deleted again; whatever else
            // the folder holds is left alone.
            if (QFileInfo::exists(to) || ::rename(QFile::encodeName(staging.filePath(file)).constData(),
                                                  QFile::encodeName(to).constData()) != 0) {
                for (const QString &done : std::as_const(moved))
                    QFile::remove(QDir(m_target).filePath(done));
                throw Error(QStringLiteral("Não foi possível gravar %1 em \"%2\".").arg(file, m_target));
            }
            moved.append(file);
        }
        // From here the data belongs to the target; removing the emptied staging folder is only
        // tidying, and its result is not checked.
        m_committed = true;
        QDir().rmdir(m_staging);
    }

private:
    void removeParents()
    {
        // Walks the list backwards, innermost folder first, since rmdir() removes only empty
        // folders. A parent that has gained other content meanwhile stays.
        for (auto it = m_madeParents.crbegin(); it != m_madeParents.crend(); ++it)
            QDir().rmdir(*it);
    }

    QString m_target;
    QString m_staging;
    QStringList m_madeParents; // outermost first
    bool m_targetExisted = false;
    bool m_committed = false;
};

// Attaches every schema file, in the given SQLite open mode ("ro" or "rw").
QSqlDatabase openAttached(const QString &connectionName, const QString &folder, const QString &mode)
{
    // Checked before addDatabase(), so a refused folder leaves no connection name registered.
    requireDatabaseFolder(folder, mode == QStringLiteral("ro"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // The main database lives in memory and the schema files are attached to it, so tables made in
    // main never reach the folder. The URI option is what lets ATTACH understand the mode=
    // parameter below.
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    try {
        if (!db.open())
            throw Error(QStringLiteral("Não foi possível abrir o banco de dados: %1").arg(sqlMessage(db.lastError())));
        QSqlQuery q(db);
        for (const QString &schema : EmbeddedSchema::schemaNames()) {
            // QUrl escapes characters that have a meaning in a URI: a folder named a?b is sent as
            // a%3Fb, otherwise SQLite would take the rest of the path as parameters. Neither "ro"
            // nor "rw" creates a missing file.
            QUrl uri = QUrl::fromLocalFile(QFileInfo(EmbeddedSchema::fileOf(folder, schema)).absoluteFilePath());
            uri.setQuery(QStringLiteral("mode=") + mode);
            q.prepare(QStringLiteral("ATTACH DATABASE :uri AS ") + schema);
            q.bindValue(QStringLiteral(":uri"), QString::fromUtf8(uri.toEncoded()));
            if (!q.exec())
                throw unreadableSchemaFile(EmbeddedSchema::fileOf(folder, schema), q.lastError());
        }
        for (const QString &schema : EmbeddedSchema::schemaNames())
            requireSchemaTables(q, folder, schema);
        // A one-row table, so that statements written as SELECT ... FROM dual run here too. It can
        // be created even in a read-only session because main is in memory.
        if (!q.exec(QStringLiteral("CREATE TABLE main.dual(dummy TEXT)"))
            || !q.exec(QStringLiteral("INSERT INTO main.dual VALUES ('X')")))
            throw Error(sqlMessage(q.lastError()));
        // A file that is a valid SQLite database but not one of ours fails here.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM zovek.usuario")))
            throw Error(QStringLiteral("A pasta \"%1\" não é um banco de dados: %2").arg(folder, sqlMessage(q.lastError())));
    } catch (...) {
        db.close();
        // Qt wants no live copy of a connection when its name is removed; the query has already
        // gone with the try block.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    return db;
}

int iterationsOrDefault(int iterations)
{
    // Zero and negative counts, such as the -1 the public methods default to, select the standard
    // count.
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
        // setUser() stores names in upper case, so the lookup does the same: "ana" finds ANA.
        q.bindValue(QStringLiteral(":nome"), user.toUpper());
        execOrThrow(q);
        const QString stored = q.next() ? q.value(0).toString() : QString();
        // An unknown user, a user without a hash and a wrong password all give the same message,
        // so the reply does not reveal which names exist.
        if (user.isEmpty() || stored.isEmpty() || !PasswordHash::verify(password, stored))
            throw Error(QStringLiteral("Usuário ou senha inválidos; logon negado."));
        q.prepare(QStringLiteral("SELECT senha_hash FROM zovek.papel WHERE nome = :nome"));
        q.bindValue(QStringLiteral(":nome"), EmbeddedSchema::RoleName);
        execOrThrow(q);
        // Shared with the server routines through install(). A folder without the role's row still
        // opens; roleHash is then empty.
        auto state = std::make_shared<EmbeddedSessionState>();
        state->user = user.toUpper();
        state->roleHash = q.next() ? q.value(0).toString() : QString();
        q.finish();
        sqlite3 *handle = handleOf(db);
        if (!handle)
            throw Error(QStringLiteral("Driver SQLite sem acesso ao banco."));
        ServerRoutines::install(handle, state);
        // The report sorts and groups tens of thousands of rows. A 16 MB
        // cache lets a year's sorts stay in memory; larger ones go on in
        // SQLite's temporary files (its temporary folder, never beside the
        // database files), so memory stays bounded on the longest reports.
        if (!q.exec(QStringLiteral("PRAGMA main.cache_size = -16384")))
            throw Error(sqlMessage(q.lastError()));
    } catch (...) {
        // The copy is released before close(), which removes the connection by name.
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
                              const QString &rolePassword, int hashIterations,
                              const std::function<void(const QString &)> &fill)
{
    if (user.isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Usuário e senha são obrigatórios."));
    for (const QString &schema : EmbeddedSchema::schemaNames()) {
        if (QFileInfo::exists(EmbeddedSchema::fileOf(folder, schema)))
            throw Error(QStringLiteral("A pasta \"%1\" já contém um banco de dados; nada foi alterado.").arg(folder));
    }
    // Declared ahead of all the steps that can fail: its destructor discards the staged files
    // whenever one of them, fill included, throws.
    StagedFolder staged(folder);
    for (const QString &schema : EmbeddedSchema::schemaNames()) {
        sqlite3 *handle = nullptr;
        const QByteArray path = QFile::encodeName(EmbeddedSchema::fileOf(staged.path(), schema));
        int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // One transaction per file: one sync instead of one per statement.
        const QStringList statements = QStringList{QStringLiteral("BEGIN")} + EmbeddedSchema::ddl(schema)
            + QStringList{QStringLiteral("COMMIT")};
        // rc starts with the result of the open, so a failed open runs no statement and the first
        // failing statement ends the loop. Closing the handle in the middle of the transaction
        // rolls it back.
        for (const QString &statement : statements) {
            if (rc != SQLITE_OK)
                break;
            rc = sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        // The text belongs to the connection and must be copied before the close.
        const QString message = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        if (rc != SQLITE_OK)
            throw Error(QStringLiteral("Não foi possível criar %1.db: %2").arg(schema, message));
    }
    // Connection names are global to the process; the address of the caller's string keeps calls
    // given different strings apart.
    const QString connectionName = QStringLiteral("r209-create-%1").arg(quintptr(&folder));
    try {
        QSqlDatabase admin = openAdmin(connectionName, staged.path());
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("INSERT INTO zovek.papel(nome, senha_hash) VALUES (:nome, :hash)"));
        q.bindValue(QStringLiteral(":nome"), EmbeddedSchema::RoleName);
        q.bindValue(QStringLiteral(":hash"), PasswordHash::make(rolePassword, PasswordHash::RandomSecretIterations));
        execOrThrow(q);
        setUser(admin, user, password, hashIterations);
    } catch (...) {
        close(connectionName);
        throw;
    }
    // Closed before fill runs, so fill can open the files itself without meeting this connection's
    // locks, and before the files are moved.
    close(connectionName);
    if (fill)
        fill(staged.path());
    staged.commit();
}

void EmbeddedDatabase::setUser(QSqlDatabase &admin, const QString &user, const QString &password,
                               int hashIterations)
{
    QSqlQuery q(admin);
    // nome is the primary key, so a second call for the same name, in whatever case, replaces the
    // hash instead of adding a row.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO zovek.usuario(nome, senha_hash) VALUES (:nome, :hash)"));
    q.bindValue(QStringLiteral(":nome"), user.toUpper());
    q.bindValue(QStringLiteral(":hash"), PasswordHash::make(password, iterationsOrDefault(hashIterations)));
    execOrThrow(q);
}

void EmbeddedDatabase::recognize(const QString &folder)
{
    const QString connectionName = QStringLiteral("r209-recognize-%1").arg(quintptr(&folder));
    try {
        QSqlDatabase db = openAttached(connectionName, folder, QStringLiteral("ro"));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT senha_hash FROM zovek.papel WHERE nome = :nome"));
        q.bindValue(QStringLiteral(":nome"), EmbeddedSchema::RoleName);
        // openAttached() has already checked the files and their tables; what remains is the
        // role's row, which create() writes into every new database.
        if (!q.exec() || !q.next())
            throw Error(QStringLiteral("A pasta \"%1\" não contém um banco de dados do ERP que esta versão reconheça.").arg(folder));
    } catch (...) {
        close(connectionName);
        throw;
    }
    close(connectionName);
}

void EmbeddedDatabase::close(const QString &connectionName)
{
    {
        // false keeps Qt from opening the connection just to close it. The inner block ends the
        // life of db before removeDatabase(). An unknown name gives an invalid db, so closing a
        // connection that openAttached() has already removed does no harm.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace r209
