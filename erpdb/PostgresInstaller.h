#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace r209 {

class PostgresAdmin;

// Installs the ERP objects on an existing PostgreSQL database: the seven
// schemas with the embedded database's tables and indexes, the server
// routines, two roles of this install (z_<id>_dono owns everything,
// z_<id>_leitor may read, every ERP login is a member of it), row-level
// security on every table, the server key that signs the role step, a role
// secret of this database, and one login role. <id> is a random install id
// kept in zovek.instalacao; roles belong to the whole cluster, so each
// installed database has roles of its own. Connects with the connection
// text's own credentials (or libpq's PG* environment), which must be allowed
// to create schemas and roles there, and only to a server that can write
// (see PostgresConnection::openAdmin). Everything happens in one
// transaction: a failure leaves nothing behind.
//
// A login's password verifier is computed here, never the password sent;
// an installer that is a superuser keeps the verifier out of the server's
// statement log as well (otherwise it reaches that log as psql's \password
// would send it).
class PostgresInstaller
{
public:
    // Called with the install id and the role secret before the install is
    // committed, to keep the secret in the client's settings. The secret is
    // made here and never sent; its verifier goes to the server as COPY
    // data, never in a statement's text, so never in the server's log.
    using KeepSecret = std::function<void(const QString &installId, const QString &secret)>;

    // Refuses a database that already holds any of the schemas. Returns the
    // server reached ("host H, porta P, banco D").
    static QString create(const QString &server, const QString &user, const QString &password, const KeepSecret &keep);

    // The same, then copies every data table of the embedded database in
    // `folder` into the server's tables with COPY, in the same transaction.
    static QString createWithData(const QString &server, const QString &user, const QString &password,
                                  const QString &folder, const KeepSecret &keep);

    struct UserAdded
    {
        QString installId;
        QString reached;
        QStringList warnings;
    };
    // Adds an ERP user to an installed database: its login role (lower
    // case, password verifier made here), its membership of the reading
    // role, the ERP user and its permission for each of `companies`. A login
    // of that name that exists already gets the new password.
    // `beforeCommit` runs with the install id last, before the commit; what
    // it throws undoes it all.
    static UserAdded addUser(const QString &server, const QString &user, const QString &password,
                             const QList<int> &companies, const std::function<void(const QString &installId)> &beforeCommit);

    // The roles, id, server objects and role secret of a new install over
    // its tables (a new database, or one of the oldest form), in `admin`'s
    // transaction; returns the install id.
    static QString secure(const PostgresAdmin &admin, const KeepSecret &keep);

    // The names of an install's two roles.
    static QString ownerRole(const QString &installId) { return QStringLiteral("z_%1_dono").arg(installId); }
    static QString readerRole(const QString &installId) { return QStringLiteral("z_%1_leitor").arg(installId); }
};

} // namespace r209
