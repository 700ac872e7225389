/*
 * Turns the shared logon options into a logged-on library with its company set. The constructor
 * takes the folder, user and company, readPassword() the password, and logOn() hands them to the
 * connection, so readPassword() has to run before logOn(). outputGuard() needs only the folder.
 */
#include "tools/ToolLogon.h"

#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "session/CompanyQueries.h"
#include "session/TGlobal_Library.h"
#include "tools/ToolOptions.h"

using r209::Error;

QSet<QString> ToolLogon::optionNames()
{
    return {QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("company")};
}

ToolLogon::ToolLogon(const ToolOptions &options)
{
    m_folder = options.required(QStringLiteral("db"));
    m_user = options.user();
    if (!options.has(QStringLiteral("company")))
        throw Error(QStringLiteral("Falta a opção --company."));
    m_company = double(options.code(QStringLiteral("company")));
}

void ToolLogon::readPassword(const ToolOptions &options)
{
    m_password = options.password();
}

void ToolLogon::logOn(r209::TGlobal_Library &library) const
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    // The permission query below runs on this same connection, so the logon parameters come first.
    connection.setParam(r209::ConnectionParams::Database, m_folder);
    connection.setParam(r209::ConnectionParams::UserName, m_user);
    connection.setParam(r209::ConnectionParams::Password, m_password);
    library.SetEmpresa(m_company);
    // Fifteen digits print a company such as 2147483647 whole; the default six would give
    // 2.14748e+09.
    if (!r209::CompanyQueries::companyAllowed(connection, m_company))
        throw Error(QStringLiteral("O usuário %1 não tem permissão para a empresa %2.")
                        .arg(m_user.toUpper(), QString::number(m_company, 'g', 15)));
}

r209::OutputGuard ToolLogon::outputGuard() const
{
    return r209::OutputGuard({m_folder});
}
