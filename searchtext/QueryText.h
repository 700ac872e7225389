#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace r209 {

// The text of a search dialog's query as a list of lines. Two comment lines
// mark where a search puts its condition and where a title click puts its
// ordering, so each can be replaced without touching the caller's statement.
// The searched word never becomes part of the text: the condition names the
// parameter :palavra and the word travels as its value.
class QueryText
{
public:
    static inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
    static inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
    static inline const QString WordParameter = QStringLiteral("palavra");

    // Replaces every line; the word goes with the old condition.
    void setLines(const QStringList &lines);
    void append(const QString &line);
    const QStringList &lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

    // Position of the last marker line (the marker alone, blanks aside), -1
    // when there is none. A marker's text inside another line (a column
    // named with it, in a condition or an ordering line) is no marker.
    qsizetype lastMarkerLine(const QString &marker) const;

    // Drops the WHERE marker and everything up to the ORDER BY marker, then
    // puts the WHERE marker back followed by `conditionLine`, which names the
    // word as :palavra. Throws r209::Error when a marker is missing.
    void setCondition(const QString &conditionLine, const QVariant &word);
    // Replaces the ORDER BY marker and everything after it by the marker and
    // `orderingLine`. Throws r209::Error when the marker is missing.
    void setOrdering(const QString &orderingLine);

    // The values to bind: the word, once a condition names it.
    QList<QPair<QString, QVariant>> bindings() const;

private:
    QStringList m_lines;
    QVariant m_word;
    bool m_hasCondition = false;
};

} // namespace r209
