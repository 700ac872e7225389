#pragma once

#include <QLocale>
#include <QString>

namespace r209 {

// The library's own format settings: Brazilian Portuguese numbers and the
// short date format set at load. Kept apart from QLocale's process-wide
// default, which belongs to the host.
class FormatSettings
{
public:
    static QLocale locale();
    static QString shortDateFormat();
    static void setShortDateFormat(const QString &format);
};

} // namespace r209
