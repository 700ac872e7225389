#include "base/Error.h"
#include "session/QtMessageLog.h"
#include "tools/Commands.h"
#include "tools/NativePath.h"
#include "tools/ToolLog.h"
#include "tools/Interruption.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <exception>

namespace {

void printUsage()
{
    std::fputs("uso: r209 COMANDO [opções]\n", stderr);
    for (const ToolCommand &command : toolCommands())
        std::fprintf(stderr, "  r209 %s\n", command.usage);
    std::fputs("A senha vem de --password, da variável R209_PASSWORD ou é pedida no terminal.\n", stderr);
}

void printFailure(const QString &message)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "r209: %s\n", NativePath::shown(line).toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Past a file-size limit (ulimit -f) a write should fail and be reported,
    // with the earlier file kept, rather than the signal killing the process
    // half way through.
    std::signal(SIGXFSZ, SIG_IGN);
    // Other programs read stderr as one line of failure: Qt's own messages
    // go to the log.
    r209::QtMessageLog::install(ToolLog::notificationLog());
    QStringList arguments;
    try {
        // Paths keep the file system's bytes, whatever the locale says.
        for (int i = 1; i < argc; ++i)
            arguments.append(NativePath::argument(QByteArray(argv[i]), arguments.value(i - 2) == QStringLiteral("--password")));
        for (const ToolCommand &command : toolCommands()) {
            if (arguments.mid(0, command.words.size()) == command.words) {
                const int status = command.run(arguments.mid(command.words.size()));
                NativePath::finish(status == 0);
                return status;
            }
        }
        NativePath::finish(false);
        printUsage();
        return 2;
    } catch (const Interruption::Interrupted &interrupted) {
        printFailure(interrupted.message());
        return 128 + interrupted.signal();
    } catch (const r209::Error &error) {
        printFailure(error.message());
    } catch (const std::exception &error) {
        printFailure(QString::fromUtf8(error.what()));
    } catch (...) {
        printFailure(QStringLiteral("erro desconhecido"));
    }
    try {
        NativePath::finish(false);
    } catch (...) {
        // Removing stand-ins throws nothing; the failure is already told.
    }
    return 1;
}
