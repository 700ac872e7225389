#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/PostgresUri.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "tools/ToolOptions.h"

#include <cstdio>

int runDbUpgrade(const QStringList &arguments)
{
    const ToolOptions options(arguments, {});
    if (options.positional().size() != 1)
        throw r209::Error(QStringLiteral("Informe uma pasta ou um servidor: r209 db upgrade DIR|URL."));
    const QString target = options.positional().constFirst();
    if (!r209::PostgresUri::isUri(target)) {
        // The embedded database's form has not changed: it only needs to be one.
        r209::EmbeddedDatabase::recognize(target);
        std::printf("O banco de dados em %s já está atualizado; nada foi alterado.\n", target.toUtf8().constData());
        return 0;
    }
    const r209::PostgresUri uri = r209::PostgresUri::parse(target);
    const auto done = r209::PostgresInstaller::upgrade(target, &r209::LibrarySettings::setRoleSecret);
    if (done == r209::PostgresInstaller::Upgrade::AlreadyCurrent)
        std::printf("O banco no servidor PostgreSQL (%s) já está atualizado; nada foi alterado.\n", uri.describe().toUtf8().constData());
    else
        std::printf("Banco atualizado no servidor PostgreSQL (%s); o segredo do papel está em %s.\n",
                    uri.describe().toUtf8().constData(), r209::LibrarySettings::filePath().toUtf8().constData());
    return 0;
}
