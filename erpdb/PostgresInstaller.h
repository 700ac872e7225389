#pragma once

#include <QString>
#include <functional>

namespace r209 {

// Installs the ERP objects on an existing PostgreSQL database: the seven
// schemas with the embedded database's tables and indexes, the server
// routines, two roles of this install (z_<id>_dono owns everything,
// z_<id>_leitor may read, every ERP login is a member of it), row-level
// security on every ERP table, a role secret of this database, and one login
// role. <id> is a random install id kept in zovek.instalacao; roles belong to
// the whole cluster, so each installed database has roles of its own.
// Connects with the URI's own credentials (or libpq's PG* environment),
// which must be allowed to create schemas and roles there. Everything happens
// in one transaction: a failure leaves nothing behind.
class PostgresInstaller
{
public:
    // Called with the install id and the role secret before the install is
    // committed, to keep the secret in the client's settings. The secret is
    // made here and never sent; its verifier goes to the server as COPY
    // data, never in a statement's text, so never in the server's log.
    using KeepSecret = std::function<void(const QString &installId, const QString &secret)>;

    // Refuses a database that already holds any of the schemas.
    static void create(const QString &uri, const QString &user, const QString &password, const KeepSecret &keep);

    // The same, then copies every data table of the embedded database in
    // `folder` into the server's tables with COPY, in the same transaction.
    static void createWithData(const QString &uri, const QString &user, const QString &password, const QString &folder,
                               const KeepSecret &keep);

    // Done: brought to this form; IndexesAdded: of this form already, but
    // without the indexes the lot trace searches by, now added.
    enum class Upgrade { Done, IndexesAdded, AlreadyCurrent };
    // Brings a database installed by an earlier version (the group roles
    // zovek_user and zovek_logon, the role step zovek.set_role) to this
    // form: its own roles and install id, a new role secret, row-level
    // security; its logins become members of the new reading role. The old
    // group roles stay (other databases of the server may still use them) but
    // lose every right here. A database of either form gets the lot trace's
    // indexes it lacks. A database it does not recognise is refused.
    static Upgrade upgrade(const QString &uri, const KeepSecret &keep);

    // The install id of a database and the names of its two roles.
    static QString ownerRole(const QString &installId) { return QStringLiteral("z_%1_dono").arg(installId); }
    static QString readerRole(const QString &installId) { return QStringLiteral("z_%1_leitor").arg(installId); }
};

} // namespace r209
