#include "library/ConnectionText.h"

namespace r209 {

ConnectionText ConnectionText::parse(QByteArrayView text)
{
    // Split on the bytes: CR, LF and "=" never occur inside a UTF-8
    // character, and a value keeps the bytes the host gave: a folder's name
    // that is not UTF-8 is refused, never decoded into another name.
    ConnectionText parsed;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QByteArrayView line = text.sliced(start, end - start);
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0)
            parsed.m_lines.append({QString::fromUtf8(line.first(equals)), line.sliced(equals + 1).toByteArray()});
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return parsed;
}

QString ConnectionText::value(const QString &key) const
{
    return QString::fromUtf8(bytes(key));
}

QByteArray ConnectionText::bytes(const QString &key) const
{
    for (const auto &line : m_lines) {
        if (line.first.compare(key, Qt::CaseInsensitive) == 0)
            return line.second;
    }
    return {};
}

} // namespace r209
