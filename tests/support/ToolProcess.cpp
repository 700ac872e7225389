/*
 * Runs the built tool as a child process and collects its exit code and output. The public run
 * functions differ only in how they prepare the QProcess; finish() then starts it, waits and fills
 * the ToolRun.
 */
#include "ToolProcess.h"

#include <QProcess>

#include <sys/resource.h>

namespace {

ToolRun finish(QProcess &process, const QStringList &arguments, int timeoutMs)
{
    process.start(toolPath(), arguments);
    ToolRun run;
    // The wait also returns false when the program could not be started.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = process.errorString().toUtf8();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

QString toolPath()
{
    return QStringLiteral(R209_TOOL);
}

ToolRun runTool(const QStringList &arguments, int timeoutMs, const QProcessEnvironment &environment)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    return finish(process, arguments, timeoutMs);
}

ToolRun runToolWithSetUp(const QStringList &arguments, const std::function<void()> &setUp)
{
    QProcess process;
    // Must be set before the start: QProcess calls it in the child, between fork and exec.
    process.setChildProcessModifier(setUp);
    return finish(process, arguments, 300000);
}

std::function<void()> fileSizeLimit(qint64 bytes)
{
    return [bytes] {
        // Soft and hard limit are equal, so an unprivileged tool cannot raise its own; the limit
        // survives the exec.
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

ToolRun runToolWithFileSizeLimit(const QStringList &arguments, qint64 bytes)
{
    return runToolWithSetUp(arguments, fileSizeLimit(bytes));
}
