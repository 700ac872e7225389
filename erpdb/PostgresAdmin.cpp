/*
 * Carries out an administrator's work on a PostgreSQL server inside a single transaction: it opens
 * the connection, finds out whether the role is a superuser and hands the work an object bound to
 * both. SQL files are loaded as resources, get the install's names filled in and run in a fixed
 * order, followed by the logins. Several steps change settings or memberships only for a while and
 * count on the surrounding transaction to undo them when something throws, so they must not be run
 * outside it.
 */
#include "erpdb/PostgresAdmin.h"

#include "base/Error.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresConnectionText.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/ScramVerifier.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <memory>

namespace r209 {

// Plain text replacement, with no quoting added: each name must already be fit to stand where the
// SQL file puts its mark.
QString PostgresAdmin::Names::apply(QString sql) const
{
    sql.replace(QStringLiteral("@dono@"), PostgresInstaller::ownerRole(id));
    sql.replace(QStringLiteral("@leitor@"), PostgresInstaller::readerRole(id));
    sql.replace(QStringLiteral("@cripto@"), crypto);
    sql.replace(QStringLiteral("@id@"), id);
    return sql;
}

PostgresAdmin::PostgresAdmin(PostgresConnection &db, bool superuser)
    : m_db(db)
    , m_superuser(superuser)
{
}

QString PostgresAdmin::inTransaction(const QString &server, const std::function<void(const PostgresAdmin &)> &work)
{
    // Declared before `admin`, which only holds a reference to the connection; work must not keep
    // `admin` after it returns.
    const std::unique_ptr<PostgresConnection> db = PostgresConnection::openAdmin(PostgresConnectionText::parse(server));
    // Values arrive as text, where PostgreSQL writes a true boolean as "t".
    const PostgresAdmin admin(*db, db->value(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"))
                                       == QLatin1String("t"));
    admin.run(QStringLiteral("BEGIN"), QString());
    try {
        work(admin);
        // Inside the try, so that a COMMIT that fails is followed by a rollback and reported like
        // any other failure.
        admin.run(QStringLiteral("COMMIT"), QString());
    } catch (...) {
        // A failing ROLLBACK is swallowed so that the caller sees the error that caused it. On a
        // lost connection none is sent, as the server drops the open transaction by itself.
        try {
            if (!db->lost())
                db->execute(QStringLiteral("ROLLBACK"));
        } catch (const Error &) {
        }
        throw;
    }
    return db->reached();
}

QString PostgresAdmin::resourceText(const QString &name)
{
    QFile file(QStringLiteral(":/erpdb/sql/postgresql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Comando SQL \"%1\" não encontrado.").arg(name));
    return QString::fromUtf8(file.readAll());
}

QString PostgresAdmin::newInstallId()
{
    QByteArray bytes(8, Qt::Uninitialized);
    // Eight bytes are filled as two 32-bit numbers from the system's generator; each byte gives
    // two hex digits, sixteen in all.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString PostgresAdmin::reached() const
{
    return m_db.reached();
}

void PostgresAdmin::run(const QString &sql, const QString &what) const
{
    m_db.execute(sql, what);
}

QString PostgresAdmin::value(const QString &sql, const QStringList &values) const
{
    return m_db.value(sql, values);
}

bool PostgresAdmin::exists(const QString &sql, const QStringList &values) const
{
    // Only the presence of a row counts, not what it holds: a condition must stand in the WHERE,
    // as in "SELECT 1 WHERE ...", since "SELECT false" would count as existing.
    return !m_db.rows(sql, values).isEmpty();
}

QString PostgresAdmin::identifier(const QString &name) const
{
    // The server quotes by its own list of reserved words: a name like maria comes back unchanged,
    // while user comes back in double quotes.
    return value(QStringLiteral("SELECT quote_ident($1)"), {name});
}

void PostgresAdmin::runUnlogged(const QString &sql, const QString &what) const
{
    // These log settings are a superuser's to change, so for others the statement runs as it is.
    if (!m_superuser) {
        run(sql, what);
        return;
    }
    const QList<QStringList> saved = m_db.rows(QStringLiteral(
        "SELECT current_setting('log_statement'), current_setting('log_min_error_statement'), "
        "current_setting('log_min_duration_statement')"));
    // Separate round trips: the server decides whether to log a query
    // string when it arrives, with the settings of that moment.
    run(QStringLiteral("SET LOCAL log_statement = 'none'; SET LOCAL log_min_error_statement = 'panic'; "
                       "SET LOCAL log_min_duration_statement = -1"),
        what);
    // If this throws, the lines below are skipped and the transaction's rollback takes back the
    // SET LOCAL values.
    run(sql, what);
    // set_config is used because SET takes no parameters; `true` keeps the values local to the
    // transaction. The saved row has its columns in the order of $1 to $3.
    m_db.rows(QStringLiteral("SELECT set_config('log_statement', $1, true), set_config('log_min_error_statement', $2, true), "
                             "set_config('log_min_duration_statement', $3, true)"),
              saved.constFirst());
}

void PostgresAdmin::asOwner(const QString &owner, const std::function<void()> &work) const
{
    // A superuser may act for any role without being a member. For others the grant is taken back
    // after the work, or by the rollback when the work throws.
    if (!m_superuser)
        run(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(owner), QStringLiteral("Permissão do instalador"));
    work();
    if (!m_superuser)
        run(QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(owner), QStringLiteral("Permissão do instalador"));
}

QString PostgresAdmin::erpSchemas() const
{
    // With no match string_agg yields NULL, which arrives here as an empty string.
    return value(QStringLiteral("SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_namespace "
                                "WHERE nspname IN (%1)").arg(ErpSchemas));
}

QString PostgresAdmin::installId() const
{
    // Throws when the table does not exist and returns an empty string when it has no row.
    return value(QStringLiteral("SELECT id FROM zovek.instalacao"));
}

QString PostgresAdmin::cryptoSchema() const
{
    // An extension can be installed only once in a database, so one already there is used wherever
    // it lives. The cast through regnamespace quotes the schema's name where needed, which makes
    // it fit for @cripto@.
    const QString present = value(QStringLiteral("SELECT extnamespace::regnamespace::text FROM pg_extension WHERE extname = 'pgcrypto'"));
    if (!present.isEmpty())
        return present;
    run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS zovek_cripto"), QStringLiteral("Criação do esquema zovek_cripto"));
    run(QStringLiteral("CREATE EXTENSION pgcrypto SCHEMA zovek_cripto"), QStringLiteral("Extensão pgcrypto"));
    return QStringLiteral("zovek_cripto");
}

void PostgresAdmin::installObjects(const Names &names, const std::function<void()> &beforeSecurity) const
{
    asOwner(PostgresInstaller::ownerRole(names.id), [&] {
        // The id and the server key first: the routines that sign read the key.
        run(names.apply(resourceText(QStringLiteral("installation"))), QStringLiteral("Identificação da instalação"));
        run(names.apply(resourceText(QStringLiteral("routines"))), QStringLiteral("Criação das rotinas"));
        run(names.apply(resourceText(QStringLiteral("ownership"))), QStringLiteral("Dono dos objetos"));
        // Row-level security refuses COPY into its tables: what goes in
        // goes before.
        if (beforeSecurity)
            beforeSecurity();
        run(names.apply(resourceText(QStringLiteral("access"))), QStringLiteral("Segurança por linha"));
        run(names.apply(resourceText(QStringLiteral("grants"))), QStringLiteral("Permissões"));
    });
}

void PostgresAdmin::installLogin(const QString &installId, const QString &user, const QString &password) const
{
    // The checks below look at the role name as the server will have it, not at the name as typed.
    // The pattern allows at most 63 characters, PostgreSQL's limit for a name, beyond which the
    // server would cut it short.
    const QString role = PostgresConnection::roleNameOf(user);
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_$]{0,62}$"));
    if (!plainName.match(role).hasMatch())
        throw Error(QStringLiteral("Nome de usuário inválido para o servidor: use letras, dígitos e _."));
    // PostgresConnection::openSession refuses an empty password, so such a login could never be
    // used.
    if (password.isEmpty())
        throw Error(QStringLiteral("A senha do usuário %1 não pode ser vazia.").arg(user));
    const QList<QStringList> found = m_db.rows(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = $1"), {role});
    const bool present = !found.isEmpty();
    // Stops before anything is written: going on would replace the password of a superuser's role.
    if (present && found.constFirst().constFirst() == QLatin1String("t"))
        throw Error(QStringLiteral("O usuário %1 já existe no servidor como superusuário; escolha outro usuário para o ERP.").arg(user));
    // The verifier is made here: the password never reaches the server.
    runUnlogged(QStringLiteral("%1 ROLE %2 LOGIN PASSWORD '%3'")
                          .arg(present ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), identifier(role),
                               ScramVerifier::make(password)),
                      QStringLiteral("Criação do usuário %1").arg(user));
    // A role just created cannot be a member yet, so the membership is looked up only for one that
    // was there before.
    const QString reader = PostgresInstaller::readerRole(installId);
    // Granting a membership the role has makes the server print a notice.
    if (!present || !exists(QStringLiteral("SELECT 1 WHERE pg_has_role($1::name, $2::name, 'MEMBER')"), {role, reader}))
        run(QStringLiteral("GRANT %1 TO %2").arg(reader, identifier(role)), QStringLiteral("Permissão do usuário %1").arg(user));
    // An ERP user already in the table keeps its row unchanged, so installing the same login again
    // is harmless here. The name is stored in upper case.
    m_db.rows(QStringLiteral("INSERT INTO zovek.usuario(nome, senha_hash) VALUES ($1, NULL) ON CONFLICT (nome) DO NOTHING"),
                  {user.toUpper()});
}

QStringList PostgresAdmin::unboundedLogins(const QString &installId) const
{
    QStringList warnings;
    // Starts from the direct members of the reading role that can log in, and keeps those that
    // reach a role with one of the three attributes. A role counts as a member of itself, so its
    // own attributes are caught as well as those of a role it belongs to through others.
    const QList<QStringList> found = m_db.rows(
        QStringLiteral("SELECT r.rolname FROM pg_roles r "
                       " WHERE r.rolcanlogin AND r.oid IN (SELECT m.member FROM pg_auth_members m WHERE m.roleid = $1::regrole) "
                       "   AND EXISTS (SELECT 1 FROM pg_roles a WHERE (a.rolsuper OR a.rolbypassrls OR a.rolcreaterole) "
                       "                 AND pg_has_role(r.oid, a.oid, 'MEMBER')) ORDER BY 1"),
        {PostgresInstaller::readerRole(installId)});
    // The single arg fills both places of %1, the description and the suggested ALTER ROLE.
    for (const QStringList &row : found)
        warnings.append(QStringLiteral("o login %1 do ERP é superusuário, ignora a segurança por linha ou cria papéis "
                                       "(CREATEROLE): pode ler tudo sem o passo do papel, que o recusa; retire-lhe esses "
                                       "atributos (ALTER ROLE %1 NOSUPERUSER NOBYPASSRLS NOCREATEROLE).")
                            .arg(row.constFirst()));
    return warnings;
}

} // namespace r209
