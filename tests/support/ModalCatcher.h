#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the modal windows that open while it lives: every message box is
// closed with OK and what it said is kept; any other modal window is handed
// to `onOtherWindow` (which must close it), or left alone without one.
class ModalCatcher : public QObject
{
    Q_OBJECT

public:
    explicit ModalCatcher(std::function<void(QWidget *)> onOtherWindow = {});

    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }
    QList<int> icons() const { return m_icons; } // QMessageBox::Icon values
    // "information", "warning" or "critical" (any other icon) per box.
    QStringList iconNames() const;

private:
    void poll();

    QTimer m_timer;
    std::function<void(QWidget *)> m_onOtherWindow;
    QStringList m_texts;
    QStringList m_titles;
    QList<int> m_icons;
};
