#include "erpdb/ServerRoutines.h"

#include "erpdb/DateModelText.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/ServerTextFunctions.h"
#include "erpdb/SqliteValues.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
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

EmbeddedSessionState &stateOf(sqlite3_context *context)
{
    return **static_cast<StatePtr *>(sqlite3_user_data(context));
}

void resultNumber(sqlite3_context *context, double value)
{
    // Only a whole number inside the 64-bit range may be converted; anything
    // else (fractions, infinities, NaN, huge values) stays a double.
    const bool whole = std::isfinite(value) && std::fabs(value) < 9.2e18 && value == std::trunc(value);
    if (whole)
        sqlite3_result_int64(context, qint64(value));
    else
        sqlite3_result_double(context, value);
}

void setRole(sqlite3_context *context, int, sqlite3_value **argv)
{
    EmbeddedSessionState &state = stateOf(context);
    if (state.roleHash.isEmpty() || !PasswordHash::verify(textArg(argv[0]), state.roleHash)) {
        resultError(context, QStringLiteral("ORA-01979: senha ausente ou inválida para o papel ZOVEK_USER"));
        return;
    }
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
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return false;
    }
    bind(statement);
    const int rc = sqlite3_step(statement);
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
                sqlite3_bind_double(s, 2, code);
            },
            [&](sqlite3_stmt *) { allowed = true; }))
        return;
    sqlite3_result_int(context, allowed ? 1 : 0);
}

void sysdate(sqlite3_context *context, int, sqlite3_value **)
{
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
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string_view(text, std::size_t(sqlite3_value_bytes(value))) : std::string_view();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of one to fifteen plain digits, else nothing.
std::optional<qint64> plainDigits(std::string_view text)
{
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void toNumber(sqlite3_context *context, int, sqlite3_value **argv)
{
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
    if (const std::optional<qint64> digits = plainDigits(textBytes(argv[0]))) {
        sqlite3_result_int64(context, *digits);
        return;
    }
    const QString text = textArg(argv[0]);
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (text.trimmed().isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    if (!number.match(text).hasMatch()) {
        resultError(context, QStringLiteral("ORA-01722: número inválido: '%1'").arg(text));
        return;
    }
    resultNumber(context, text.trimmed().toDouble());
}

bool isNumberModel(std::string_view model)
{
    if (model.empty())
        return false;
    for (const char c : model) {
        if (c != '0' && c != '9')
            return false;
    }
    return true;
}

QString notADate(const QString &dateText)
{
    return QStringLiteral("ORA-01861: o literal não corresponde à string de formato: '%1'").arg(dateText);
}

QString unknownDateModel(const QString &model)
{
    return QStringLiteral("ORA-01821: formato de data não reconhecido: '%1'").arg(model);
}

void toCharRoutine(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string_view model = textBytes(argv[1]);
    if (!isNumberModel(model)) {
        // The report formats a date of every lot: straight on SQLite's bytes.
        const std::string_view date = textBytes(argv[0]);
        QVarLengthArray<char, 64> out(qsizetype(model.size()));
        std::size_t size = 0;
        switch (DateModelText::format(date, model, out.data(), size)) {
        case DateModelText::Outcome::Written:
            sqlite3_result_text(context, out.data(), int(size), SQLITE_TRANSIENT);
            return;
        case DateModelText::Outcome::NotADate:
            resultError(context, notADate(QString::fromUtf8(date.data(), qsizetype(date.size()))));
            return;
        case DateModelText::Outcome::UnknownModel:
            resultError(context, unknownDateModel(QString::fromUtf8(model.data(), qsizetype(model.size()))));
            return;
        }
    }
    const QString numberModel = QString::fromLatin1(model.data(), qsizetype(model.size()));
    QString error;
    QString text;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        text = ServerRoutines::toChar(sqlite3_value_double(argv[0]), numberModel, &error);
    } else {
        // Text given to a number model is converted first, as to_number would.
        bool ok = false;
        const double number = textArg(argv[0]).trimmed().toDouble(&ok);
        if (!ok)
            error = QStringLiteral("ORA-01722: número inválido: '%1'").arg(textArg(argv[0]));
        else
            text = ServerRoutines::toChar(number, numberModel, &error);
    }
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
    resultText(context, ServerRoutines::formatCnpj(textArg(argv[0])));
}

void formataRgInscricao(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, ServerRoutines::formatRegistration(textArg(argv[0]), textArg(argv[1]), textArg(argv[2])));
}

// Reading the ERP's data schemas needs the application role.
int authorize(void *userData, int action, const char *, const char *, const char *database, const char *)
{
    const auto &state = *static_cast<const EmbeddedSessionState *>(userData);
    if (action == SQLITE_READ && database && qstrnicmp(database, "zovek_", 6) == 0 && !state.roleEnabled)
        return SQLITE_DENY;
    return SQLITE_OK;
}

void destroyState(void *p)
{
    delete static_cast<StatePtr *>(p);
}

// Applies a mask of '0' digit places to exactly as many digits.
QString applyMask(const QString &digits, const QString &mask)
{
    QString out;
    qsizetype d = 0;
    for (const QChar c : mask)
        out.append(c == QLatin1Char('0') ? digits.at(d++) : c);
    return out;
}

bool allDigits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text).hasMatch();
}

} // namespace

