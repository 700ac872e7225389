#pragma once

#include <QObject>

namespace r209 {

// The one place every beep of the forms goes through: a refused key, a failed
// range check. Tests connect to sounded() to observe beeps that make no sound
// offscreen.
class SystemBeep : public QObject
{
    Q_OBJECT

public:
    static SystemBeep &instance();

    // Sounds the platform's default beep and announces it.
    static void play();

signals:
    void sounded();

private:
    SystemBeep() = default;
};

} // namespace r209
