#pragma once

#include <QApplication>

namespace r209 {

// The hourglass for the life of one query; the default cursor comes back on
// every way out, an exception included.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace r209
