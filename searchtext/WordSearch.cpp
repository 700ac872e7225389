/*
 * Builds the WHERE line of a word search together with the value to bind to it. The condition
 * method picks one of two paths: a date column goes through to_char and is matched as text, while
 * other columns pass through the case option, which is applied to both the column and the word.
 * Both paths get the operator and the parameter from Predicado, which decides where the percent
 * signs go. The methods keep no state between calls, so the text and the value of one result
 * belong together.
 */
#include "searchtext/WordSearch.h"

#include "searchtext/SearchSql.h"

#include <QDate>

namespace r209 {

namespace {

// The trailing blank is part of every comparison text, so whatever is appended later cannot run
// into the parameter name.
const QString Placeholder = QStringLiteral(":palavra ");

} // namespace

const QStringList &WordSearch::operators()
{
    static const QStringList list{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>"),
    };
    return list;
}

SqlComparison WordSearch::Predicado(const QString &operador, const QString &valor)
{
    // Trimming comes before the percent signs are added; otherwise " ana " under "Contendo" would
    // look for the blanks as well. Here it binds "%ana%".
    const QString value = trimmed(valor);
    const QString like = QStringLiteral("LIKE ") + Placeholder;
    const QString percent = QStringLiteral("%");
    // A % or _ typed by the user keeps its pattern meaning, as it would inside
    // a literal.
    if (operador == QLatin1String("Contendo"))
        return {like, percent + value + percent};
    // "Iniciado" with "ana" binds "ana%", and "Finalizado" binds "%ana". An empty word leaves a
    // bare "%", which matches every text that is not null.
    if (operador == QLatin1String("Iniciado"))
        return {like, value + percent};
    if (operador == QLatin1String("Finalizado"))
        return {like, percent + value};
    // The server reads an empty text as null, so "= ''" matches nothing.
    return {operador + QLatin1Char(' ') + Placeholder, value.isEmpty() ? QVariant() : QVariant(value)};
}

bool WordSearch::isPattern(const QString &operador)
{
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado");
}

SqlComparison WordSearch::condition(const QString &field, CaseOption option, const QString &operador,
                                    const QString &word, bool dateField, bool numberField, SqlDialect dialect)
{
    if (dateField) {
        // to_char reads a date column on every server; 'YYYY-MM-DD' text
        // sorts as the days do, dd/MM/yyyy text is what the grid shows.
        const bool patternOperator = isPattern(operador);
        const QString typed = trimmed(word);
        QDate day = QDate::fromString(typed, QStringLiteral("dd/MM/yyyy"));
        // The second format takes days and months typed without a leading zero, such as 5/3/2024.
        if (!day.isValid())
            day = QDate::fromString(typed, QStringLiteral("d/M/yyyy"));
        // Pattern operators skip this branch even for a full date, since their word may be a mere
        // piece of the text shown in the grid.
        if (!patternOperator && day.isValid()) {
            // The year-first form makes text order equal day order: "<" with 5/3/2024 binds
            // "2024-03-05", so 2024-02-28 counts as smaller although its day number is higher.
            const SqlComparison comparison = Predicado(operador, day.toString(QStringLiteral("yyyy-MM-dd")));
            return {QStringLiteral("WHERE to_char(") + quotedName(field) + QStringLiteral(", 'YYYY-MM-DD') ")
                        + comparison.text,
                    comparison.value};
        }
        // Reached by pattern operators and by words that are no date: "Contendo" with "03/2024"
        // finds the days of March 2024. An ordering operator here compares day-first text, not
        // days.
        const SqlComparison comparison = Predicado(operador, typed);
        return {QStringLiteral("WHERE to_char(") + quotedName(field) + QStringLiteral(", 'DD/MM/YYYY') ")
                    + comparison.text,
                comparison.value};
    }
    // The word is changed in the same direction as the column; otherwise Upper(column) could not
    // equal a word typed in small letters.
    const SqlComparison comparison = Predicado(operador, caseValue(word, option));
    QString operand = quotedName(field);
    // With Identico and a plain comparison a number column stays uncast, so it is compared in its
    // own type and not digit by digit as text.
    if (numberField && (option != CaseOption::Identico || isPattern(operador)))
        operand = SearchSql::asText(dialect, operand);
    return {QStringLiteral("WHERE ") + caseExpression(operand, option) + QLatin1Char(' ') + comparison.text,
            comparison.value};
}

QString WordSearch::columnExpression(const QString &field, CaseOption option)
{
    return caseExpression(quotedName(field), option);
}

QString WordSearch::caseExpression(const QString &operand, CaseOption option)
{
    switch (option) {
    case CaseOption::Maiusculas:
        return QStringLiteral("Upper(") + operand + QLatin1Char(')');
    case CaseOption::Minusculas:
        return QStringLiteral("Lower(") + operand + QLatin1Char(')');
    case CaseOption::Identico:
        break;
    }
    return operand;
}

QString WordSearch::caseValue(const QString &word, CaseOption option)
{
    QString value = word;
    // Accented letters fall outside both ranges and stay as typed: "são" becomes "SãO" under
    // Maiusculas.
    for (QChar &c : value) {
        if (option == CaseOption::Maiusculas && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        else if (option == CaseOption::Minusculas && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return value;
}

QString WordSearch::quotedName(const QString &name)
{
    QString inner = name;
    // Doubling inner quotes keeps the whole name inside one identifier: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString WordSearch::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The limit is the blank, so tabs and line breaks go as well, but a no-break space stays. A
    // text of blanks alone lets `begin` reach `end` and gives an empty text.
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace r209
