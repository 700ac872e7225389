// r209 open: loads the plug-in exactly as a host does and drives its entry
// points: connect, switch company, launch the report, release, unload.

#include "erpdb/PostgresConnectionText.h"
#include "controls/WindowPlatform.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "session/SessionQueries.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/ToolOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>

using r209::Error;

namespace {

struct PluginEntryPoints
{
    int (*DBSyncXE)(const char *) = nullptr;
    int (*SetEmpresa)(double) = nullptr;
    int (*Ex_F_RRastreabilidadeExpedicao)(int) = nullptr;
    void (*LibExit)() = nullptr;
    const char *(*LibLastError)() = nullptr;
};

template<typename Function>
void resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        throw Error(QStringLiteral("A biblioteca não exporta %1.").arg(QString::fromLatin1(name)));
}

// Beside the program in the build folder; in the library folder once installed.
QString defaultLibraryPath()
{
    const QDir self(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    const QString name = QStringLiteral("Z83164_AV2105.so");
    if (self.exists(name))
        return self.filePath(name);
    return QDir::cleanPath(self.filePath(QStringLiteral(R209_PLUGIN_FROM_TOOL) + QLatin1Char('/') + name));
}

void check(const PluginEntryPoints &plugin, int result, const char *call)
{
    if (result != 0)
        throw Error(QStringLiteral("%1: %2").arg(QString::fromLatin1(call), QString::fromUtf8(plugin.LibLastError())));
}

// What the host knows of its own session; read on a connection of the tool's
// own with the same logon, since the plug-in's exports report no facts.
void printSessionFacts(const QString &folder, const QString &user, const QString &password, const QString &company)
{
    r209::TGlobal_Library session;
    auto &connection = session.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, folder);
    connection.setParam(r209::ConnectionParams::UserName, user);
    connection.setParam(r209::ConnectionParams::Password, password);
    if (!company.isEmpty())
        session.SetEmpresa(company.toDouble());
    const QString databaseUser = r209::GetUsuarioBanco(connection);
    if (!connection.serverReached().isEmpty())
        std::printf("Servidor: %s\n", connection.serverReached().toUtf8().constData());
    std::printf("Usuário: %s\nEmpresa atual: %d\nData/hora do servidor: %s\n", databaseUser.toUtf8().constData(),
                r209::GetEmpresaAtual(connection).toInt(),
                r209::GetDataHoraServidor(connection).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toUtf8().constData());
}

} // namespace

int runOpen(const QStringList &arguments)
{
    const ToolOptions options(arguments,
                              {QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("password"),
                               QStringLiteral("company"), QStringLiteral("library")},
                              {QStringLiteral("modeless")});
    const QString folder = options.required(QStringLiteral("db"));
    const QString user = options.user();
    const QString password = options.password();
    // A server's text may hold a password: it is shown by its host, port
    // and database only.
    const QString shownPlace = r209::PostgresConnectionText::namesServer(folder)
        ? QStringLiteral("ao servidor PostgreSQL (%1)").arg(r209::PostgresConnectionText::parse(folder).describe())
        : QStringLiteral("a ") + folder;
    const QString company = options.has(QStringLiteral("company"))
        ? QString::number(options.code(QStringLiteral("company")))
        : QString();
    const QString libraryPath = options.has(QStringLiteral("library")) ? options.value(QStringLiteral("library"))
                                                                       : defaultLibraryPath();

    // The plug-in refuses a display it cannot open at its first call; asked
    // here first, the refusal is the one line without the entry point's name.
    r209::WindowPlatform::choose();
    void *handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Error(QStringLiteral("Não foi possível carregar %1: %2").arg(libraryPath, QString::fromLocal8Bit(dlerror())));
    PluginEntryPoints plugin;
    try {
        resolve(handle, "DBSyncXE", plugin.DBSyncXE);
        resolve(handle, "SetEmpresa", plugin.SetEmpresa);
        resolve(handle, "Ex_F_RRastreabilidadeExpedicao", plugin.Ex_F_RRastreabilidadeExpedicao);
        resolve(handle, "LibExit", plugin.LibExit);
        resolve(handle, "LibLastError", plugin.LibLastError);

        const QByteArray text = "SERVER NAME=" + folder.toUtf8() + "\r\nUSER NAME=" + user.toUtf8()
            + "\r\nPASSWORD=" + password.toUtf8() + "\r\n";
        check(plugin, plugin.DBSyncXE(text.constData()), "DBSyncXE");
        std::printf("Conectado %s como %s.\n", shownPlace.toUtf8().constData(), user.toUtf8().constData());
        if (!company.isEmpty())
            check(plugin, plugin.SetEmpresa(company.toDouble()), "SetEmpresa");
        printSessionFacts(folder, user, password, company);
        const bool modal = !options.flag(QStringLiteral("modeless"));
        std::printf("Abrindo \"R209 - Rastreabilidade Expedição\" (%s).\n", modal ? "modal" : "não modal");
        std::fflush(stdout);
        check(plugin, plugin.Ex_F_RRastreabilidadeExpedicao(modal ? 1 : 0), "Ex_F_RRastreabilidadeExpedicao");
        std::printf("Relatório encerrado.\n");
    } catch (...) {
        if (plugin.LibExit)
            plugin.LibExit();
        dlclose(handle);
        throw;
    }
    plugin.LibExit();
    dlclose(handle);
    return 0;
}
