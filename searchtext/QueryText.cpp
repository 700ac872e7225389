/*
 * Edits a query held as lines by cutting it at marker lines, which are searched for from the end
 * of the list. The condition lies between the two markers and the ordering runs from its marker to
 * the last line, so replacing one leaves the other in place. A search therefore needs lines that
 * already hold both markers, WHERE first.
 */
#include "searchtext/QueryText.h"

#include "base/Error.h"

namespace r209 {

void QueryText::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_word = QVariant();
    m_hasCondition = false;
}

void QueryText::append(const QString &line)
{
    m_lines.append(line);
}

qsizetype QueryText::lastMarkerLine(const QString &marker) const
{
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        if (QStringView(m_lines[i]).trimmed() == marker)
            return i;
    }
    return -1;
}

void QueryText::setCondition(const QString &conditionLine, const QVariant &word)
{
    const qsizetype where = lastMarkerLine(WhereMarker);
    const qsizetype orderBy = lastMarkerLine(OrderByMarker);
    // A missing ORDER BY marker gives -1, which is below any found `where`, so the second test
    // catches it too.
    if (where < 0 || orderBy < where)
        throw Error(QStringLiteral("Consulta de pesquisa sem a marca da cláusula WHERE."));
    m_lines.remove(where, orderBy - where);
    m_lines.insert(where, WhereMarker);
    m_lines.insert(where + 1, conditionLine);
    m_word = word;
    m_hasCondition = true;
}

void QueryText::setOrdering(const QString &orderingLine)
{
    const qsizetype orderBy = lastMarkerLine(OrderByMarker);
    if (orderBy < 0)
        throw Error(QStringLiteral("Consulta de pesquisa sem a marca da cláusula ORDER BY."));
    m_lines.remove(orderBy, m_lines.size() - orderBy);
    m_lines.append(OrderByMarker);
    m_lines.append(orderingLine);
}

QList<QPair<QString, QVariant>> QueryText::bindings() const
{
    if (!m_hasCondition)
        return {};
    return {{WordParameter, m_word}};
}

} // namespace r209
