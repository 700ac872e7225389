/*
 * Turns a path held as raw bytes into a QString that still reaches the same file when a name in it
 * is not UTF-8. reachable() locates the last such name, has throughDescriptor() open the folder
 * that ends there, and joins the remaining names to the descriptor path. The table of opened
 * folders is shared: madePaths() lists it and shown() uses it to turn descriptor paths back into
 * names.
 */
#include "session/FolderPath.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace r209 {

namespace {

QHash<QByteArray, QString> &descriptorPaths()
{
    static QHash<QByteArray, QString> paths;
    return paths;
}

} // namespace

bool FolderPath::isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// Walks the names from the end. For "/a/X/b" with X not UTF-8, "b" passes, then X is found and {3,
// 4} returned.
QPair<qsizetype, qsizetype> FolderPath::lastOddName(const QByteArray &raw)
{
    qsizetype end = raw.size();
    while (end > 1 && raw.at(end - 1) == '/')
        --end;
    while (end > 0) {
        const qsizetype start = raw.lastIndexOf('/', end - 1) + 1;
        if (!isUtf8(raw.mid(start, end - start)))
            return {start, end};
        end = start > 0 ? start - 1 : 0;
    }
    return {0, 0};
}

QString FolderPath::throughDescriptor(const QByteArray &folder, int *error)
{
    // open() fails on an empty path, so the current folder is spelled ".".
    const QByteArray name = folder.isEmpty() ? QByteArray(".") : folder;
    auto found = descriptorPaths().constFind(name);
    if (found != descriptorPaths().constEnd())
        return *found;
    // O_PATH needs no read permission on the folder itself. The descriptor stays open because the
    // stored string is valid only as long as it is.
    const int descriptor = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        if (error)
            *error = errno;
        return {};
    }
    return *descriptorPaths().insert(name, QStringLiteral("/proc/self/fd/%1").arg(descriptor));
}

QString FolderPath::reachable(const QByteArray &raw, int *error)
{
    if (isUtf8(raw))
        return QString::fromUtf8(raw);
    const qsizetype end = lastOddName(raw).second;
    const QString folder = throughDescriptor(raw.left(end), error);
    if (folder.isEmpty())
        return {};
    // What follows the last odd name is valid UTF-8, so it converts without loss. Its leading
    // slashes go, as one is added below: "/a/X/b" becomes "/proc/self/fd/N/b".
    QByteArray rest = raw.mid(end);
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    return rest.isEmpty() ? folder : folder + QLatin1Char('/') + QString::fromUtf8(rest);
}

QList<QPair<QString, QByteArray>> FolderPath::madePaths()
{
    QList<QPair<QString, QByteArray>> made;
    for (auto i = descriptorPaths().constBegin(); i != descriptorPaths().constEnd(); ++i)
        made.append({i.value(), i.key()});
    return made;
}

QString FolderPath::shown(const QString &text)
{
    QList<QPair<QString, QByteArray>> made = madePaths();
    // Longest first: /proc/self/fd/13 before /proc/self/fd/1.
    std::sort(made.begin(), made.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    QString result = text;
    // Bytes that are not UTF-8 become replacement characters here, so the result is for reading,
    // not for opening files.
    for (const auto &[through, bytes] : made)
        result.replace(through, QString::fromUtf8(bytes));
    return result;
}

} // namespace r209
