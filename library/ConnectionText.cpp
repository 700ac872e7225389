#include "library/ConnectionText.h"

namespace r209 {

ConnectionText ConnectionText::parse(QByteArrayView text)
{
    ConnectionText parsed;
    const QString all = QString::fromUtf8(text);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != QLatin1Char('\r') && all[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = QStringView(all).mid(start, end - start);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            parsed.m_lines.append({line.left(equals).toString(), line.mid(equals + 1).toString()});
        if (end < all.size() && all[end] == QLatin1Char('\r') && end + 1 < all.size() && all[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return parsed;
}

QString ConnectionText::value(const QString &key) const
{
    for (const auto &line : m_lines) {
        if (line.first.compare(key, Qt::CaseInsensitive) == 0)
            return line.second;
    }
    return {};
}

} // namespace r209
