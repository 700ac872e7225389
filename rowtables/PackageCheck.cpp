#include "rowtables/PackageCheck.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace r209::exports {

namespace {

constexpr quint32 endOfDirectory = 0x06054b50;
constexpr quint32 zip64Locator = 0x07064b50;
constexpr quint32 zip64End = 0x06064b50;
constexpr quint32 directoryEntry = 0x02014b50;
constexpr quint32 localHeader = 0x04034b50;
constexpr quint32 unknown32 = 0xFFFFFFFF;

quint64 little(const QByteArray &bytes, qsizetype at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

struct Part
{
    QByteArray name;
    int method = 0;
    quint32 crc = 0;
    quint64 packed = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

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

class Reader
{
public:
    explicit Reader(const QString &fileName) : m_file(fileName) {}

    QString check()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return QStringLiteral("não foi possível lê-la: %1").arg(m_file.errorString());
        QList<Part> parts;
        if (!readDirectory(parts))
            return QStringLiteral("o índice do pacote está incompleto");
        for (const Part &part : std::as_const(parts)) {
            if (const QString problem = checkPart(part); !problem.isEmpty())
                return QStringLiteral("a parte %1 %2").arg(QString::fromUtf8(part.name), problem);
        }
        return {};
    }

private:
    QByteArray readAt(quint64 offset, qint64 size)
    {
        if (!m_file.seek(qint64(offset)))
            return {};
        return m_file.read(size);
    }

    bool readDirectory(QList<Part> &parts)
    {
        const qint64 fileSize = m_file.size();
        const qint64 tailSize = std::min<qint64>(fileSize, 65536 + 22 + 20);
        const QByteArray tail = readAt(quint64(fileSize - tailSize), tailSize);
        qsizetype end = -1;
        for (qsizetype at = tail.size() - 22; at >= 0 && end < 0; --at) {
            if (little(tail, at, 4) == endOfDirectory)
                end = at;
        }
        if (end < 0)
            return false;
        quint64 count = little(tail, end + 10, 2);
        quint64 directorySize = little(tail, end + 12, 4);
        quint64 directoryOffset = little(tail, end + 16, 4);
        if (directoryOffset == unknown32 || directorySize == unknown32 || count == 0xFFFF) {
            if (end < 20 || little(tail, end - 20, 4) != zip64Locator)
                return false;
            const QByteArray record = readAt(little(tail, end - 20 + 8, 8), 56);
            if (little(record, 0, 4) != zip64End)
                return false;
            count = little(record, 32, 8);
            directorySize = little(record, 40, 8);
            directoryOffset = little(record, 48, 8);
        }
        if (directorySize > quint64(fileSize))
            return false;
        const QByteArray directory = readAt(directoryOffset, qint64(directorySize));
        if (quint64(directory.size()) != directorySize)
            return false;
        qsizetype at = 0;
        for (quint64 i = 0; i < count; ++i) {
            if (little(directory, at, 4) != directoryEntry)
                return false;
            Part part;
            part.method = int(little(directory, at + 10, 2));
            part.crc = quint32(little(directory, at + 16, 4));
            part.packed = little(directory, at + 20, 4);
            part.size = little(directory, at + 24, 4);
            part.offset = little(directory, at + 42, 4);
            const qsizetype nameLength = qsizetype(little(directory, at + 28, 2));
            const qsizetype extraLength = qsizetype(little(directory, at + 30, 2));
            const qsizetype commentLength = qsizetype(little(directory, at + 32, 2));
            part.name = directory.mid(at + 46, nameLength);
            // Zip64: the fields saturated above follow in this order.
            for (qsizetype extra = at + 46 + nameLength; extra + 4 <= at + 46 + nameLength + extraLength;) {
                const quint64 id = little(directory, extra, 2);
                const qsizetype length = qsizetype(little(directory, extra + 2, 2));
                if (id == 1) {
                    qsizetype field = extra + 4;
                    for (quint64 *value : {&part.size, &part.packed, &part.offset}) {
                        if (*value == unknown32) {
                            *value = little(directory, field, 8);
                            field += 8;
                        }
                    }
                }
                extra += 4 + length;
            }
            at += 46 + nameLength + extraLength + commentLength;
            if (at > directory.size())
                return false;
            parts.append(part);
        }
        return true;
    }

    QString checkPart(const Part &part)
    {
        const QByteArray header = readAt(part.offset, 30);
        if (little(header, 0, 4) != localHeader)
            return QStringLiteral("não foi encontrada");
        const quint64 start = part.offset + 30 + little(header, 26, 2) + little(header, 28, 2);
        if (!m_file.seek(qint64(start)))
            return QStringLiteral("está cortada");
        if (part.method != 0 && part.method != Z_DEFLATED)
            return QStringLiteral("tem uma compressão desconhecida");

        z_stream stream{};
        if (part.method == Z_DEFLATED && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return QStringLiteral("não pôde ser lida");
        constexpr qsizetype chunk = 1 << 16;
        constexpr qsizetype kept = 512;
        QByteArray head;
        QByteArray last;
        QByteArray output(chunk, Qt::Uninitialized);
        uLong crc = crc32(0, nullptr, 0);
        quint64 produced = 0;
        quint64 left = part.packed;
        bool streamEnded = part.method == 0;
        const auto take = [&](const char *data, qsizetype size) {
            crc = crc32(crc, reinterpret_cast<const Bytef *>(data), uInt(size));
            produced += quint64(size);
            if (head.size() < kept)
                head.append(data, std::min(size, kept - head.size()));
            last.append(data, size);
            if (last.size() > kept)
                last.remove(0, last.size() - kept);
        };
        bool broken = false;
        while (left > 0 && !broken) {
            const QByteArray input = m_file.read(qint64(std::min<quint64>(left, chunk)));
            if (input.isEmpty()) {
                broken = true;
                break;
            }
            left -= quint64(input.size());
            if (part.method == 0) {
                take(input.constData(), input.size());
                continue;
            }
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
            stream.avail_in = uInt(input.size());
            while (stream.avail_in > 0 && !streamEnded) {
                stream.next_out = reinterpret_cast<Bytef *>(output.data());
                stream.avail_out = uInt(output.size());
                const int result = inflate(&stream, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END) {
                    broken = true;
                    break;
                }
                take(output.constData(), output.size() - qsizetype(stream.avail_out));
                streamEnded = result == Z_STREAM_END;
            }
        }
        if (part.method == Z_DEFLATED)
            inflateEnd(&stream);
        if (broken || !streamEnded || produced != part.size || quint32(crc) != part.crc)
            return QStringLiteral("está danificada");
        if (part.name.endsWith(".xml") || part.name.endsWith(".rels")) {
            const QByteArray root = rootName(head);
            const QByteArray end = last.trimmed();
            if (root.isEmpty() || !(end.endsWith("</" + root + '>') || (produced <= quint64(kept) && end.endsWith("/>"))))
                return QStringLiteral("está cortada");
        }
        return {};
    }

    QFile m_file;
};

} // namespace

QString PackageCheck::problem(const QString &fileName)
{
    return Reader(fileName).check();
}

} // namespace r209::exports
