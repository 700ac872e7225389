/*
 * Helpers that send keys to a widget, count or answer what the program does in return, and show or
 * photograph windows. The counters and the message box catcher hook into Qt when constructed, so a
 * test creates them before the action they are to observe.
 */
#include "FrameworkTestSupport.h"

#include "framework/SystemBeep.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace r209::test {

void typeKeys(QWidget *target, const QString &keys)
{
    for (const QChar ch : keys) {
        const char16_t code = ch.unicode();
        // Backspace (8) and Return (13) also lie in the range 1 to 26, so they must be tested
        // before the Ctrl branch. There, code 3 becomes Key_A + 2, which is Ctrl+C.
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

MessageBoxCatcher::MessageBoxCatcher()
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCatcher::poll);
    m_timer.start(5);
}

MessageBoxCatcher::~MessageBoxCatcher() = default;

void MessageBoxCatcher::poll()
{
    // The timer also fires inside the event loop of a modal box. Other modal widgets give a null
    // cast and are left open.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts << box->text();
    m_titles << box->windowTitle();
    m_icons << int(box->icon());
    box->done(QMessageBox::Ok);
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
    // Returning false lets the event go on to the widget, so counting does not change behaviour.
    return false;
}

bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

bool savePicture(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(R209_PICTURE_FOLDER);
    QDir().mkpath(folder);
    // A folder that could not be created shows up here, as save() then returns false.
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace r209::test
