#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace r209 {

// What the server keeps per session: the logged-on user, whether the
// application role is enabled, the language settings and the current company.
struct EmbeddedSessionState
{
    QString user;          // upper case, as the server reports it
    QString roleHash;      // stored hash of the application role's password
    bool roleEnabled = false;
    bool nlsApplied = false;
    double empresa = 0;
};

// The ERP's server routines for the embedded database, as SQLite functions
// registered on each connection:
//   zovek_set_role(password)            enables the role (checks the stored hash)
//   zovek_set_nls_parameters()          applies the session's language settings
//   zovek_pkg_zovek_set_empresa(code)   sets the session's current company
//   zovek_pkg_zovek_get_empresa()       the current company
//   zovek_permissao_empresa(code)       1 when the user may work with the company, else 0
//   zovek_formata_cnpj(text)            see DocumentMasks::formatCnpj
//   zovek_formata_rg_inscricao(number, person type, state)   see DocumentMasks::formatRegistration
//   user()                              the logged-on user, upper case
//   sysdate()                           local clock plus zovek.relogio's offset, 'YYYY-MM-DD HH:MM:SS'
//   to_number(text)                     see OracleFormat::toNumber
//   to_char(value, model)               see OracleFormat::toChar
// Until the role is enabled the data schemas (zovek_*) cannot be read.
class ServerRoutines
{
public:
    static void install(sqlite3 *db, std::shared_ptr<EmbeddedSessionState> state);
};

} // namespace r209
