/*
 * Gives an SQLite connection the functions that the ERP's SQL expects from its server. install()
 * registers them with one shared session state, through which they work together: setRole() checks
 * the password and sets the flag that authorize() tests before data may be read, and setEmpresa()
 * stores the company that getEmpresa() returns. permissaoEmpresa() and sysdate() query the
 * database through the calling connection, while the conversions and masks depend on their
 * arguments alone.
 */
#include "erpdb/ServerRoutines.h"

#include "erpdb/DocumentMasks.h"
#include "erpdb/OracleFormat.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/ServerTextFunctions.h"
#include "erpdb/SqliteValues.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <sqlite3.h>

namespace r209 {

namespace {

using namespace r209::sqlite;

using StatePtr = std::shared_ptr<EmbeddedSessionState>;

// The user data is a shared_ptr on the heap, made in install(), hence the two dereferences: one
// for SQLite's pointer, one for the shared_ptr.
EmbeddedSessionState &stateOf(sqlite3_context *context)
{
    return **static_cast<StatePtr *>(sqlite3_user_data(context));
}

void resultNumber(sqlite3_context *context, double value)
{
    // Only a whole number inside the 64-bit range may be converted; anything
    // else (fractions, infinities, NaN, huge values) stays a double.
    const bool whole = std::isfinite(value) && std::fabs(value) < 9.2e18 && value == std::trunc(value);
    // 12.0 goes out as the integer 12 and 12.5 as a double. The limit of 9.2e18 lies just below
    // the largest 64-bit integer, about 9.223e18, so the conversion cannot overflow.
    if (whole)
        sqlite3_result_int64(context, qint64(value));
    else
        sqlite3_result_double(context, value);
}

void setRole(sqlite3_context *context, int, sqlite3_value **argv)
{
    EmbeddedSessionState &state = stateOf(context);
    // With no stored hash the role cannot be enabled by any password. A refused call leaves the
    // flag as it was, so a role enabled earlier stays enabled.
    if (state.roleHash.isEmpty() || !PasswordHash::verify(textArg(argv[0]), state.roleHash)) {
        resultError(context, QStringLiteral("ORA-01979: senha ausente ou inválida para o papel ZOVEK_USER"));
        return;
    }
    // SQLite asks the authorizer while it prepares a statement, so this call must have run before
    // a query on the data schemas is prepared; one statement cannot do both.
    state.roleEnabled = true;
    sqlite3_result_null(context);
}

void setNlsParameters(sqlite3_context *context, int, sqlite3_value **)
{
    stateOf(context).nlsApplied = true;
    sqlite3_result_null(context);
}

void setEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    // SQLite reads a null, or text that is no number, as 0 here.
    stateOf(context).empresa = sqlite3_value_double(argv[0]);
    sqlite3_result_null(context);
}

void getEmpresa(sqlite3_context *context, int, sqlite3_value **)
{
    resultNumber(context, stateOf(context).empresa);
}

void user(sqlite3_context *context, int, sqlite3_value **)
{
    resultText(context, stateOf(context).user);
}

// Runs a one-value query on the routine's own connection; null when no row.
bool queryValue(sqlite3_context *context, const char *sql, const std::function<void(sqlite3_stmt *)> &bind,
                const std::function<void(sqlite3_stmt *)> &read)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    sqlite3_stmt *statement = nullptr;
    // On failure there is no statement to finalize. The error becomes the function's result, and
    // false tells the caller to return without setting another.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return false;
    }
    bind(statement);
    const int rc = sqlite3_step(statement);
    // Only the first row is read. Without one `read` is not called and the caller's variable keeps
    // its starting value, which still counts as success.
    if (rc == SQLITE_ROW)
        read(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return false;
    }
    return true;
}

void permissaoEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    const QByteArray name = stateOf(context).user.toUtf8();
    const double code = sqlite3_value_double(argv[0]);
    bool allowed = false;
    if (!queryValue(
            context, "SELECT 1 FROM zovek.permissao_empresa WHERE usuario = ?1 AND codigo_empresa = ?2",
            [&](sqlite3_stmt *s) {
                sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                // The code is bound as a double, and SQLite compares numbers by value, so 3.0
                // finds a stored 3.
                sqlite3_bind_double(s, 2, code);
            },
            [&](sqlite3_stmt *) { allowed = true; }))
        return;
    sqlite3_result_int(context, allowed ? 1 : 0);
}

