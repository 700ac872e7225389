/*
 * Checks for an active modal window every 5 ms, including inside a blocking dialog's own event
 * loop, and records each message box before accepting it.
 */
#include "ModalWatcher.h"

#include <QApplication>
#include <QMessageBox>

ModalWatcher::ModalWatcher(std::function<void(QWidget *)> onOtherWindow)
    : m_onOtherWindow(std::move(onOtherWindow))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start();
}

void ModalWatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        messages.append(box->text());
        switch (box->icon()) {
        case QMessageBox::Information:
            iconNames.append(QStringLiteral("information"));
            break;
        case QMessageBox::Warning:
            iconNames.append(QStringLiteral("warning"));
            break;
        // Question boxes and boxes without an icon are also recorded as critical, keeping both
        // lists the same length.
        default:
            iconNames.append(QStringLiteral("critical"));
            break;
        }
        box->accept();
        return;
    }
    if (m_onOtherWindow)
        m_onOtherWindow(modal);
}
