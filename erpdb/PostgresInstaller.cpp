/*
 * Builds an install inside one PostgresAdmin transaction. Both create() and createWithData() go
 * through install(), which makes the tables, copies data if a folder is given, adds the indexes,
 * calls secure() and then makes the first login. secure() is also what PostgresUpgrade calls on a
 * database of the group-role form, so it counts on the tables being there already. addUser() takes
 * its own path over a finished install and works as the owner role. What is thrown inside a
 * transaction's callback, by these functions or by the caller's own callbacks, ends the work
 * before the commit.
 */
#include "erpdb/PostgresInstaller.h"

#include "base/Error.h"
#include "erpdb/PostgresAdmin.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresDemoLoad.h"
#include "erpdb/PostgresUpgrade.h"
#include "erpdb/RoleProof.h"

namespace r209 {

namespace {

QString install(const QString &server, const QString &user, const QString &password, const QString &folder,
                const PostgresInstaller::KeepSecret &keep)
{
    if (user.isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Usuário e senha são obrigatórios."));
    return PostgresAdmin::inTransaction(server, [&](const PostgresAdmin &admin) {
        // The check runs in the same transaction as the creation, and an empty text means that
        // none of the ERP's schemas is there.
        const QString present = admin.erpSchemas();
        if (!present.isEmpty())
            throw Error(QStringLiteral("O banco (%1) já contém os esquemas do ERP (%2); nada foi alterado.")
                            .arg(admin.reached(), present));
        admin.run(PostgresAdmin::resourceText(QStringLiteral("schema")), QStringLiteral("Criação das tabelas"));
        // Loaded while the installer still owns the tables, before row-level
        // security is forced on them.
        if (!folder.isEmpty())
            PostgresDemoLoad::copyFolder(admin, folder);
        // After the data: an index is built faster over the rows at once.
        admin.run(PostgresAdmin::resourceText(QStringLiteral("trace_indexes")), QStringLiteral("Criação dos índices de rastreio"));
        // The login comes last because it needs the install id that secure() makes.
        const QString installId = PostgresInstaller::secure(admin, keep);
        admin.installLogin(installId, user, password);
    });
}

} // namespace

QString PostgresInstaller::secure(const PostgresAdmin &admin, const KeepSecret &keep)
{
    // The id is drawn first because both role names derive from it: an id of ab12 gives
    // z_ab12_dono and z_ab12_leitor.
    const PostgresAdmin::Names names{PostgresAdmin::newInstallId(), admin.cryptoSchema()};
    const QString owner = PostgresInstaller::ownerRole(names.id);
    const QString reader = PostgresInstaller::readerRole(names.id);
    admin.run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(owner), QStringLiteral("Criação do papel %1").arg(owner));
    admin.run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(reader), QStringLiteral("Criação do papel %1").arg(reader));
    // The secret is made here and never leaves the client; its verifier goes
    // as COPY data, which the server's log does not show (a verifier and a
    // logged challenge and answer would give the client key away).
    const QString secret = RoleProof::newSecret();
    admin.installObjects(names, [&] {
        // The tables may already hold a row for this role, from copied data or an earlier install.
        // Deleting it first leaves the verifier of the new secret as the role's only row.
        admin.run(QStringLiteral("DELETE FROM zovek.papel WHERE nome = 'ZOVEK_USER'"), QStringLiteral("Segredo do papel"));
        bool sent = false;
        // copyIn asks for data until the callback returns false: the first call hands over the
        // single row, the second ends the copy.
        admin.db().copyIn(QStringLiteral("zovek.papel(nome, senha_hash)"), [&](QByteArray &buffer) {
            if (sent)
                return false;
            // COPY's text form: a tab between the two columns, a newline after the row. The
            // verifier is a fixed prefix and hex digits, so nothing in it needs escaping.
            buffer.append("ZOVEK_USER\t" + RoleProof::verifier(secret).toLatin1() + '\n');
            sent = true;
            return true;
        });
    });
    keep(names.id, secret);
    return names.id;
}

QString PostgresInstaller::create(const QString &server, const QString &user, const QString &password, const KeepSecret &keep)
{
    return install(server, user, password, QString(), keep);
}

QString PostgresInstaller::createWithData(const QString &server, const QString &user, const QString &password,
                                          const QString &folder, const KeepSecret &keep)
{
    return install(server, user, password, folder, keep);
}

PostgresInstaller::UserAdded PostgresInstaller::addUser(const QString &server, const QString &user, const QString &password,
                                                        const QList<int> &companies,
                                                        const std::function<void(const QString &installId)> &beforeCommit)
{
    UserAdded result;
    result.reached = PostgresAdmin::inTransaction(server, [&](const PostgresAdmin &admin) {
        // to_regclass gives null, read here as an empty text, when the table does not exist, so a
        // database without the ERP gets this message rather than an SQL error.
        if (admin.value(QStringLiteral("SELECT to_regclass('zovek.instalacao')")).isEmpty() || !PostgresUpgrade::isCurrent(admin))
            throw Error(QStringLiteral("O banco (%1) não tem o ERP desta versão; instale-o com r209 db create ou atualize-o "
                                       "com r209 db upgrade.").arg(admin.reached()));
        result.installId = admin.installId();
        admin.asOwner(ownerRole(result.installId), [&] {
            admin.installLogin(result.installId, user, password);
            // The permission is stored under the upper-case user name. NOT EXISTS makes a repeat
            // harmless: for companies 1, 1 the second insert finds the first one's row and adds
            // nothing, and the same holds when addUser is run again.
            for (const int company : companies) {
                admin.db().rows(QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) "
                                             "SELECT $1, $2::integer WHERE NOT EXISTS (SELECT 1 FROM zovek.permissao_empresa "
                                             "WHERE usuario = $1 AND codigo_empresa = $2::integer)"),
                              {user.toUpper(), QString::number(company)});
            }
        });
        // Warnings are only handed back to the caller; a list that is not empty does not stop the
        // commit.
        result.warnings = admin.unboundedLogins(result.installId);
        beforeCommit(result.installId);
    });
    return result;
}

} // namespace r209
