#include "session/TGlobal_Library.h"

#include "session/CompanyCode.h"
#include "session/Error.h"
#include "session/LibrarySettings.h"
#include "session/NotificationLog.h"
#include "session/SqlStatement.h"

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

void TGlobal_Library::DBXConnectionAfterConnect(DatabaseConnection &sender)
{
    if (FePDVOFFLine)
        return;
    const SqlDialect dialect = sender.dialect();

    // The password is bound, never spliced into the text; it must still have
    // the form the server expects (capital letters and digits).
    const QString rolePassword = LibrarySettings::required(LibrarySettings::RolePasswordKey);
    static const QRegularExpression roleForm(QStringLiteral("^[A-Z0-9]{1,30}$"));
    if (!roleForm.match(rolePassword).hasMatch())
        throw Error(QStringLiteral("Configuração \"%1\" inválida no arquivo %2: use até 30 letras maiúsculas e dígitos.")
                        .arg(LibrarySettings::RolePasswordKey, LibrarySettings::filePath()));
    {
        SqlStatement role(sender);
        role.setText(SqlCatalog::text(SqlCatalog::SessionFolder, dialect, QStringLiteral("set_role")));
        role.bind(QStringLiteral("senha"), rolePassword);
        role.execute();
    }
    {
        SqlStatement nls(sender);
        nls.setText(SqlCatalog::text(SqlCatalog::SessionFolder, dialect, QStringLiteral("set_nls_parameters")));
        nls.execute();
    }
    SqlStatement company(sender);
    company.setText(SqlCatalog::text(SqlCatalog::SessionFolder, dialect, QStringLiteral("set_empresa")));
    company.bind(QStringLiteral("empresa"), defaultCompanyOf(sender.param(ConnectionParams::DefaultCompany)));
    company.execute();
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
    SqlStatement query(m_dbxConnection);
    query.setText(SqlCatalog::text(SqlCatalog::SessionFolder, m_dbxConnection.dialect(), QStringLiteral("set_empresa")));
    query.bind(QStringLiteral("empresa"), CompanyCode::checked(codigoEmpresa));
    query.execute();
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    NotificationLog().save(msg, Nome);
}

} // namespace r209
