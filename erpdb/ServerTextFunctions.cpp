#include "erpdb/ServerTextFunctions.h"

#include "base/Error.h"
#include "erpdb/SqliteValues.h"

#include <QList>
#include <optional>
#include <sqlite3.h>

namespace r209 {

namespace {

using namespace r209::sqlite;

// The server's UPPER and LOWER work on every letter, not only on a to z.
void upper(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(context);
    else
        resultText(context, textArg(argv[0]).toUpper());
}

void lower(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(context);
    else
        resultText(context, textArg(argv[0]).toLower());
}

// LIKE as the server evaluates it: case-sensitive, % for any run, _ for one
// character, an optional escape character.
bool likeMatches(const QList<uint> &text, const QList<uint> &pattern, std::optional<uint> escape)
{
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const uint c = pattern[p];
            if (escape && c == *escape && p + 1 < pattern.size()) {
                if (pattern[p + 1] == text[t]) {
                    ++t;
                    p += 2;
                    continue;
                }
            } else if (c == '%') {
                starP = p++;
                starT = t;
                continue;
            } else if (c == '_' || c == text[t]) {
                ++t;
                ++p;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

// like(pattern, text[, escape]), which SQLite calls for "text LIKE pattern".
void like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    std::optional<uint> escape;
    if (argc == 3) {
        const QList<uint> e = textArg(argv[2]).toUcs4();
        if (e.size() != 1) {
            resultError(context, QStringLiteral("ORA-01425: o caractere de escape deve ser uma string de tamanho 1"));
            return;
        }
        escape = e.first();
    }
    sqlite3_result_int(context, likeMatches(textArg(argv[1]).toUcs4(), textArg(argv[0]).toUcs4(), escape) ? 1 : 0);
}

} // namespace

void ServerTextFunctions::install(sqlite3 *db)
{
    // "name" is always a name on the server, never a text: an unknown column
    // must fail rather than compare as a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    struct Function
    {
        const char *name;
        int arguments;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    };
    static const Function functions[] = {
        {"upper", 1, upper}, {"lower", 1, lower}, {"like", 2, like}, {"like", 3, like},
    };
    for (const Function &f : functions) {
        if (sqlite3_create_function_v2(db, f.name, f.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       f.function, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Error(QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

} // namespace r209
