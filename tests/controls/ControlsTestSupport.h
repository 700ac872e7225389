#pragma once

#include "ModalCatcher.h"
#include "WidgetPicture.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace r209::test {

// Types `keys` into `target` one key at a time. Besides printable text:
// '\b' Backspace, '\r' Enter, '\x1b' Escape, '\x7f' Delete, and the other
// control codes 1 to 26 as Ctrl+letter (3 is Ctrl+C). Non-ASCII characters
// go through sendKeyEvent, which keyClicks cannot do.
void typeKeys(QWidget *target, const QString &keys);

// Counts the beeps of the forms while it lives.
class BeepCounter : public QObject
{
    Q_OBJECT
public:
    BeepCounter();
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// Counts the events of one type that reach `watched`.
class EventCounter : public QObject
{
    Q_OBJECT
public:
    EventCounter(QObject *watched, QEvent::Type type);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_type;
    int m_count = 0;
};

// Shows `window`, makes it the active window and waits until it is.
bool showActive(QWidget *window);

} // namespace r209::test
