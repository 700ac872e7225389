// r209 db user add: a new ERP user of a server database, made by its
// administrator without typing a password into SQL. The role secret the
// user's settings file needs goes to a file only its owner may read, never
// to the terminal.

#include "base/Error.h"
#include "erpdb/PostgresConnectionText.h"
#include "erpdb/PostgresInstaller.h"
#include "base/WholeFile.h"
#include "session/LibrarySettings.h"
#include "tools/Commands.h"
#include "base/EscapedText.h"
#include "tools/ToolOptions.h"

#include <QFileDevice>
#include <QFileInfo>
#include <cstdio>

using r209::Error;

namespace {

QList<int> companiesOf(const QString &text)
{
    QList<int> companies;
    for (const QString &item : text.split(QLatin1Char(','))) {
        bool ok = false;
        const QString trimmed = item.trimmed();
        const int company = trimmed.toInt(&ok);
        if (!ok || company < 0 || trimmed.startsWith(QLatin1Char('+')))
            throw Error(QStringLiteral("A opção --company precisa de códigos de empresa separados por vírgula: \"%1\".").arg(text));
        if (!companies.contains(company))
            companies.append(company);
    }
    return companies;
}

// The settings lines the user's r209.ini needs, written whole and readable
// by the owner only.
void writeSecretFile(const QString &path, const QString &user, const QString &reached, const QString &installId)
{
    const QString secret = r209::LibrarySettings::roleSecret(installId);
    const QString text = QStringLiteral("; O segredo do papel do ERP para o usuário %1 (servidor PostgreSQL: %2).\n"
                                        "; Copie o grupo abaixo para o arquivo de configuração do usuário (%3).\n"
                                        "[role-secrets]\n%4=%5\n")
                             .arg(user.toUpper(), reached, QStringLiteral("~/.config/r209/r209.ini"), installId, secret);
    r209::WholeFile::write(path, [&](QIODevice &out) {
        // Readable by its owner only from the start: the secret is in it.
        if (!static_cast<QFileDevice &>(out).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw Error(QStringLiteral("Não foi possível restringir as permissões de %1.").arg(r209::EscapedText::of(path)));
        r209::WholeFile::writeAll(out, text.toUtf8());
        return true;
    });
}

} // namespace

int runDbUserAdd(const QStringList &arguments)
{
    const ToolOptions options(arguments, {QStringLiteral("company"), QStringLiteral("secret-file")});
    if (options.positional().size() != 2)
        throw Error(QStringLiteral("Informe o servidor e o usuário: r209 db user add URL NOME --company N[,N...]."));
    const QString server = options.positional().at(0);
    const QString user = options.positional().at(1);
    if (!r209::PostgresConnectionText::namesServer(server))
        throw Error(QStringLiteral("r209 db user add é para um banco no servidor PostgreSQL; num banco embutido use r209 db create."));
    const QList<int> companies = companiesOf(options.required(QStringLiteral("company")));
    const QString secretFile = options.has(QStringLiteral("secret-file"))
        ? options.value(QStringLiteral("secret-file"))
        : QStringLiteral("r209-segredo-%1.ini").arg(user.toLower());
    // Asked without echo (or from R209_PASSWORD): never an argument, which
    // other users of the machine would see.
    const QString password = options.password();
    const r209::PostgresInstaller::UserAdded added =
        r209::PostgresInstaller::addUser(server, user, password, companies, [&](const QString &installId) {
            writeSecretFile(secretFile, user, r209::PostgresConnectionText::parse(server).describe(), installId);
        });
    for (const QString &warning : added.warnings)
        std::fprintf(stderr, "r209: aviso: %s\n", warning.toUtf8().constData());
    std::printf("Usuário %s criado no servidor PostgreSQL (%s) para %lld empresa(s); o segredo do papel para o "
                "arquivo de configuração do usuário está em %s (legível só pelo dono).\n",
                user.toUpper().toUtf8().constData(), added.reached.toUtf8().constData(), qlonglong(companies.size()),
                r209::EscapedText::of(QFileInfo(secretFile).absoluteFilePath()).toUtf8().constData());
    return 0;
}
