/*
 * Creates the ERP database either on a PostgreSQL server or in a folder, depending on how the
 * single positional argument reads. Both ways take the same user and password options and report
 * where the result is.
 */
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresInstaller.h"
#include "erpdb/PostgresConnectionText.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "base/EscapedText.h"
#include "tools/ToolOptions.h"

#include <cstdio>

int runDbCreate(const QStringList &arguments)
{
    const ToolOptions options(arguments, {QStringLiteral("user"), QStringLiteral("password")});
    if (options.positional().size() != 1)
        throw r209::Error(QStringLiteral("Informe uma pasta ou um servidor: r209 db create DIR|URL --user U."));
    const QString target = options.positional().constFirst();
    const QString user = options.required(QStringLiteral("user"));
    // The two ways differ in who starts the role secret: the server installer is given a function
    // to store it through, while the folder way below gets a password from the settings as an
    // argument, so that is settled before the database is made.
    if (r209::PostgresConnectionText::namesServer(target)) {
        // The text may hold the administrator's password: only the host,
        // port and database reached are ever shown.
        const QString reached = r209::PostgresInstaller::create(target, user, options.password(), &r209::LibrarySettings::setRoleSecret);
        std::printf("Objetos do ERP instalados no servidor PostgreSQL (%s); usuário %s; o segredo do papel está em %s.\n",
                    reached.toUtf8().constData(), user.toUtf8().constData(),
                    r209::LibrarySettings::filePath().toUtf8().constData());
        return 0;
    }
    r209::EmbeddedDatabase::create(target, user, options.password(), r209::LibrarySettings::ensureRolePassword());
    std::printf("Banco de dados criado em %s\n", r209::EscapedText::of(target).toUtf8().constData());
    return 0;
}
