#pragma once

#include <QString>
#include <QStringList>

namespace r209 {

// Finds the named placeholders (":NAME") of a statement as PostgreSQL's
// lexer would see them, and numbers them ($1, $2...) for libpq, which knows
// only numbered parameters. Text inside quoted strings (also E'' and dollar
// quoting), quoted identifiers and comments is left as it is, and so are
// "::" casts. A name used twice is one parameter.
class PostgresPlaceholderLexer
{
public:
    // A statement with its named placeholders numbered.
    struct NumberedStatement
    {
        QString text;      // the statement with $1, $2... in place of the names
        QStringList names; // names[n - 1] is the ":NAME" that $n stands for
    };

    static NumberedStatement numbered(const QString &statement);
};

} // namespace r209
