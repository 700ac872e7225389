#include "base/Error.h"
#include "base/EscapedText.h"
#include "erpdb/PostgresConnectionText.h"
#include "session/QtMessageLog.h"
#include "tools/Commands.h"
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
    std::fprintf(stderr, "r209: %s\n", r209::EscapedText::of(line).toUtf8().constData());
}

// Qt names files in UTF-8 only: an argument that is not UTF-8 (a path in
// Latin-1, say) would name another file, so it is refused before anything
// is read or written. A password, or a server's text that may hold one, is
// not repeated.
QString argument(const char *given, const char *before)
{
    const QByteArray raw(given);
    if (r209::EscapedText::isUtf8(raw))
        return QString::fromUtf8(raw);
    if (qstrcmp(before, "--password") == 0)
        throw r209::Error(QStringLiteral("A senha não está em UTF-8."));
    if (r209::PostgresConnectionText::namesServer(QString::fromUtf8(raw)))
        throw r209::Error(QStringLiteral("O texto de conexão do servidor não está em UTF-8."));
    throw r209::Error(QStringLiteral("Argumento que não está em UTF-8: %1 (use um texto em UTF-8).")
                          .arg(r209::EscapedText::ofBytes(raw)));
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
        for (int i = 1; i < argc; ++i)
            arguments.append(argument(argv[i], argv[i - 1]));
        for (const ToolCommand &command : toolCommands()) {
            if (arguments.mid(0, command.words.size()) == command.words)
                return command.run(arguments.mid(command.words.size()));
        }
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
    return 1;
}
