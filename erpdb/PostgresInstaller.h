#pragma once

#include <QString>

namespace r209 {

// Installs the ERP objects on an existing PostgreSQL database: the seven
// schemas with the embedded database's tables and indexes, the server
// routines, the group roles zovek_user (the ERP's rights, reached only
// through the role step) and zovek_logon (the role step itself), and one
// login role. Connects with the URI's own credentials (or libpq's PG*
// environment), which must be allowed to create schemas and roles.
// Everything happens in one transaction: a failure leaves nothing behind.
class PostgresInstaller
{
public:
    // Refuses a database that already holds any of the schemas.
    static void create(const QString &uri, const QString &user, const QString &password, const QString &rolePassword);

    // The same, then copies every data table of the embedded database in
    // `folder` into the server's tables with COPY, in the same transaction.
    static void createWithData(const QString &uri, const QString &user, const QString &password,
                               const QString &rolePassword, const QString &folder);

    // "sha256$<salt hex>$<digest hex>": the form zovek.liberar_papel checks.
    static QString roleSecretHash(const QString &rolePassword);
};

} // namespace r209
