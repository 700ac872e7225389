#pragma once

#include "reportengine/definition/RowSource.h"

#include <QAction>
#include <QList>
#include <QVariant>

#include <functional>

class QWidget;

namespace r209 {

// A value of the report's rows printed where the user points in the
// preview: the field and row it was printed from.
struct PreviewDataPoint
{
    const engine::RowSource *rows = nullptr;
    int field = -1;
    qsizetype row = -1;

    QString fieldName() const { return rows->fieldName(field); }
    QVariant value() const { return rows->value(row, field); }
    // Another field of the same row, by name; null when the rows have none.
    QVariant valueOf(const QString &name) const
    {
        const int index = rows->indexOf(name);
        return index < 0 ? QVariant() : rows->value(row, index);
    }
};

// What the report offers in the preview's popup menu at a printed value:
// actions (made children of `window`, the preview) put above the window's
// own items; none, or no provider, leaves the menu as it is.
using PreviewContextActions = std::function<QList<QAction *>(const PreviewDataPoint &point, QWidget *window)>;

} // namespace r209
