/*
 * Beeps through QApplication, then emits sounded() from one lazily created object.
 */
#include "controls/SystemBeep.h"

#include <QApplication>

namespace r209 {

SystemBeep &SystemBeep::instance()
{
    static SystemBeep beep;
    return beep;
}

void SystemBeep::play()
{
    QApplication::beep();
    emit instance().sounded();
}

} // namespace r209
