#include "session/QtMessageLog.h"

#include "session/NotificationLog.h"

#include <QtGlobal>
#include <atomic>
#include <cstring>

namespace r209 {

namespace {

// Where messages go while installed. A route never changes and is never
// freed: a host thread may be inside logMessage with it while another
// thread installs a new one or restores the host's handler, so routes are
// handed over whole through one atomic pointer and the old ones stay (a few
// bytes per install). Allocated, never a static object: Qt may still log
// while static objects are being destroyed at exit.
struct Route
{
    NotificationLog log;
    QtMessageHandler hostHandler = nullptr; // nullptr: Qt's default was in place
    QtMessageHandler builtIn = nullptr;     // Qt's default, for a fatal message
};

std::atomic<const Route *> route{nullptr};

void logMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Writing the log may itself make Qt warn: that message is dropped.
    static thread_local bool writing = false;
    const Route *current = route.load();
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
            // Qt's words mean nothing to the log's own "INICIO"/"FIM" lines.
            current->log.saveStamped(QtMessageLog::lineFor(type, context.category, message),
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
    if (const Route *current = route.load()) {
        route.store(new Route{log, current->hostHandler, current->builtIn});
        return;
    }
    // Installing nothing puts Qt's default back and tells what was there;
    // the next installation then returns Qt's default itself, which is how
    // a host's own handler is told from it.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    auto *next = new Route{log, nullptr, nullptr};
    next->builtIn = qInstallMessageHandler(logMessage);
    next->hostHandler = previous == next->builtIn ? nullptr : previous;
    route.store(next);
}

void QtMessageLog::restore()
{
    const Route *current = route.exchange(nullptr);
    if (!current)
        return;
    // A handler someone installed over ours stays where it is.
    const QtMessageHandler replaced = qInstallMessageHandler(current->hostHandler);
    if (replaced != logMessage)
        qInstallMessageHandler(replaced);
}

bool QtMessageLog::isInstalled()
{
    return route.load() != nullptr;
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
