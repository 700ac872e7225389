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
//   zovek_formata_cnpj(text)            14 digits as 00.000.000/0000-00, 11 as 000.000.000-00
//   zovek_formata_rg_inscricao(number, person type, state)   see FormatRegistration
//   user()                              the logged-on user, upper case
//   sysdate()                           local clock plus zovek.relogio's offset, 'YYYY-MM-DD HH:MM:SS'
//   to_number(text)                     fails naming the value when it is no number
//   to_char(value, model)               see toChar
// Until the role is enabled the data schemas (zovek_*) cannot be read.
class ServerRoutines
{
public:
    static void install(sqlite3 *db, std::shared_ptr<EmbeddedSessionState> state);

    static QString formatCnpj(const QString &value);
    static QString formatRegistration(const QString &number, const QString &personType, const QString &state);

    // Oracle's to_char for the models the statements use: a number model of
    // '0' and '9' digit places ("0000", "09") with its sign position, rounded
    // half away from zero, and number signs ('#', one more than the places)
    // when the value does not fit; or a date model applied to database
    // date-time text as DateModelText formats it (the SQL function and this
    // share it). Sets `error` and returns a null string for anything else.
    static QString toChar(double number, const QString &model, QString *error);
    static QString toChar(const QString &dateText, const QString &model, QString *error);
};

} // namespace r209
