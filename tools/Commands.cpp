/*
 * Holds the table that ties the words of each command to its usage text and to the function that
 * runs it. A command whose function is declared in the header but has no row here cannot be found
 * through this table.
 */
#include "tools/Commands.h"

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<ToolCommand> &toolCommands()
{
    // The words are separate list items, one to three per command: "db" alone is no entry, and "db
    // user add" needs all three.
    static const QList<ToolCommand> commands{
        {{QStringLiteral("db"), QStringLiteral("create")}, "db create DIR|URL --user U [--password P]", runDbCreate},
        {{QStringLiteral("db"), QStringLiteral("demo")}, "db demo DIR|URL [--orders N] [--seed S]", runDbDemo},
        {{QStringLiteral("db"), QStringLiteral("upgrade")}, "db upgrade DIR|URL", runDbUpgrade},
        {{QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("add")}, "db user add URL NOME --company N[,N...] [--secret-file ARQUIVO]", runDbUserAdd},
        {{QStringLiteral("rows")}, "rows --db DIR|URL --user U [--password P] --company N --from DD/MM/YYYY --to DD/MM/YYYY [--manifest N] [--order N]", runRows},
        {{QStringLiteral("open")}, "open --db DIR|URL --user U [--password P] [--company N] [--modeless] [--library FILE]", runOpen},
        {{QStringLiteral("pdf")}, "pdf --db DIR|URL --user U [--password P] --company N --from DD/MM/YYYY --to DD/MM/YYYY [--manifest N] [--order N] [--new-page-per-order] --out FILE.pdf [--png DIR]", runPdf},
        {{QStringLiteral("xlsx")}, "xlsx --db DIR|URL --user U [--password P] --company N --from DD/MM/YYYY --to DD/MM/YYYY [--manifest N] [--order N] --out FILE.xlsx", runXlsx},
        {{QStringLiteral("trace")}, "trace --db DIR|URL --user U [--password P] --company N [--lot CODE]... [--sif N] [--product CODE] [--slaughter-from DD/MM/YYYY --slaughter-to DD/MM/YYYY] [--production-from DD/MM/YYYY --production-to DD/MM/YYYY] [--from DD/MM/YYYY --to DD/MM/YYYY] [--unexpired] [--out FILE.pdf|FILE.xlsx [--new-page-per-customer]]", runTrace},
        {{QStringLiteral("pick")}, "pick --db DIR|URL --user U [--password P] --sql FILE [--multiple]", runPick},
    };
    return commands;
}
