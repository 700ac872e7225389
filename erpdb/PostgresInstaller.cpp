#include "erpdb/PostgresInstaller.h"

#include "base/Error.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/EmbeddedSchema.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresConnectionText.h"
#include "erpdb/RoleProof.h"
#include "erpdb/ScramVerifier.h"
#include "base/SqlErrorText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <utility>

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

// The administrator's transaction on the server.
struct Admin
{
    PostgresConnection &db;
    bool superuser;

    void run(const QString &sql, const QString &what) const { db.execute(sql, what); }
    QString value(const QString &sql, const QStringList &values = {}) const { return db.value(sql, values); }
    bool exists(const QString &sql, const QStringList &values = {}) const { return !db.rows(sql, values).isEmpty(); }
    QString identifier(const QString &name) const { return value(QStringLiteral("SELECT quote_ident($1)"), {name}); }

    // A statement that carries a password verifier. The server's statement
    // log would show it (and, when it fails, the statement with its error):
    // a superuser switches both off for this one statement.
    void runUnlogged(const QString &sql, const QString &what) const
    {
        if (!superuser) {
            run(sql, what);
            return;
        }
        const QList<QStringList> saved = db.rows(QStringLiteral(
            "SELECT current_setting('log_statement'), current_setting('log_min_error_statement'), "
            "current_setting('log_min_duration_statement')"));
        // Separate round trips: the server decides whether to log a query
        // string when it arrives, with the settings of that moment.
        run(QStringLiteral("SET LOCAL log_statement = 'none'; SET LOCAL log_min_error_statement = 'panic'; "
                           "SET LOCAL log_min_duration_statement = -1"),
            what);
        run(sql, what);
        db.rows(QStringLiteral("SELECT set_config('log_statement', $1, true), set_config('log_min_error_statement', $2, true), "
                               "set_config('log_min_duration_statement', $3, true)"),
                saved.constFirst());
    }

    // Runs `work` as a member of the install's owner role, which an
    // administrator who is no superuser holds only for that while.
    void asOwner(const QString &owner, const std::function<void()> &work) const
    {
        if (!superuser)
            run(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(owner), QStringLiteral("Permissão do instalador"));
        work();
        if (!superuser)
            run(QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(owner), QStringLiteral("Permissão do instalador"));
    }
};

