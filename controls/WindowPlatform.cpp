/*
 * Picks a platform entry by probing instead of letting Qt try it. choose() walks candidates() and
 * returns the first entry for which whyNot() gives an empty string; otherwise it gathers the
 * reasons into one Error. whyNot() first looks for an installed plug-in, then, for xcb and
 * wayland, opens and drops a real connection to the server. No state is kept, so each call reads
 * the environment afresh.
 */
#include "controls/WindowPlatform.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace r209 {

namespace {

// The folders Qt looks in for platform plug-ins, in its order.
QStringList pluginFolders()
{
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        folders.append(own);
    // The variable above names the plug-in folder itself, while these are parents: "/a:/b" gives
    // "/a/platforms" and "/b/platforms".
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(QDir(path).filePath(QStringLiteral("platforms")));
    folders.append(QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).filePath(QStringLiteral("platforms")));
    return folders;
}

// Whether an installed platform plug-in answers to `name`, read from the
// plug-ins' metadata without loading any of them.
bool pluginInstalled(const QString &name)
{
    for (const QString &folder : pluginFolders()) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            // A file that is no Qt plug-in yields empty metadata, so its key list is empty and the
            // search moves on.
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            const QJsonArray keys = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            for (const QJsonValue &key : keys) {
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

// An X server that accepts us at `display`: the handshake the xcb plug-in
// makes, through libxcb loaded here only for the question, so that a machine
// without X libraries still loads the library.
QString whyNoXServer(const QByteArray &display)
{
    if (display.isEmpty())
        return QStringLiteral("DISPLAY não está definida");
    // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later.
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return QStringLiteral("a biblioteca libxcb não está instalada");
    struct Connection;
    using Connect = Connection *(*)(const char *, int *);
    using HasError = int (*)(Connection *);
    using Disconnect = void (*)(Connection *);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = false;
    if (connect && hasError && disconnect) {
        // xcb_connect reports failure through an object in an error state, not through null, so
        // the error is asked for separately and a failed connection is released too.
        Connection *connection = connect(display.constData(), nullptr);
        answers = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    // The three function pointers are dead after this, so the disconnect has to come first.
    dlclose(xcb);
    if (!answers)
        return QStringLiteral("o servidor gráfico de DISPLAY=%1 não responde").arg(QString::fromLocal8Bit(display));
    return {};
}

// A Wayland compositor listening on its socket, where the wayland plug-in
// would connect.
QString whyNoCompositor()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    QString path = name;
    // An absolute name is used as it is; "wayland-0" is looked up under the runtime folder, for
    // example "/run/user/1000/wayland-0".
    if (!name.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return QStringLiteral("XDG_RUNTIME_DIR não está definida para o Wayland");
        path = QDir(runtime).filePath(name);
    }
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool answers = false;
    // Strictly less leaves room for the closing zero, which the zeroed address already holds: with
    // Linux's 108 bytes, a 107-byte path fits and a longer one counts as not answering.
    if (std::size_t(file.size()) < sizeof address.sun_path) {
        std::copy(file.begin(), file.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        answers = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (!answers)
        return QStringLiteral("o servidor Wayland %1 não responde").arg(name);
    return {};
}

} // namespace

QStringList WindowPlatform::candidates()
{
    QString list = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (list.isEmpty()) {
        // Qt's own default on this system is xcb; a Wayland session asks
        // for wayland first.
        list = qgetenv("XDG_SESSION_TYPE") == "wayland" ? QStringLiteral("wayland;xcb") : QStringLiteral("xcb");
    }
    // Empty parts are dropped, so a value of ";" gives an empty list.
    return list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString WindowPlatform::whyNot(const QString &entry)
{
    // Only the part before the first ':' names the plug-in: "VNC:size=800x600" is checked as
    // "vnc".
    const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
    if (!pluginInstalled(name))
        return QStringLiteral("a plataforma gráfica \"%1\" não está instalada").arg(name);
    if (name == QLatin1String("xcb"))
        return whyNoXServer(qgetenv("DISPLAY"));
    // The prefix also covers variants such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland")))
        return whyNoCompositor();
    // The others (offscreen, minimal, vnc, framebuffers) need no server.
    return {};
}

QString WindowPlatform::choose()
{
    // With none of the three set there is nothing to probe, so the message says what to define.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw Error(QStringLiteral("Nenhuma tela disponível: defina DISPLAY ou QT_QPA_PLATFORM."));
    QStringList reasons;
    for (const QString &entry : candidates()) {
        const QString reason = whyNot(entry);
        if (reason.isEmpty())
            return entry;
        reasons.append(reason);
    }
    // Entries can fail for the same reason, as "wayland;wayland-egl" does without a compositor; it
    // is told once.
    reasons.removeDuplicates();
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("QT_QPA_PLATFORM não nomeia nenhuma plataforma"));
    throw Error(QStringLiteral("Nenhuma tela disponível: %1.").arg(reasons.join(QStringLiteral("; "))));
}

} // namespace r209