QString ServerRoutines::formatCnpj(const QString &value)
{
    if (!allDigits(value))
        return value;
    if (value.size() == 14)
        return applyMask(value, QStringLiteral("00.000.000/0000-00"));
    if (value.size() == 11)
        return applyMask(value, QStringLiteral("000.000.000-00"));
    return value;
}

// State registrations of legal persons ('J') get the mask of their state when
// the number has that state's length; identity numbers of natural persons ('F')
// of nine digits print as 00.000.000-0. Anything else is returned unchanged.
QString ServerRoutines::formatRegistration(const QString &number, const QString &personType, const QString &state)
{
    if (!allDigits(number))
        return number;
    if (personType.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        return number.size() == 9 ? applyMask(number, QStringLiteral("00.000.000-0")) : number;
    static const QHash<QString, QString> masks{
        {QStringLiteral("SP"), QStringLiteral("000.000.000.000")},
        {QStringLiteral("MG"), QStringLiteral("000.000000.00-00")},
        {QStringLiteral("PR"), QStringLiteral("00000000-00")},
        {QStringLiteral("RS"), QStringLiteral("000/0000000")},
        {QStringLiteral("SC"), QStringLiteral("000.000.000")},
        {QStringLiteral("GO"), QStringLiteral("00.000.000-0")},
        {QStringLiteral("MS"), QStringLiteral("00.000.000-0")},
        {QStringLiteral("MT"), QStringLiteral("0000000000-0")},
        {QStringLiteral("RO"), QStringLiteral("0000000000000-0")},
        {QStringLiteral("TO"), QStringLiteral("00.000.000-0")},
        {QStringLiteral("BA"), QStringLiteral("000.000.00-0")},
    };
    const QString mask = masks.value(state.toUpper());
    if (mask.isEmpty() || mask.count(QLatin1Char('0')) != number.size())
        return number;
    return applyMask(number, mask);
}

QString ServerRoutines::toChar(double number, const QString &model, QString *error)
{
    const QByteArray modelBytes = model.toUtf8();
    if (!isNumberModel(std::string_view(modelBytes.constData(), std::size_t(modelBytes.size())))) {
        *error = QStringLiteral("ORA-01481: modelo de formato de número inválido: '%1'").arg(model);
        return {};
    }
    const qsizetype places = model.size();
    const QString overflow(places + 1, QLatin1Char('#'));
    if (!std::isfinite(number))
        return overflow;
    const double magnitude = std::round(std::fabs(number)); // half away from zero
    const QString digits = QString::number(magnitude, 'f', 0);
    if (digits.size() > places)
        return overflow;
    // Places left of the digits show zeros from the model's first '0' on, blanks before it.
    const qsizetype firstZero = model.indexOf(QLatin1Char('0'));
    QString body;
    for (qsizetype i = 0; i < places - digits.size(); ++i)
        body.append(firstZero >= 0 && i >= firstZero ? QLatin1Char('0') : QLatin1Char(' '));
    body.append(digits);
    // One sign position in front: a blank, or '-' right before the first shown character.
    if (number < 0 && magnitude > 0) {
        qsizetype shown = 0;
        while (body.at(shown) == QLatin1Char(' '))
            ++shown;
        return body.left(shown) + QLatin1Char('-') + body.mid(shown);
    }
    return QLatin1Char(' ') + body;
}

QString ServerRoutines::toChar(const QString &dateText, const QString &model, QString *error)
{
    const QByteArray date = dateText.toUtf8();
    const QByteArray modelBytes = model.toUtf8();
    QVarLengthArray<char, 64> out(modelBytes.size());
    std::size_t size = 0;
    switch (DateModelText::format(std::string_view(date.constData(), std::size_t(date.size())),
                                  std::string_view(modelBytes.constData(), std::size_t(modelBytes.size())), out.data(),
                                  size)) {
    case DateModelText::Outcome::Written:
        break;
    case DateModelText::Outcome::NotADate:
        *error = notADate(dateText);
        return {};
    case DateModelText::Outcome::UnknownModel:
        *error = unknownDateModel(model);
        return {};
    }
    return QString::fromUtf8(out.data(), qsizetype(size));
}

void ServerRoutines::install(sqlite3 *db, std::shared_ptr<EmbeddedSessionState> state)
{
    struct Routine
    {
        const char *name;
        int arguments;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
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
        {"to_char", 2, toCharRoutine, true},
    };
    for (const Routine &r : routines) {
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, r.name, r.arguments, flags, new StatePtr(state), r.function, nullptr,
                                   nullptr, destroyState);
    }
    // The functions' user data keep the state alive until the connection closes.
    sqlite3_set_authorizer(db, authorize, state.get());
    ServerTextFunctions::install(db);
}

} // namespace r209