// 16 lower-case hex digits: role names stay short and need no quoting.
QString newInstallId()
{
    QByteArray bytes(8, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// pgcrypto's schema in this database, installing it (a trusted extension)
// into a schema of its own when it is not there yet.
QString cryptoSchema(const Admin &admin)
{
    const QString present = admin.value(QStringLiteral("SELECT extnamespace::regnamespace::text FROM pg_extension WHERE extname = 'pgcrypto'"));
    if (!present.isEmpty())
        return present;
    admin.run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS zovek_cripto"), QStringLiteral("Criação do esquema zovek_cripto"));
    admin.run(QStringLiteral("CREATE EXTENSION pgcrypto SCHEMA zovek_cripto"), QStringLiteral("Extensão pgcrypto"));
    return QStringLiteral("zovek_cripto");
}

QString installIdOf(const Admin &admin)
{
    return admin.value(QStringLiteral("SELECT id FROM zovek.instalacao"));
}

// The login of an ERP user, member of the install's reading role, and the
// ERP user itself.
void installLogin(const Admin &admin, const QString &installId, const QString &user, const QString &password)
{
    const QString role = PostgresConnection::roleNameOf(user);
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_$]{0,62}$"));
    if (!plainName.match(role).hasMatch())
        throw Error(QStringLiteral("Nome de usuário inválido para o servidor: use letras, dígitos e _."));
    if (password.isEmpty())
        throw Error(QStringLiteral("A senha do usuário %1 não pode ser vazia.").arg(user));
    const QList<QStringList> found = admin.db.rows(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = $1"), {role});
    const bool present = !found.isEmpty();
    if (present && found.constFirst().constFirst() == QLatin1String("t"))
        throw Error(QStringLiteral("O usuário %1 já existe no servidor como superusuário; escolha outro usuário para o ERP.").arg(user));
    // The verifier is made here: the password never reaches the server.
    admin.runUnlogged(QStringLiteral("%1 ROLE %2 LOGIN PASSWORD '%3'")
                          .arg(present ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), admin.identifier(role),
                               ScramVerifier::make(password)),
                      QStringLiteral("Criação do usuário %1").arg(user));
    const QString reader = PostgresInstaller::readerRole(installId);
    // Granting a membership the role has makes the server print a notice.
    if (!present || !admin.exists(QStringLiteral("SELECT 1 WHERE pg_has_role($1::name, $2::name, 'MEMBER')"), {role, reader}))
        admin.run(QStringLiteral("GRANT %1 TO %2").arg(reader, admin.identifier(role)), QStringLiteral("Permissão do usuário %1").arg(user));
    admin.db.rows(QStringLiteral("INSERT INTO zovek.usuario(nome, senha_hash) VALUES ($1, NULL) ON CONFLICT (nome) DO NOTHING"),
                  {user.toUpper()});
}

// The ERP logins of the install that row-level security would not hold:
// one that is, or is a member of, a superuser, a role that ignores
// row-level security or one that makes roles.
QStringList unboundedLogins(const Admin &admin, const QString &installId)
{
    QStringList warnings;
    const QList<QStringList> found = admin.db.rows(
        QStringLiteral("SELECT r.rolname FROM pg_roles r "
                       " WHERE r.rolcanlogin AND r.oid IN (SELECT m.member FROM pg_auth_members m WHERE m.roleid = $1::regrole) "
                       "   AND EXISTS (SELECT 1 FROM pg_roles a WHERE (a.rolsuper OR a.rolbypassrls OR a.rolcreaterole) "
                       "                 AND pg_has_role(r.oid, a.oid, 'MEMBER')) ORDER BY 1"),
        {PostgresInstaller::readerRole(installId)});
    for (const QStringList &row : found)
        warnings.append(QStringLiteral("o login %1 do ERP é superusuário, ignora a segurança por linha ou cria papéis "
                                       "(CREATEROLE): pode ler tudo sem o passo do papel, que o recusa; retire-lhe esses "
                                       "atributos (ALTER ROLE %1 NOSUPERUSER NOBYPASSRLS NOCREATEROLE).")
                            .arg(row.constFirst()));
    return warnings;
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

void copyTable(const Admin &admin, QSqlDatabase &source, const QString &schema, const QString &table)
{
    QSqlQuery rows(source);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT * FROM %1.%2").arg(schema, table)))
        throw Error(SqlErrorText::of(rows.lastError()));
    QStringList columns;
    const QSqlRecord record = rows.record();
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    admin.db.copyIn(QStringLiteral("%1.%2(%3)").arg(schema, table, columns.join(QStringLiteral(", "))),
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

void copyData(const Admin &admin, const QString &folder)
{
    const QString sourceName = connectionName("copy-source");
    try {
        QSqlDatabase source = EmbeddedDatabase::openAdmin(sourceName, folder);
        // The server keeps its own logons, role secret and clock row.
        admin.run(QStringLiteral("DELETE FROM zovek.relogio"), QStringLiteral("zovek.relogio"));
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
                copyTable(admin, source, schema, table);
            }
        }
        admin.run(QStringLiteral("ANALYZE"), QStringLiteral("ANALYZE"));
    } catch (...) {
        EmbeddedDatabase::close(sourceName);
        throw;
    }
    EmbeddedDatabase::close(sourceName);
}

// The server objects of an install over its tables: routines, id and
// server key, owner, the role secret's verifier, row-level security and
// grants.
void installObjects(const Admin &admin, const InstallNames &names, const std::function<void()> &beforeSecurity)
{
    admin.asOwner(PostgresInstaller::ownerRole(names.id), [&] {
        // The id and the server key first: the routines that sign read the key.
        admin.run(names.apply(resourceText(QStringLiteral("installation"))), QStringLiteral("Identificação da instalação"));
        admin.run(names.apply(resourceText(QStringLiteral("routines"))), QStringLiteral("Criação das rotinas"));
        admin.run(names.apply(resourceText(QStringLiteral("ownership"))), QStringLiteral("Dono dos objetos"));
        // Row-level security refuses COPY into its tables: what goes in
        // goes before.
        if (beforeSecurity)
            beforeSecurity();
        admin.run(names.apply(resourceText(QStringLiteral("access"))), QStringLiteral("Segurança por linha"));
        admin.run(names.apply(resourceText(QStringLiteral("grants"))), QStringLiteral("Permissões"));
    });
}

// A new install's roles and server objects, and its role secret; the
// tables are there already.
QString secure(const Admin &admin, const PostgresInstaller::KeepSecret &keep)
{
    const InstallNames names{newInstallId(), cryptoSchema(admin)};
    const QString owner = PostgresInstaller::ownerRole(names.id);
    const QString reader = PostgresInstaller::readerRole(names.id);
    admin.run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(owner), QStringLiteral("Criação do papel %1").arg(owner));
    admin.run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(reader), QStringLiteral("Criação do papel %1").arg(reader));
    // The secret is made here and never leaves the client; its verifier goes
    // as COPY data, which the server's log does not show (a verifier and a
    // logged challenge and answer would give the client key away).
    const QString secret = RoleProof::newSecret();
    installObjects(admin, names, [&] {
        admin.run(QStringLiteral("DELETE FROM zovek.papel WHERE nome = 'ZOVEK_USER'"), QStringLiteral("Segredo do papel"));
        bool sent = false;
        admin.db.copyIn(QStringLiteral("zovek.papel(nome, senha_hash)"), [&](QByteArray &buffer) {
            if (sent)
                return false;
            buffer.append("ZOVEK_USER\t" + RoleProof::verifier(secret).toLatin1() + '\n');
            sent = true;
            return true;
        });
    });
    keep(names.id, secret);
    return names.id;
}

