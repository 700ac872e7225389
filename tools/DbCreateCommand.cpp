#include "erpdb/EmbeddedDatabase.h"
#include "session/Error.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "tools/ToolOptions.h"

#include <cstdio>

int runDbCreate(const QStringList &arguments)
{
    const ToolOptions options(arguments, {QStringLiteral("user"), QStringLiteral("password")});
    if (options.positional().size() != 1)
        throw r209::Error(QStringLiteral("Informe uma pasta: r209 db create DIR --user U."));
    const QString folder = options.positional().constFirst();
    r209::EmbeddedDatabase::create(folder, options.required(QStringLiteral("user")), options.password(),
                                  r209::LibrarySettings::ensureRolePassword());
    std::printf("Banco de dados criado em %s\n", folder.toUtf8().constData());
    return 0;
}
