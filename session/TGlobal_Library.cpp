#include "session/TGlobal_Library.h"

#include "session/CompanyCode.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/NotificationLog.h"
#include "session/SessionTransaction.h"
#include "session/SqlCatalog.h"

#include <QRegularExpression>

namespace r209 {

TGlobal_Library::TGlobal_Library()
    : m_sqlConectionThreads(QStringLiteral("OracleConnection"))
    , m_dbxConnection(QStringLiteral("OracleConnection"))
{
    m_dbxConnection.setAfterConnect([this](DatabaseConnection &c) { DBXConnectionAfterConnect(c); });
    m_sqlConectionThreads.setBeforeConnect([this](DatabaseConnection &c) { SQLconectionThreadsBeforeConnect(c); });
    m_sqlConectionThreads.close();
}

double TGlobal_Library::defaultCompanyOf(const QString &value)
{
    return CompanyCode::fromText(value);
}

namespace {

// One session statement, its values bound by name.
void runSessionStatement(DatabaseConnection &connection, const QString &name, const QList<StatementBinding> &bindings = {})
{
    SessionTransaction::read(connection, SqlCatalog::text(SqlCatalog::SessionFolder, connection.dialect(), name), bindings);
}

} // namespace

void TGlobal_Library::DBXConnectionAfterConnect(DatabaseConnection &sender)
{
    if (FePDVOFFLine)
        return;
    const double company = defaultCompanyOf(sender.param(ConnectionParams::DefaultCompany));
    sender.setCompany(company);
    if (sender.dialect() == SqlDialect::PostgreSql) {
        // Nothing of a server session outlives a transaction: each one sets
        // the session up for itself (see SessionTransaction). One empty
        // transaction here proves the role secret at connect, as the
        // embedded database's role step does.
        SessionTransaction::run(sender, SessionTransaction::Snapshot::Statement, [] {});
        return;
    }
    enableEmbeddedRole(sender);
    runSessionStatement(sender, QStringLiteral("set_nls_parameters"));
    runSessionStatement(sender, QStringLiteral("set_empresa"), {{QStringLiteral(":empresa"), company}});
}

void TGlobal_Library::enableEmbeddedRole(DatabaseConnection &sender)
{
    // The password is bound, never spliced into the text; it must still have
    // the form the server expects (capital letters and digits).
    const QString rolePassword = LibrarySettings::required(LibrarySettings::RolePasswordKey);
    static const QRegularExpression roleForm(QStringLiteral("^[A-Z0-9]{1,30}$"));
    if (!roleForm.match(rolePassword).hasMatch())
        throw Error(QStringLiteral("Configuração \"%1\" inválida no arquivo %2: use até 30 letras maiúsculas e dígitos.")
                        .arg(LibrarySettings::RolePasswordKey, LibrarySettings::filePath()));
    runSessionStatement(sender, QStringLiteral("set_role"), {{QStringLiteral(":senha"), rolePassword}});
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(DatabaseConnection &sender)
{
    const ConnectionParams &main = m_dbxConnection.params();
    if (!FePDVOFFLine) {
        sender.setParams(main);
    } else {
        ConnectionParams params = sender.params();
        params.setValue(QStringLiteral("DriverName"), QStringLiteral("Oracle (Core Lab)"));
        params.setValue(QStringLiteral("ConnectionName"), QStringLiteral("Oracle (Core Lab)"));
        params.setValue(QStringLiteral("LibraryName"), QStringLiteral("dbexpoda.dll"));
        params.setValue(QStringLiteral("GetDriverFunc"), QStringLiteral("getSQLDriverORA"));
        params.setValue(QStringLiteral("DATABASE"), main.value(ConnectionParams::Database));
        params.setValue(QStringLiteral("USER_NAME"), QStringLiteral("ZOVEK$PDV"));
        params.setValue(QStringLiteral("PASSWORD"), LibrarySettings::required(LibrarySettings::OfflinePasswordKey));
        params.setValue(ConnectionParams::DefaultCompany, main.value(ConnectionParams::DefaultCompany));
        sender.setParams(params);
    }
    ConnectionParams params = sender.params();
    params.setValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
    sender.setParams(params);
}

void TGlobal_Library::SetEmpresa(double codigoEmpresa)
{
    const double company = CompanyCode::checked(codigoEmpresa);
    // The statement runs as a host expects (connecting first, the server's
    // errors reaching the caller); a server keeps the company only for that
    // transaction, so the session holds it for every later one.
    runSessionStatement(m_dbxConnection, QStringLiteral("set_empresa"), {{QStringLiteral(":empresa"), company}});
    m_dbxConnection.setCompany(company);
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    NotificationLog().save(msg, Nome);
}

} // namespace r209
