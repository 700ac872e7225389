#include "tools/NativePath.h"

#include "session/Error.h"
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

namespace {

// Descriptor paths made so far and the bytes they stand for.
QList<QPair<QString, QByteArray>> &madePaths()
{
    static QList<QPair<QString, QByteArray>> made;
    return made;
}

// A name still to be made whose bytes are not UTF-8: the command makes it
// under a stand-in name in the same folder, moved to the real name when
// the command succeeds.
struct StandIn
{
    int folder = -1;
    QByteArray name; // UTF-8, hidden
    QByteArray wanted;
    QString through;
    // An existing file is linked under the stand-in name, so that a
    // command reading it reads it; while the stand-in is still that file
    // (device and inode), nothing was written.
    dev_t device = 0;
    ino_t inode = 0;
};

QList<StandIn> &standIns()
{
    static QList<StandIn> pending;
    return pending;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int openFolder(const QByteArray &folder, const QString &shown)
{
    const int descriptor = ::open(folder.isEmpty() ? "." : folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw Error(QStringLiteral("Não foi possível abrir a pasta \"%1\": %2").arg(shown, systemError(errno)));
    return descriptor;
}

QString throughDescriptor(int descriptor)
{
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

// The stand-in for `leaf` in the folder `parent`, keeping a plain
// extension so that commands which look at it see the same. An existing
// file is linked under that name; when the folder takes no link (read-only)
// the path is the file's own descriptor, enough to read it. Empty when
// neither works.
QString standInFor(const QByteArray &raw, const QByteArray &parent, const QByteArray &leaf)
{
    const int folder = openFolder(parent, TerminalText::ofBytes(parent.isEmpty() ? QByteArray(".") : parent));
    struct stat existing{};
    const bool exists = ::fstatat(folder, leaf.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    const qsizetype dot = leaf.lastIndexOf('.');
    QByteArray extension = dot > 0 ? leaf.mid(dot) : QByteArray();
    for (const char c : extension.mid(1)) {
        if (!QChar::isLetterOrNumber(uchar(c)) || uchar(c) > 0x7F)
            extension.clear();
    }
    StandIn standIn;
    standIn.folder = folder;
    standIn.wanted = leaf;
    for (int attempt = 0;; ++attempt) {
        standIn.name = QByteArray(".r209-") + QByteArray::number(::getpid()) + '-' + QByteArray::number(standIns().size())
            + '-' + QByteArray::number(attempt) + extension;
        struct stat info{};
        if (::fstatat(folder, standIn.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            break;
    }
    if (exists) {
        if (::linkat(folder, leaf.constData(), folder, standIn.name.constData(), 0) != 0) {
            const int self = ::openat(folder, leaf.constData(), O_PATH | O_CLOEXEC);
            if (self < 0)
                throw Error(QStringLiteral("Não foi possível abrir \"%1\": %2").arg(TerminalText::ofBytes(raw), systemError(errno)));
            madePaths().append({throughDescriptor(self), raw});
            return throughDescriptor(self);
        }
        standIn.device = existing.st_dev;
        standIn.inode = existing.st_ino;
    }
    standIn.through = throughDescriptor(folder) + QLatin1Char('/') + QString::fromUtf8(standIn.name);
    standIns().append(standIn);
    madePaths().append({standIn.through, raw});
    madePaths().append({throughDescriptor(folder), parent});
    return standIn.through;
}

void removeStandIn(const StandIn &standIn)
{
    struct stat info{};
    if (::fstatat(standIn.folder, standIn.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        QDir(standIn.through).removeRecursively();
    else
        ::unlinkat(standIn.folder, standIn.name.constData(), 0);
}

} // namespace

QString NativePath::argument(const QByteArray &raw, bool secret)
{
    if (TerminalText::isUtf8(raw))
        return QString::fromUtf8(raw);
    if (secret)
        throw Error(QStringLiteral("A senha não está em UTF-8."));
    // The folder to open ends with the last part of the path that is not UTF-8.
    qsizetype partEnd = raw.size();
    while (raw.endsWith('/') && partEnd > 1 && raw.at(partEnd - 1) == '/')
        --partEnd;
    qsizetype partStart = 0;
    while (partEnd > 0) {
        partStart = raw.lastIndexOf('/', partEnd - 1) + 1;
        if (!TerminalText::isUtf8(raw.mid(partStart, partEnd - partStart)))
            break;
        partEnd = partStart > 0 ? partStart - 1 : 0;
    }
    const QByteArray folder = raw.left(partEnd);
    QByteArray rest = raw.mid(partEnd);
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    if (rest.isEmpty()) {
        const int self = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (self < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            // No folder of that name: a file, or a name still to be made.
            const QByteArray parent = partStart == 0 ? QByteArray() : partStart == 1 ? QByteArray("/") : raw.left(partStart - 1);
            return standInFor(raw, parent, raw.mid(partStart, partEnd - partStart));
        }
        if (self < 0)
            throw Error(QStringLiteral("Não foi possível abrir a pasta \"%1\": %2").arg(TerminalText::ofBytes(folder), systemError(errno)));
        madePaths().append({throughDescriptor(self), folder});
        return throughDescriptor(self);
    }
    const int descriptor = openFolder(folder, TerminalText::ofBytes(folder));
    madePaths().append({throughDescriptor(descriptor), folder});
    return throughDescriptor(descriptor) + QLatin1Char('/') + QString::fromUtf8(rest);
}

void NativePath::finish(bool succeeded)
{
    QList<StandIn> pending;
    pending.swap(standIns());
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const StandIn &standIn = pending[i];
        struct stat info{};
        if (::fstatat(standIn.folder, standIn.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool untouched = standIn.inode != 0 && info.st_dev == standIn.device && info.st_ino == standIn.inode;
        if (!succeeded || untouched) {
            removeStandIn(standIn);
            continue;
        }
        if (::renameat(standIn.folder, standIn.name.constData(), standIn.folder, standIn.wanted.constData()) != 0) {
            const int error = errno;
            for (qsizetype j = i; j < pending.size(); ++j)
                removeStandIn(pending[j]);
            throw Error(QStringLiteral("Não foi possível dar o nome \"%1\" ao que foi gravado: %2")
                            .arg(TerminalText::ofBytes(standIn.wanted), systemError(error)));
        }
    }
}

QString NativePath::shown(const QString &text)
{
    QString result = TerminalText::escaped(text);
    // Longest first: /proc/self/fd/13 before /proc/self/fd/1.
    QList<QPair<QString, QByteArray>> made = madePaths();
    std::sort(made.begin(), made.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[through, bytes] : made)
        result.replace(through, TerminalText::ofBytes(bytes));
    return result;
}
