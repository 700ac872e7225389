#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

// The built r209 tool run as a separate process, as other programs run it.
struct ToolRun
{
    int exitCode = -1; // -1 when it did not start, crashed or timed out
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// The path of the built tool.
QString toolPath();

// Runs `r209 arguments...` to its end (at most `timeoutMs`), in `environment`
// when one is given.
ToolRun runTool(const QStringList &arguments, int timeoutMs = 300000,
                const QProcessEnvironment &environment = QProcessEnvironment());

// The same with `setUp` run in the child before the tool starts (a limit,
// another user).
ToolRun runToolWithSetUp(const QStringList &arguments, const std::function<void()> &setUp);

// A set-up that limits every file the tool writes to `bytes` (RLIMIT_FSIZE):
// a write past it fails as on a full disk.
std::function<void()> fileSizeLimit(qint64 bytes);

ToolRun runToolWithFileSizeLimit(const QStringList &arguments, qint64 bytes);
