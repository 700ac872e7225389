#include "session/QtMessageLog.h"

#include "session/NotificationLog.h"

#include <QtGlobal>
#include <cstring>

namespace r209 {

namespace {

// Where messages go while installed. Allocated, never a static object: Qt
// may still log while static objects are being destroyed at exit.
struct Route
{
    NotificationLog log;
    QtMessageHandler hostHandler = nullptr; // nullptr: Qt's default was in place
    QtMessageHandler builtIn = nullptr;     // Qt's default, for a fatal message
};

Route *route = nullptr;

void logMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Writing the log may itself make Qt warn: that message is dropped.
    static thread_local bool writing = false;
    Route *current = route;
    if (!current)
        return;
    // The host chose where its messages go.
    if (current->hostHandler) {
        current->hostHandler(type, context, message);
        return;
    }
    if (!writing) {
        writing = true;
        try {
            current->log.save(QtMessageLog::lineFor(type, context.category, message),
                              QString::fromLatin1(QtMessageLog::Prefix));
        } catch (...) {
            // A log that cannot be written loses the message, never the host.
        }
        writing = false;
    }
    if (type == QtFatalMsg && current->builtIn)
        current->builtIn(type, context, message);
}

} // namespace

void QtMessageLog::install(const NotificationLog &log)
{
    if (route) {
        route->log = log;
        return;
    }
    // Installing nothing puts Qt's default back and tells what was there;
    // the next installation then returns Qt's default itself, which is how
    // a host's own handler is told from it.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    route = new Route{log, nullptr, nullptr};
    route->builtIn = qInstallMessageHandler(logMessage);
    route->hostHandler = previous == route->builtIn ? nullptr : previous;
}

void QtMessageLog::restore()
{
    if (!route)
        return;
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    if (current == logMessage)
        qInstallMessageHandler(route->hostHandler);
    else
        qInstallMessageHandler(current);
    delete std::exchange(route, nullptr);
}

bool QtMessageLog::isInstalled()
{
    return route != nullptr;
}

QString QtMessageLog::lineFor(int type, const char *category, const QString &message)
{
    QString kind;
    switch (type) {
    case QtDebugMsg:
        kind = QStringLiteral("Depuração");
        break;
    case QtInfoMsg:
        kind = QStringLiteral("Informação");
        break;
    case QtWarningMsg:
        kind = QStringLiteral("Aviso");
        break;
    case QtCriticalMsg:
        kind = QStringLiteral("Erro");
        break;
    default:
        kind = QStringLiteral("Erro fatal");
        break;
    }
    if (category && std::strcmp(category, "default") != 0)
        kind += QStringLiteral(" (%1)").arg(QString::fromUtf8(category));
    return kind + QStringLiteral(": ") + message.simplified();
}

} // namespace r209
