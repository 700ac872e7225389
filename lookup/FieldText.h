#pragma once

#include <QString>
#include <QVariant>

namespace r209 {

// The text form of a field value as grids show it and as the search dialogs
// hand it back: Brazilian number and date formats, an empty text for null.
class FieldText
{
public:
    static QString of(const QVariant &value);
};

} // namespace r209
