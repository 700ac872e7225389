/*
 * Recognises the form of an installed database from its catalogue and brings it to the current
 * one. formOf() decides, run() refuses what it cannot place, adds missing indexes and then picks
 * the upgrade for the form. Both upgrades clear away the old role step before the new objects are
 * installed: the group-role one through PostgresInstaller::secure(), which makes a new id and
 * secret, the other through installObjects() with the id it finds. isCurrent() uses the same test,
 * so PostgresInstaller::addUser() and run() agree on what is current.
 */
#include "erpdb/PostgresUpgrade.h"

#include "base/Error.h"
#include "erpdb/PostgresAdmin.h"
#include "erpdb/PostgresConnection.h"

namespace r209 {

namespace {

// The form an earlier version installed, by its role step.
enum class Form { Unknown, GroupRoles, TemporaryProof, Current };

// Tests from the newest form to the oldest, and the first mark found decides: a versao column,
// then the zovek.instalacao table without it, then the group roles. A versao other than 2 is
// Unknown, even if older marks are present too.
Form formOf(const PostgresAdmin &admin)
{
    // With no such table to_regclass is null and the query finds no row, so this test needs no
    // check that the table exists.
    if (admin.exists(QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass('zovek.instalacao') "
                                    "AND attname = 'versao' AND NOT attisdropped")))
        return admin.value(QStringLiteral("SELECT versao FROM zovek.instalacao")) == QLatin1String("2") ? Form::Current : Form::Unknown;
    if (!admin.value(QStringLiteral("SELECT to_regclass('zovek.instalacao')")).isEmpty())
        return admin.exists(QStringLiteral("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                           "WHERE n.nspname = 'zovek' AND p.proname = 'temporaria_do_dono'"))
            ? Form::TemporaryProof
            : Form::Unknown;
    // Roles belong to the whole cluster, so zovek_user may be there because of another database.
    // The function and the zovek.papel table are looked up in this database, and all three must be
    // found.
    const bool groupRoles = admin.exists(QStringLiteral("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                        "WHERE n.nspname = 'zovek' AND p.proname = 'set_role'"))
        && admin.exists(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = 'zovek_user'"))
        && !admin.value(QStringLiteral("SELECT to_regclass('zovek.papel')")).isEmpty();
    return groupRoles ? Form::GroupRoles : Form::Unknown;
}

void upgradeGroupRoles(const PostgresAdmin &admin, const PostgresInstaller::KeepSecret &keep)
{
    // The logins of the earlier group role, before it loses its rights.
    QStringList logins;
    // The role name is matched in upper case, so the login maria is found for the ERP user MARIA.
    // Roles that cannot log in, or that have no ERP user, are left out and get no membership of
    // the new reading role.
    for (const QStringList &row :
         admin.db().rows(QStringLiteral("SELECT r.rolname FROM pg_roles r JOIN zovek.usuario u ON u.nome = upper(r.rolname) "
                                      "WHERE r.rolcanlogin AND pg_has_role(r.oid, 'zovek_logon', 'MEMBER') ORDER BY 1")))
        logins.append(row.constFirst());
    // Without CASCADE the drop fails if another object still depends on one of these functions,
    // and that failure ends the whole upgrade.
    admin.run(QStringLiteral("DROP FUNCTION zovek.set_role(text), zovek.liberar_papel(text), zovek.recolher_papel()"),
              QStringLiteral("Remoção do passo de papel anterior"));
    // Table, function and schema rights are separate grants in PostgreSQL: revoking those on a
    // schema would leave the ones on its tables and functions in place, so each kind is revoked by
    // itself.
    for (const QString &role : {QStringLiteral("zovek_user"), QStringLiteral("zovek_logon")}) {
        admin.run(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, "
                                 "zovek_pcp, zovek_pec FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
        admin.run(QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zovek FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
        admin.run(QStringLiteral("REVOKE ALL ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, "
                                 "zovek_pec FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
    }
    // The new roles come from here, so the grants below, which name the reading role, have to
    // follow it.
    const QString installId = PostgresInstaller::secure(admin, keep);
    const QString reader = PostgresInstaller::readerRole(installId);
    // The logins keep their names and passwords; they only gain membership of the new reading
    // role.
    for (const QString &login : std::as_const(logins))
        admin.run(QStringLiteral("GRANT %1 TO %2").arg(reader, admin.identifier(login)), QStringLiteral("Permissão do usuário %1").arg(login));
}

// The role step whose challenge and proof were temporary tables (which a
// hot standby cannot make) is replaced; roles, id and secret stay.
void upgradeTemporaryProof(const PostgresAdmin &admin)
{
    // The id is read from the database, not made anew, so the names derived from it are those of
    // the existing roles and present logins keep their membership.
    const PostgresAdmin::Names names{admin.installId(), admin.cryptoSchema()};
    const QString owner = PostgresInstaller::ownerRole(names.id);
    admin.asOwner(owner, [&] {
        // The routines whose results change type go, and the policies that
        // call them with them; the rest are replaced.
        admin.run(QStringLiteral("DROP FUNCTION zovek.prova() CASCADE; "
                                 "DROP FUNCTION zovek.provado(), zovek.desafio(), zovek.provar(bytea), zovek.temporaria_do_dono(text)"),
                  QStringLiteral("Remoção do passo de papel anterior"));
        admin.run(QStringLiteral("DO $$ DECLARE p record; BEGIN "
                                 "FOR p IN SELECT policyname, schemaname, tablename FROM pg_policies "
                                 "WHERE schemaname IN (%1) LOOP "
                                 "EXECUTE format('DROP POLICY %I ON %I.%I', p.policyname, p.schemaname, p.tablename); "
                                 "END LOOP; END $$").arg(PostgresAdmin::ErpSchemas),
                  QStringLiteral("Remoção da segurança por linha anterior"));
        admin.run(QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM %2").arg(admin.identifier(admin.value(QStringLiteral("SELECT current_database()"))), owner),
                  QStringLiteral("Permissões anteriores"));
    });
    // The empty callback means no role secret is written, unlike in PostgresInstaller::secure():
    // the row in zovek.papel stays, and the client's kept secret with it.
    admin.installObjects(names, {});
}

} // namespace

// The trace indexes play no part in this answer: a database that lacks them still counts as
// current, although run() would add them.
bool PostgresUpgrade::isCurrent(const PostgresAdmin &admin)
{
    return formOf(admin) == Form::Current;
}

PostgresUpgrade::Upgraded PostgresUpgrade::run(const QString &server, const PostgresInstaller::KeepSecret &keep)
{
    // AlreadyCurrent stands unless one of the branches below replaces it.
    Upgraded result{Upgrade::AlreadyCurrent, QString(), QStringList()};
    result.reached = PostgresAdmin::inTransaction(server, [&](const PostgresAdmin &admin) {
        const QString present = admin.erpSchemas();
        if (present.isEmpty())
            throw Error(QStringLiteral("O banco (%1) não contém o ERP; use r209 db create.").arg(admin.reached()));
        // The schema names come as one comma-separated text, so all seven of them make six commas;
        // fewer mean that only part of the ERP is there.
        if (present.count(QLatin1Char(',')) != 6)
            throw Error(QStringLiteral("O banco (%1) contém só parte dos esquemas do ERP (%2); nada foi alterado.")
                            .arg(admin.reached(), present));
        const Form form = formOf(admin);
        if (form == Form::Unknown)
            throw Error(QStringLiteral("O banco (%1) tem os esquemas do ERP numa forma que esta versão não reconhece; "
                                       "nada foi alterado.").arg(admin.reached()));
        // The lot trace's indexes came after the install's own roles: an
        // install of any form may lack them.
        const bool indexesPresent = !admin.value(QStringLiteral("SELECT to_regclass('zovek_pec.registro_abate_data_abate')")).isEmpty()
            && !admin.value(QStringLiteral("SELECT to_regclass('zovek_pcp.item_tabela_pcp_rastreabilidade')")).isEmpty();
        // One missing index is enough to run the whole script, so it can meet a database that
        // already has the other one.
        if (!indexesPresent)
            admin.run(PostgresAdmin::resourceText(QStringLiteral("trace_indexes")), QStringLiteral("Criação dos índices de rastreio"));
        // The role upgrade decides what is reported: a group-role database that also lacked the
        // indexes gives FromGroupRoles, and IndexesAdded is left for one whose form was current.
        if (form == Form::GroupRoles) {
            upgradeGroupRoles(admin, keep);
            result.what = Upgrade::FromGroupRoles;
        } else if (form == Form::TemporaryProof) {
            upgradeTemporaryProof(admin);
            result.what = Upgrade::FromTemporaryProof;
        } else if (!indexesPresent) {
            result.what = Upgrade::IndexesAdded;
        }
        // Read after the upgrade, because a group-role database has an install id only once
        // secure() has made it.
        result.warnings = admin.unboundedLogins(admin.installId());
    });
    return result;
}

} // namespace r209
