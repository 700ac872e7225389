/*
 * Polls from a timer for the active modal widget, so it can answer a dialog whose exec() is
 * blocking the test: the dialog's nested event loop still delivers the ticks. Texts, titles and
 * icons are appended together, one entry each per box.
 */
#include "ModalCatcher.h"

#include <QApplication>
#include <QMessageBox>

ModalCatcher::ModalCatcher(std::function<void(QWidget *)> onOtherWindow)
    : m_onOtherWindow(std::move(onOtherWindow))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::poll);
    m_timer.start();
}

QStringList ModalCatcher::iconNames() const
{
    QStringList names;
    for (const int icon : m_icons) {
        if (icon == QMessageBox::Information)
            names.append(QStringLiteral("information"));
        else if (icon == QMessageBox::Warning)
            names.append(QStringLiteral("warning"));
        else
            names.append(QStringLiteral("critical"));
    }
    return names;
}

void ModalCatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_texts.append(box->text());
        m_titles.append(box->windowTitle());
        m_icons.append(int(box->icon()));
        box->done(QMessageBox::Ok);
        return;
    }
    // A window still open at the next tick is handed over again.
    if (m_onOtherWindow)
        m_onOtherWindow(modal);
}
