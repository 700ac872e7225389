#include "session/TGlobal_Library.h"

#include "erpdb/RoleProof.h"
#include "session/CompanyCode.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/NotificationLog.h"
#include "session/SessionQueries.h"
#include "session/SqlCatalog.h"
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

namespace {

// The server's role step: the secret this settings file keeps for the
// database's install id answers the server's challenge; the secret itself
// is never sent. The proof lasts as long as this backend.
void proveRoleOnServer(DatabaseConnection &connection)
{
    QString installId;
    try {
        installId = SessionValue(connection, QStringLiteral("instalacao"), QStringLiteral("ID")).toString();
    } catch (const Error &error) {
        if (!error.message().contains(QStringLiteral("zovek.instalacao")))
            throw;
        throw Error(QStringLiteral("O banco de dados do servidor foi instalado por uma versão anterior; "
                                   "atualize-o com r209 db upgrade."));
    }
    const QString secret = LibrarySettings::roleSecret(installId);
    const QByteArray challenge = QByteArray::fromHex(
        SessionValue(connection, QStringLiteral("desafio"), QStringLiteral("DESAFIO")).toString().toLatin1());
    const QString answer = QString::fromLatin1(RoleProof::answer(secret, challenge).toHex());
    if (!SessionValue(connection, QStringLiteral("provar"), QStringLiteral("PROVADO"), {{QStringLiteral("prova"), answer}}).toBool())
        throw Error(QStringLiteral("ORA-01979: senha ausente ou inválida para o papel ZOVEK_USER (%1 no arquivo %2)")
                        .arg(LibrarySettings::roleSecretKey(installId), LibrarySettings::filePath()));
}

} // namespace

void TGlobal_Library::DBXConnectionAfterConnect(DatabaseConnection &sender)
{
    if (FePDVOFFLine)
        return;
    const SqlDialect dialect = sender.dialect();
    if (dialect == SqlDialect::PostgreSql)
        proveRoleOnServer(sender);
    else
        enableEmbeddedRole(sender);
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

void TGlobal_Library::enableEmbeddedRole(DatabaseConnection &sender)
{
    // The password is bound, never spliced into the text; it must still have
    // the form the server expects (capital letters and digits).
    const QString rolePassword = LibrarySettings::required(LibrarySettings::RolePasswordKey);
    static const QRegularExpression roleForm(QStringLiteral("^[A-Z0-9]{1,30}$"));
    if (!roleForm.match(rolePassword).hasMatch())
        throw Error(QStringLiteral("Configuração \"%1\" inválida no arquivo %2: use até 30 letras maiúsculas e dígitos.")
                        .arg(LibrarySettings::RolePasswordKey, LibrarySettings::filePath()));
    SqlStatement role(sender);
    role.setText(SqlCatalog::text(SqlCatalog::SessionFolder, SqlDialect::Sqlite, QStringLiteral("set_role")));
    role.bind(QStringLiteral("senha"), rolePassword);
    role.execute();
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