// Runs `work` in one transaction on the administrator's connection to
// `server`; returns the server reached.
QString inTransaction(const QString &server, const std::function<void(const Admin &)> &work)
{
    const std::unique_ptr<PostgresConnection> db = PostgresConnection::openAdmin(PostgresConnectionText::parse(server));
    const Admin admin{*db, db->value(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")) == QLatin1String("t")};
    admin.run(QStringLiteral("BEGIN"), QString());
    try {
        work(admin);
        admin.run(QStringLiteral("COMMIT"), QString());
    } catch (...) {
        try {
            if (!db->lost())
                db->execute(QStringLiteral("ROLLBACK"));
        } catch (const Error &) {
        }
        throw;
    }
    return db->reached();
}

// The ERP schemas the database holds, comma-separated; empty for none.
QString erpSchemasOf(const Admin &admin)
{
    return admin.value(QStringLiteral("SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_namespace "
                                      "WHERE nspname IN (%1)").arg(ErpSchemas));
}

QString install(const QString &server, const QString &user, const QString &password, const QString &folder,
                const PostgresInstaller::KeepSecret &keep)
{
    if (user.isEmpty() || password.isEmpty())
        throw Error(QStringLiteral("Usuário e senha são obrigatórios."));
    return inTransaction(server, [&](const Admin &admin) {
        const QString present = erpSchemasOf(admin);
        if (!present.isEmpty())
            throw Error(QStringLiteral("O banco (%1) já contém os esquemas do ERP (%2); nada foi alterado.")
                            .arg(admin.db.reached(), present));
        admin.run(resourceText(QStringLiteral("schema")), QStringLiteral("Criação das tabelas"));
        // Loaded while the installer still owns the tables, before row-level
        // security is forced on them.
        if (!folder.isEmpty())
            copyData(admin, folder);
        // After the data: an index is built faster over the rows at once.
        admin.run(resourceText(QStringLiteral("trace_indexes")), QStringLiteral("Criação dos índices de rastreio"));
        const QString installId = secure(admin, keep);
        installLogin(admin, installId, user, password);
    });
}

// The form an earlier version installed, by its role step.
enum class Form { Unknown, GroupRoles, TemporaryProof, Current };

Form formOf(const Admin &admin)
{
    if (admin.exists(QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass('zovek.instalacao') "
                                    "AND attname = 'versao' AND NOT attisdropped")))
        return admin.value(QStringLiteral("SELECT versao FROM zovek.instalacao")) == QLatin1String("2") ? Form::Current : Form::Unknown;
    if (!admin.value(QStringLiteral("SELECT to_regclass('zovek.instalacao')")).isEmpty())
        return admin.exists(QStringLiteral("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                           "WHERE n.nspname = 'zovek' AND p.proname = 'temporaria_do_dono'"))
            ? Form::TemporaryProof
            : Form::Unknown;
    const bool groupRoles = admin.exists(QStringLiteral("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                        "WHERE n.nspname = 'zovek' AND p.proname = 'set_role'"))
        && admin.exists(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = 'zovek_user'"))
        && !admin.value(QStringLiteral("SELECT to_regclass('zovek.papel')")).isEmpty();
    return groupRoles ? Form::GroupRoles : Form::Unknown;
}

void upgradeGroupRoles(const Admin &admin, const PostgresInstaller::KeepSecret &keep)
{
    // The logins of the earlier group role, before it loses its rights.
    QStringList logins;
    for (const QStringList &row :
         admin.db.rows(QStringLiteral("SELECT r.rolname FROM pg_roles r JOIN zovek.usuario u ON u.nome = upper(r.rolname) "
                                      "WHERE r.rolcanlogin AND pg_has_role(r.oid, 'zovek_logon', 'MEMBER') ORDER BY 1")))
        logins.append(row.constFirst());
    admin.run(QStringLiteral("DROP FUNCTION zovek.set_role(text), zovek.liberar_papel(text), zovek.recolher_papel()"),
              QStringLiteral("Remoção do passo de papel anterior"));
    for (const QString &role : {QStringLiteral("zovek_user"), QStringLiteral("zovek_logon")}) {
        admin.run(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, "
                                 "zovek_pcp, zovek_pec FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
        admin.run(QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zovek FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
        admin.run(QStringLiteral("REVOKE ALL ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, "
                                 "zovek_pec FROM %1").arg(role), QStringLiteral("Permissões anteriores"));
    }
    const QString installId = secure(admin, keep);
    const QString reader = PostgresInstaller::readerRole(installId);
    for (const QString &login : std::as_const(logins))
        admin.run(QStringLiteral("GRANT %1 TO %2").arg(reader, admin.identifier(login)), QStringLiteral("Permissão do usuário %1").arg(login));
}

// The role step whose challenge and proof were temporary tables (which a
// hot standby cannot make) is replaced; roles, id and secret stay.
void upgradeTemporaryProof(const Admin &admin)
{
    const InstallNames names{installIdOf(admin), cryptoSchema(admin)};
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
                                 "END LOOP; END $$").arg(ErpSchemas),
                  QStringLiteral("Remoção da segurança por linha anterior"));
        admin.run(QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM %2").arg(admin.identifier(admin.value(QStringLiteral("SELECT current_database()"))), owner),
                  QStringLiteral("Permissões anteriores"));
    });
    installObjects(admin, names, {});
}

} // namespace

QString PostgresInstaller::create(const QString &server, const QString &user, const QString &password, const KeepSecret &keep)
{
    return install(server, user, password, QString(), keep);
}

QString PostgresInstaller::createWithData(const QString &server, const QString &user, const QString &password,
                                          const QString &folder, const KeepSecret &keep)
{
    return install(server, user, password, folder, keep);
}

PostgresInstaller::Upgraded PostgresInstaller::upgrade(const QString &server, const KeepSecret &keep)
{
    Upgraded result{Upgrade::AlreadyCurrent, QString(), QStringList()};
    result.reached = inTransaction(server, [&](const Admin &admin) {
        const QString present = erpSchemasOf(admin);
        if (present.isEmpty())
            throw Error(QStringLiteral("O banco (%1) não contém o ERP; use r209 db create.").arg(admin.db.reached()));
        if (present.count(QLatin1Char(',')) != 6)
            throw Error(QStringLiteral("O banco (%1) contém só parte dos esquemas do ERP (%2); nada foi alterado.")
                            .arg(admin.db.reached(), present));
        const Form form = formOf(admin);
        if (form == Form::Unknown)
            throw Error(QStringLiteral("O banco (%1) tem os esquemas do ERP numa forma que esta versão não reconhece; "
                                       "nada foi alterado.").arg(admin.db.reached()));
        // The lot trace's indexes came after the install's own roles: an
        // install of any form may lack them.
        const bool indexesPresent = !admin.value(QStringLiteral("SELECT to_regclass('zovek_pec.registro_abate_data_abate')")).isEmpty()
            && !admin.value(QStringLiteral("SELECT to_regclass('zovek_pcp.item_tabela_pcp_rastreabilidade')")).isEmpty();
        if (!indexesPresent)
            admin.run(resourceText(QStringLiteral("trace_indexes")), QStringLiteral("Criação dos índices de rastreio"));
        if (form == Form::GroupRoles) {
            upgradeGroupRoles(admin, keep);
            result.what = Upgrade::FromGroupRoles;
        } else if (form == Form::TemporaryProof) {
            upgradeTemporaryProof(admin);
            result.what = Upgrade::FromTemporaryProof;
        } else if (!indexesPresent) {
            result.what = Upgrade::IndexesAdded;
        }
        result.warnings = unboundedLogins(admin, installIdOf(admin));
    });
    return result;
}

PostgresInstaller::UserAdded PostgresInstaller::addUser(const QString &server, const QString &user, const QString &password,
                                                        const QList<int> &companies,
                                                        const std::function<void(const QString &installId)> &beforeCommit)
{
    UserAdded result;
    result.reached = inTransaction(server, [&](const Admin &admin) {
        if (admin.value(QStringLiteral("SELECT to_regclass('zovek.instalacao')")).isEmpty() || formOf(admin) != Form::Current)
            throw Error(QStringLiteral("O banco (%1) não tem o ERP desta versão; instale-o com r209 db create ou atualize-o "
                                       "com r209 db upgrade.").arg(admin.db.reached()));
        result.installId = installIdOf(admin);
        admin.asOwner(ownerRole(result.installId), [&] {
            installLogin(admin, result.installId, user, password);
            for (const int company : companies) {
                admin.db.rows(QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) "
                                             "SELECT $1, $2::integer WHERE NOT EXISTS (SELECT 1 FROM zovek.permissao_empresa "
                                             "WHERE usuario = $1 AND codigo_empresa = $2::integer)"),
                              {user.toUpper(), QString::number(company)});
            }
        });
        result.warnings = unboundedLogins(admin, result.installId);
        beforeCommit(result.installId);
    });
    return result;
}

} // namespace r209
