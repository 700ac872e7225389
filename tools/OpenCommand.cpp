#include "session/Error.h"
#include "tools/Commands.h"

int runOpen(const QStringList &)
{
    throw r209::Error(QStringLiteral("r209 open: ainda não disponível."));
}
