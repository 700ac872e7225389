#include "tools/NativePath.h"

#include "base/Error.h"
#include "session/FolderPath.h"
#include "tools/TerminalText.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using r209::Error;
using r209::FolderPath;

namespace {

// A name whose bytes are not UTF-8 and that no folder has: the command
// makes it under a stand-in name in the same folder, moved to the real
// name when the command succeeds.
struct StandIn
{
    QByteArray folder;  // the folder's descriptor path
    QByteArray name;    // UTF-8, hidden
    QByteArray wanted;  // the bytes typed
    QByteArray raw;     // the whole path typed
    // An existing file is linked under the stand-in name, so that a
    // command reading it reads it; while the stand-in is still that file
    // (device and inode), nothing was written.
    dev_t device = 0;
    ino_t inode = 0;

    QByteArray path() const { return folder + '/' + name; }
    QByteArray wantedPath() const { return folder + '/' + wanted; }
};

QList<StandIn> &standIns()
{
    static QList<StandIn> pending;
    return pending;
}

// Stand-in paths of this run, kept for messages after they are settled.
QList<QPair<QString, QByteArray>> &standInPaths()
{
    static QList<QPair<QString, QByteArray>> made;
    return made;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString folderOf(const QByteArray &folder, const QByteArray &shown)
{
    int error = 0;
    const QString path = FolderPath::throughDescriptor(folder, &error);
    if (path.isEmpty())
        throw Error(QStringLiteral("Não foi possível abrir a pasta \"%1\": %2").arg(TerminalText::ofBytes(shown), systemError(error)));
    return path;
}

// The stand-in for `leaf` in the folder `parent`, keeping a plain
// extension so that commands which look at it see the same. An existing
// file is linked under that name; when the folder takes no link (read-only)
// the path is the file through its folder's descriptor, enough to read it.
QString standInFor(const QByteArray &raw, const QByteArray &parent, const QByteArray &leaf)
{
    StandIn standIn;
    standIn.folder = folderOf(parent, parent.isEmpty() ? QByteArray(".") : parent).toUtf8();
    standIn.wanted = leaf;
    standIn.raw = raw;
    const qsizetype dot = leaf.lastIndexOf('.');
    QByteArray extension = dot > 0 ? leaf.mid(dot) : QByteArray();
    for (const char c : extension.mid(1)) {
        if (uchar(c) > 0x7F || !QChar::isLetterOrNumber(uchar(c)))
            extension.clear();
    }
    for (int attempt = 0;; ++attempt) {
        standIn.name = QByteArray(".r209-") + QByteArray::number(::getpid()) + '-' + QByteArray::number(standIns().size())
            + '-' + QByteArray::number(attempt) + extension;
        struct stat info{};
        if (::lstat(standIn.path().constData(), &info) != 0 && errno == ENOENT)
            break;
    }
    struct stat existing{};
    if (::lstat(standIn.wantedPath().constData(), &existing) == 0) {
        if (::link(standIn.wantedPath().constData(), standIn.path().constData()) != 0) {
            const int self = ::open(standIn.wantedPath().constData(), O_PATH | O_CLOEXEC);
            if (self < 0)
                throw Error(QStringLiteral("Não foi possível usar \"%1\": %2").arg(TerminalText::ofBytes(raw), systemError(errno)));
            const QString through = QStringLiteral("/proc/self/fd/%1").arg(self);
            standInPaths().append({through, raw});
            return through;
        }
        standIn.device = existing.st_dev;
        standIn.inode = existing.st_ino;
    }
    const QString through = QString::fromUtf8(standIn.path());
    standIns().append(standIn);
    standInPaths().append({through, raw});
    return through;
}

void removeStandIn(const StandIn &standIn)
{
    struct stat info{};
    if (::lstat(standIn.path().constData(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        QDir(QString::fromUtf8(standIn.path())).removeRecursively();
    else
        ::unlink(standIn.path().constData());
}

} // namespace

QString NativePath::argument(const QByteArray &raw, bool secret)
{
    if (FolderPath::isUtf8(raw))
        return QString::fromUtf8(raw);
    if (secret)
        throw Error(QStringLiteral("A senha não está em UTF-8."));
    const auto [start, end] = FolderPath::lastOddName(raw);
    int error = 0;
    const QString path = FolderPath::reachable(raw, &error);
    if (!path.isEmpty())
        return path;
    QByteArray rest = raw.mid(end);
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    if (rest.isEmpty() && (error == ENOENT || error == ENOTDIR)) {
        // No folder of that name: a file, or a name still to be made.
        const QByteArray parent = start == 0 ? QByteArray() : start == 1 ? QByteArray("/") : raw.left(start - 1);
        return standInFor(raw, parent, raw.mid(start, end - start));
    }
    throw Error(QStringLiteral("Não foi possível abrir a pasta \"%1\": %2")
                    .arg(TerminalText::ofBytes(raw.left(end)), systemError(error)));
}

void NativePath::finish(bool succeeded)
{
    QList<StandIn> pending;
    pending.swap(standIns());
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const StandIn &standIn = pending[i];
        struct stat info{};
        if (::lstat(standIn.path().constData(), &info) != 0)
            continue;
        const bool untouched = standIn.inode != 0 && info.st_dev == standIn.device && info.st_ino == standIn.inode;
        if (!succeeded || untouched) {
            removeStandIn(standIn);
            continue;
        }
        if (::rename(standIn.path().constData(), standIn.wantedPath().constData()) != 0) {
            const int error = errno;
            for (qsizetype j = i; j < pending.size(); ++j)
                removeStandIn(pending[j]);
            throw Error(QStringLiteral("Não foi possível dar o nome \"%1\" ao que foi gravado: %2")
                            .arg(TerminalText::ofBytes(standIn.raw), systemError(error)));
        }
    }
}

QString NativePath::shown(const QString &text)
{
    QString result = TerminalText::escaped(text);
    QList<QPair<QString, QByteArray>> made = FolderPath::madePaths() + standInPaths();
    // Longest first: a stand-in before its folder, /proc/self/fd/13 before /proc/self/fd/1.
    std::sort(made.begin(), made.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[through, bytes] : made)
        result.replace(through, TerminalText::ofBytes(bytes));
    return result;
}
