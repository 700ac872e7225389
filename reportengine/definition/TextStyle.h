/*
 * Holds a text's look as a plain value; the with-methods return changed copies, so calls chain
 * from a shared base style without altering it.
 */
#pragma once

#include <QColor>
#include <QString>
#include <Qt>

namespace r209::engine {

// How a text element prints. Text is always on a transparent background.
struct TextStyle
{
    QString family = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;

    TextStyle withPointSize(double size) const { TextStyle s = *this; s.pointSize = size; return s; }
    TextStyle withBold(bool on = true) const { TextStyle s = *this; s.bold = on; return s; }
    TextStyle withItalic(bool on = true) const { TextStyle s = *this; s.italic = on; return s; }
    // Replaces the whole flag set: a vertical flag set earlier is lost unless passed again.
    TextStyle withAlignment(Qt::Alignment a) const { TextStyle s = *this; s.alignment = a; return s; }

    bool operator==(const TextStyle &other) const = default;
};

} // namespace r209::engine
