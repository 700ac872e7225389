#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace r209 {

class PostgresConnection;

// The administrator's transaction on a server (PostgresConnection::openAdmin:
// the connection text's own credentials, a server that can write), and what
// installing, loading demo data and upgrading share: the install's SQL files
// with their names filled in, pgcrypto's schema, the install's server
// objects and its logins.
class PostgresAdmin
{
public:
    // The names an install's SQL files (erpdb/sql/postgresql/) leave open:
    // @id@, @dono@ and @leitor@ (its roles), @cripto@ (pgcrypto's schema).
    struct Names
    {
        QString id;
        QString crypto;
        QString apply(QString sql) const;
    };

    // The schemas of the ERP, as an SQL list.
    static inline const QString ErpSchemas =
        QStringLiteral("'zovek', 'zovek_fis', 'zovek_ven', 'zovek_mat', 'zovek_fin', 'zovek_pcp', 'zovek_pec'");

    // Runs `work` in one transaction on the administrator's connection to
    // `server`, rolled back when it throws; returns the server reached.
    static QString inTransaction(const QString &server, const std::function<void(const PostgresAdmin &)> &work);
    // The install's SQL file `name`, its names not filled in.
    static QString resourceText(const QString &name);
    // 16 lower-case hex digits: role names stay short and need no quoting.
    static QString newInstallId();

    PostgresConnection &db() const { return m_db; }
    bool superuser() const { return m_superuser; }
    // "host H, porta P, banco D" of the server.
    QString reached() const;

    // Throws r209::Error led by `what`.
    void run(const QString &sql, const QString &what) const;
    QString value(const QString &sql, const QStringList &values = {}) const;
    bool exists(const QString &sql, const QStringList &values = {}) const;
    QString identifier(const QString &name) const;
    // A statement that carries a password verifier. The server's statement
    // log would show it (and, when it fails, the statement with its error):
    // a superuser switches both off for this one statement.
    void runUnlogged(const QString &sql, const QString &what) const;
    // Runs `work` as a member of the install's owner role, which an
    // administrator who is no superuser holds only for that while.
    void asOwner(const QString &owner, const std::function<void()> &work) const;

    // The ERP schemas the database holds, comma-separated; empty for none.
    QString erpSchemas() const;
    QString installId() const;
    // pgcrypto's schema in this database, installing it (a trusted
    // extension) into a schema of its own when it is not there yet.
    QString cryptoSchema() const;
    // The server objects of an install over its tables: id and server key,
    // routines, owner, row-level security and grants; `beforeSecurity`
    // writes what must go in before row-level security refuses COPY.
    void installObjects(const Names &names, const std::function<void()> &beforeSecurity) const;
    // The login of an ERP user, member of the install's reading role, and
    // the ERP user itself.
    void installLogin(const QString &installId, const QString &user, const QString &password) const;
    // The ERP logins of the install that row-level security would not hold
    // (superuser, BYPASSRLS, CREATEROLE, or a member of one), a warning each.
    QStringList unboundedLogins(const QString &installId) const;

private:
    PostgresAdmin(PostgresConnection &db, bool superuser);

    PostgresConnection &m_db;
    bool m_superuser;
};

} // namespace r209
