#pragma once

#include "base/SqlDialect.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace r209 {

// How the word and the search column are compared for letter case.
enum class CaseOption {
    Maiusculas, // Upper(column) against the word with a to z raised
    Minusculas, // Lower(column) against the word with A to Z lowered
    Identico,   // the column against the word as typed
};

// A comparison that names the word as the parameter :palavra, and the value
// that parameter takes.
struct SqlComparison
{
    QString text;
    QVariant value;
};

// The condition line of a word search. The word is always a bound value: what
// the user types can change what is compared, never the statement.
class WordSearch
{
public:
    // The nine operators in the order the operator list offers them.
    static const QStringList &operators();

    // The comparison for `operador` ("Iniciado", "Finalizado", "Contendo" or
    // an SQL comparison operator) and `valor`, ending in one blank.
    static SqlComparison Predicado(const QString &operador, const QString &valor);

    // "WHERE <column expression> <comparison>" for the search column `field`.
    // A date field is compared as the grid shows it: its dd/MM/yyyy text for
    // the pattern operators and for a word that is no date; by the day itself
    // for =, <, <=, >, >= and <> with a word that is a dd/MM/yyyy date.
    // A number field is read as text where letter case or a pattern applies,
    // as the embedded database does by itself.
    static SqlComparison condition(const QString &field, CaseOption option, const QString &operador,
                                   const QString &word, bool dateField = false, bool numberField = false,
                                   SqlDialect dialect = SqlDialect::Sqlite);

    static QString columnExpression(const QString &field, CaseOption option);
    // `operand` (an SQL expression) under the case option's function.
    static QString caseExpression(const QString &operand, CaseOption option);
    // Whether `operador` is one of the LIKE operators.
    static bool isPattern(const QString &operador);
    // The word as the case option sends it: only the letters a to z change.
    static QString caseValue(const QString &word, CaseOption option);
    // `name` as an SQL quoted identifier.
    static QString quotedName(const QString &name);
    // `text` without leading and trailing blanks and control characters.
    static QString trimmed(const QString &text);
};

} // namespace r209
