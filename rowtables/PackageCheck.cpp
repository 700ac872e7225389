#include "rowtables/PackageCheck.h"

#include <QByteArray>
#include <QFile>

#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace r209::exports {

namespace {

// The name of the root element: the first tag that is no declaration,
// comment or processing instruction.
QByteArray rootName(const QByteArray &head)
{
    for (qsizetype at = head.indexOf('<'); at >= 0; at = head.indexOf('<', at + 1)) {
        const char next = at + 1 < head.size() ? head[at + 1] : '?';
        if (next == '?' || next == '!')
            continue;
        qsizetype end = at + 1;
        while (end < head.size() && !std::isspace(quint8(head[end])) && head[end] != '>' && head[end] != '/')
            ++end;
        return head.mid(at + 1, end - at - 1);
    }
    return {};
}

struct PackageCloser
{
    void operator()(void *package) const { unzClose(package); }
};
using Package = std::unique_ptr<void, PackageCloser>;

// The current part inflated whole: minizip checks each local header against
// the index and, on closing a part read to its end, the checksum; the size
// is ours to compare, since a deflate stream that ends early simply stops.
// minizip 1.1 (Debian's) finds the index through a zip64 end record, but on
// 64-bit systems never reads a part's own zip64 sizes and offset (it looks
// for (unsigned long)-1 in their 32-bit fields): a part of 4 GiB or more, or
// one that starts past 4 GiB, reads as damaged and the workbook is refused,
// never passed unchecked.
QString checkPart(unzFile package, const unz_file_info64 &info, const QByteArray &name)
{
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return QStringLiteral("tem uma compressão desconhecida");
    if (unzOpenCurrentFile(package) != UNZ_OK)
        return QStringLiteral("não foi encontrada");
    constexpr qsizetype kept = 512;
    QByteArray head;
    QByteArray last;
    QByteArray output(1 << 16, Qt::Uninitialized);
    quint64 produced = 0;
    int read = 0;
    while ((read = unzReadCurrentFile(package, output.data(), unsigned(output.size()))) > 0) {
        produced += quint64(read);
        if (head.size() < kept)
            head.append(output.constData(), std::min<qsizetype>(read, kept - head.size()));
        last.append(output.constData(), read);
        if (last.size() > kept)
            last.remove(0, last.size() - kept);
    }
    const int closed = unzCloseCurrentFile(package);
    if (read < 0 || closed != UNZ_OK || produced != info.uncompressed_size)
        return QStringLiteral("está danificada");
    if (name.endsWith(".xml") || name.endsWith(".rels")) {
        const QByteArray root = rootName(head);
        const QByteArray end = last.trimmed();
        if (root.isEmpty() || !(end.endsWith("</" + root + '>') || (produced <= quint64(kept) && end.endsWith("/>"))))
            return QStringLiteral("está cortada");
    }
    return {};
}

} // namespace

QString PackageCheck::problem(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("não foi possível lê-la: %1").arg(file.errorString());
    file.close();
    const Package package(unzOpen64(QFile::encodeName(fileName).constData()));
    if (!package)
        return QStringLiteral("o índice do pacote está incompleto");
    int step = unzGoToFirstFile(package.get());
    for (; step == UNZ_OK; step = unzGoToNextFile(package.get())) {
        unz_file_info64 info{};
        QByteArray name;
        if (unzGetCurrentFileInfo64(package.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
            name.resize(qsizetype(info.size_filename));
            if (unzGetCurrentFileInfo64(package.get(), &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
                name.clear();
        }
        if (name.isEmpty())
            return QStringLiteral("o índice do pacote está incompleto");
        if (const QString problem = checkPart(package.get(), info, name); !problem.isEmpty())
            return QStringLiteral("a parte %1 %2").arg(QString::fromUtf8(name), problem);
    }
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return QStringLiteral("o índice do pacote está incompleto");
    return {};
}

} // namespace r209::exports
