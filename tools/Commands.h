#pragma once

#include <QStringList>

// One function per r209 command; each takes the arguments after the command
// words, returns the exit code and throws r209::Error for a one-line failure.
int runDbCreate(const QStringList &arguments);
int runOpen(const QStringList &arguments);
int runPdf(const QStringList &arguments);
int runPick(const QStringList &arguments);
int runRows(const QStringList &arguments);
int runDbDemo(const QStringList &arguments);
int runDbUpgrade(const QStringList &arguments);
int runDbUserAdd(const QStringList &arguments);
int runXlsx(const QStringList &arguments);
int runTrace(const QStringList &arguments);

struct ToolCommand
{
    QStringList words;     // e.g. {"db", "create"}
    const char *usage;
    int (*run)(const QStringList &arguments);
};

// The table of commands, in the order the usage text lists them.
const QList<ToolCommand> &toolCommands();
