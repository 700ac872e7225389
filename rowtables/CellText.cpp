/*
 * Leaves a text through early exits, so an apostrophe goes only in front of one that starts like a
 * formula and is no plain number.
 */
#include "rowtables/CellText.h"

#include <QRegularExpression>

namespace r209::exports {

QString CellText::of(const QString &text)
{
    QString cell = text;
    cell.replace(QChar(0), QChar::ReplacementCharacter);
    if (cell.isEmpty() || cell == QLatin1String("-"))
        return cell;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!formulaStarts.contains(cell.front()))
        return cell;
    // "+5" and "-3,75" match and stay as they are; "-1.234,50" has two separators and gets the
    // apostrophe.
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (plainNumber.match(cell).hasMatch())
        return cell;
    return QLatin1Char('\'') + cell;
}

} // namespace r209::exports