void sysdate(sqlite3_context *context, int, sqlite3_value **)
{
    // Stays 0 when the clock row is missing, which gives the machine's own local time; a row with
    // 3600 puts the clock one hour ahead.
    qint64 offset = 0;
    if (!queryValue(
            context, "SELECT deslocamento_segundos FROM zovek.relogio WHERE id = 1", [](sqlite3_stmt *) {},
            [&](sqlite3_stmt *s) { offset = sqlite3_column_int64(s, 0); }))
        return;
    const QDateTime now = QDateTime::currentDateTime().addSecs(offset);
    resultText(context, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

std::string_view textBytes(sqlite3_value *value)
{
    // The text is fetched before its length because this call may convert the value, and the
    // length has to be that of the converted text. The view points into SQLite's memory, so it
    // must not outlive the function call. Null gives an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string_view(text, std::size_t(sqlite3_value_bytes(value))) : std::string_view();
}

void toNumber(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Numbers pass through unchanged, without a trip through text that could cost digits of a
    // large integer.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        return;
    default:
        break;
    }
    // Product codes are plain digits nearly always: those are read straight
    // from SQLite's bytes, without a QString per call.
    if (const std::optional<qint64> digits = OracleFormat::plainDigits(textBytes(argv[0]))) {
        sqlite3_result_int64(context, *digits);
        return;
    }
    // Three outcomes: an error text, no number at all, which becomes null, or a number, which
    // resultNumber() returns as an integer if it is whole.
    QString error;
    const std::optional<double> number = OracleFormat::toNumber(textArg(argv[0]), &error);
    if (!error.isEmpty())
        resultError(context, error);
    else if (!number)
        sqlite3_result_null(context);
    else
        resultNumber(context, *number);
}

void toChar(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string_view model = textBytes(argv[1]);
    QString error;
    // The model alone picks the path: one that is no number model is taken as a date model,
    // whatever the type of the first argument.
    if (!OracleFormat::isNumberModel(model)) {
        // The report formats a date of every lot: straight on SQLite's bytes.
        QVarLengthArray<char, 64> out(qsizetype(model.size()));
        // The buffer has exactly as many bytes as the model, and that bounds what
        // OracleFormat::toChar may write: DD/MM/YYYY leaves room for 10. Up to 64 bytes need no
        // heap allocation.
        std::size_t size = 0;
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the buffer ends
        // with this function.
        if (OracleFormat::toChar(textBytes(argv[0]), model, out.data(), size, &error))
            sqlite3_result_text(context, out.data(), int(size), SQLITE_TRANSIENT);
        else
            resultError(context, error);
        return;
    }
    const QString numberModel = QString::fromLatin1(model.data(), qsizetype(model.size()));
    // The type is read before textArg() touches the value, since SQLite does not define it after a
    // conversion.
    const int type = sqlite3_value_type(argv[0]);
    // Text given to a number model is converted first, as to_number would.
    const QString text = type == SQLITE_INTEGER || type == SQLITE_FLOAT
                             ? OracleFormat::toChar(sqlite3_value_double(argv[0]), numberModel, &error)
                             : OracleFormat::numberTextToChar(textArg(argv[0]), numberModel, &error);
    if (!error.isEmpty())
        resultError(context, error);
    else
        resultText(context, text);
}

void formataCnpj(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, DocumentMasks::formatCnpj(textArg(argv[0])));
}

void formataRgInscricao(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Only a null first argument makes the result null; the other two go to the mask as they come.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, DocumentMasks::formatRegistration(textArg(argv[0]), textArg(argv[1]), textArg(argv[2])));
}

// Reading the ERP's data schemas needs the application role.
int authorize(void *userData, int action, const char *, const char *, const char *database, const char *)
{
    const auto &state = *static_cast<const EmbeddedSessionState *>(userData);
    // The prefix has its underscore on purpose: zovek_fis or zovek_ven need the role, but the
    // schema zovek does not, so permissaoEmpresa() and sysdate() can read their tables before it
    // is enabled. Only reads of columns are tested. A denial makes the statement fail to prepare
    // instead of returning nulls.
    if (action == SQLITE_READ && database && qstrnicmp(database, "zovek_", 6) == 0 && !state.roleEnabled)
        return SQLITE_DENY;
    return SQLITE_OK;
}

void destroyState(void *p)
{
    // Frees one function's shared_ptr; the state itself goes with the last one that holds it.
    delete static_cast<StatePtr *>(p);
}

} // namespace

void ServerRoutines::install(sqlite3 *db, std::shared_ptr<EmbeddedSessionState> state)
{
    struct Routine
    {
        const char *name;
        int arguments;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
        // True only where the same arguments give the same result, as SQLite may then reuse a
        // result within a statement. Functions that read the session, the tables or the clock must
        // keep it false.
        bool deterministic;
    };
    static const Routine routines[] = {
        {"zovek_set_role", 1, setRole, false},
        {"zovek_set_nls_parameters", 0, setNlsParameters, false},
        {"zovek_pkg_zovek_set_empresa", 1, setEmpresa, false},
        {"zovek_pkg_zovek_get_empresa", 0, getEmpresa, false},
        {"zovek_permissao_empresa", 1, permissaoEmpresa, false},
        {"zovek_formata_cnpj", 1, formataCnpj, true},
        {"zovek_formata_rg_inscricao", 3, formataRgInscricao, true},
        {"user", 0, user, false},
        {"sysdate", 0, sysdate, false},
        {"to_number", 1, toNumber, true},
        {"to_char", 2, toChar, true},
    };
    for (const Routine &r : routines) {
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Each function gets a shared_ptr of its own because SQLite calls destroyState once for
        // each registration; one pointer shared by all would be deleted several times.
        sqlite3_create_function_v2(db, r.name, r.arguments, flags, new StatePtr(state), r.function, nullptr,
                                   nullptr, destroyState);
    }
    // The functions' user data keep the state alive until the connection closes.
    sqlite3_set_authorizer(db, authorize, state.get());
    ServerTextFunctions::install(db);
}

} // namespace r209
