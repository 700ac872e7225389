#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the modal windows that an action opens: message boxes are
// confirmed and their texts kept; any other modal window is handed to a
// callback (which must close it).
class ModalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ModalWatcher(std::function<void(QWidget *)> onOtherWindow = {});

    QStringList messages;   // texts of the message boxes, in order
    QStringList iconNames;  // "information", "warning", "critical"

private:
    void poll();

    QTimer m_timer;
    std::function<void(QWidget *)> m_onOtherWindow;
};
