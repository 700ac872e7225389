/*
 * Brings an existing database up to the current form and tells what was done. A folder is only
 * checked, while a server goes through the upgrade, whose result carries the outcome, the server
 * reached and any warnings.
 */
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresUpgrade.h"
#include "erpdb/PostgresConnectionText.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "tools/ToolOptions.h"

#include <cstdio>

int runDbUpgrade(const QStringList &arguments)
{
    // The empty list means that this command declares no options of its own, only the one target.
    const ToolOptions options(arguments, {});
    if (options.positional().size() != 1)
        throw r209::Error(QStringLiteral("Informe uma pasta ou um servidor: r209 db upgrade DIR|URL."));
    const QString target = options.positional().constFirst();
    if (!r209::PostgresConnectionText::namesServer(target)) {
        // The embedded database's form has not changed: it only needs to be one.
        r209::EmbeddedDatabase::recognize(target);
        std::printf("O banco de dados em %s já está atualizado; nada foi alterado.\n", target.toUtf8().constData());
        return 0;
    }
    using Upgrade = r209::PostgresUpgrade::Upgrade;
    // The upgrade gets the function that stores a role secret in the settings, the same one the
    // installer is given when a database is created.
    const r209::PostgresUpgrade::Upgraded done = r209::PostgresUpgrade::run(target, &r209::LibrarySettings::setRoleSecret);
    // Kept in a variable of its own because the messages below print through a pointer into its
    // bytes.
    const QByteArray reached = done.reached.toUtf8();
    // The work is over by now: the outcome only chooses the message, and each case ends in exit
    // code 0.
    switch (done.what) {
    case Upgrade::AlreadyCurrent:
        std::printf("O banco no servidor PostgreSQL (%s) já está atualizado; nada foi alterado.\n", reached.constData());
        break;
    case Upgrade::IndexesAdded:
        std::printf("Banco atualizado no servidor PostgreSQL (%s): índices de rastreio de lotes criados.\n", reached.constData());
        break;
    case Upgrade::FromTemporaryProof:
        std::printf("Banco atualizado no servidor PostgreSQL (%s): o passo do papel não grava mais nada e vale uma "
                    "transação; o segredo do papel é o mesmo.\n",
                    reached.constData());
        break;
    case Upgrade::FromGroupRoles:
        std::printf("Banco atualizado no servidor PostgreSQL (%s); o segredo do papel está em %s.\n", reached.constData(),
                    r209::LibrarySettings::filePath().toUtf8().constData());
        break;
    }
    // Warnings go to the error stream, apart from the result on standard output, and leave the
    // exit code at 0.
    for (const QString &warning : done.warnings)
        std::fprintf(stderr, "r209: aviso: %s\n", warning.toUtf8().constData());
    return 0;
}
