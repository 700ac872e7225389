#include "tools/NativePath.h"

#include "session/Error.h"
#include "tools/TerminalText.h"

#include <QList>
#include <QPair>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

using r209::Error;

namespace {

// Descriptor paths made so far and the bytes they stand for.
QList<QPair<QString, QByteArray>> &madePaths()
{
    static QList<QPair<QString, QByteArray>> made;
    return made;
}

} // namespace

QString NativePath::argument(const QByteArray &raw, bool secret)
{
    if (TerminalText::isUtf8(raw))
        return QString::fromUtf8(raw);
    // The folder to open ends with the last part of the path that is not UTF-8.
    qsizetype partEnd = raw.size();
    qsizetype folderEnd = -1;
    while (partEnd > 0) {
        const qsizetype partStart = raw.lastIndexOf('/', partEnd - 1) + 1;
        if (!TerminalText::isUtf8(raw.mid(partStart, partEnd - partStart))) {
            folderEnd = partEnd;
            break;
        }
        partEnd = partStart > 0 ? partStart - 1 : 0;
    }
    const QByteArray folder = raw.left(folderEnd);
    QByteArray rest = raw.mid(folderEnd);
    while (rest.startsWith('/'))
        rest.remove(0, 1);
    const QString typed = secret ? QStringLiteral("(oculto)") : TerminalText::ofBytes(raw);
    const int descriptor = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT && rest.isEmpty())
            throw Error(QStringLiteral("O nome \"%1\" não está em UTF-8; só pastas que já existem podem ter um nome "
                                       "assim: escolha um nome em UTF-8.")
                            .arg(typed));
        if (errno == ENOTDIR && rest.isEmpty())
            throw Error(QStringLiteral("O nome \"%1\" não está em UTF-8; só pastas podem ter um nome assim: escolha "
                                       "um nome em UTF-8.")
                            .arg(typed));
        throw Error(QStringLiteral("Não foi possível abrir a pasta \"%1\": %2")
                        .arg(secret ? typed : TerminalText::ofBytes(folder), QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QString through = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    madePaths().append({through, folder});
    return rest.isEmpty() ? through : through + QLatin1Char('/') + QString::fromUtf8(rest);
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
