/*
 * Sends key presses to widgets and counts the beeps and events that follow. BeepCounter listens to
 * a signal and EventCounter is an event filter, so each counts only from its construction on.
 */
#include "ControlsTestSupport.h"

#include "controls/SystemBeep.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace r209::test {

void typeKeys(QWidget *target, const QString &keys)
{
    for (const QChar ch : keys) {
        const char16_t code = ch.unicode();
        // Backspace and Return are codes 8 and 13, within the range 1 to 26 tested further down;
        // tested later, they would go out as Ctrl+H and Ctrl+M.
        if (code == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (code == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (code == 0x1b)
            QTest::keyClick(target, Qt::Key_Escape);
        else if (code == 0x7f)
            QTest::keyClick(target, Qt::Key_Delete);
        else if (code >= 1 && code <= 26)
            QTest::keyClick(target, Qt::Key(Qt::Key_A + code - 1), Qt::ControlModifier);
        else if (code < 0x80)
            QTest::keyClick(target, char(code));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

BeepCounter::BeepCounter()
{
    connect(&SystemBeep::instance(), &SystemBeep::sounded, this, [this] { ++m_count; });
}

EventCounter::EventCounter(QObject *watched, QEvent::Type type)
    : m_type(type)
{
    watched->installEventFilter(this);
}

bool EventCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == m_type)
        ++m_count;
    // False passes the event on to the watched object, so counting does not change its behaviour.
    return false;
}

bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace r209::test
