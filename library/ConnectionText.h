#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace r209 {

// The host's connection text: name=value lines separated by CR, LF or CR LF.
// A line's name is the text before its first "=", its value all the rest;
// nothing is trimmed. Names match keys without regard to letter case; the
// first line with a name counts; lines without "=" are ignored.
class ConnectionText
{
public:
    static inline const QString ServerName = QStringLiteral("SERVER NAME");
    static inline const QString UserName = QStringLiteral("USER NAME");
    static inline const QString Password = QStringLiteral("PASSWORD");
    static inline const QString DefaultCompany = QStringLiteral("DEFAULT COMPANY");

    // The text is 8-bit in the system's code page, UTF-8 here.
    static ConnectionText parse(QByteArrayView text);

    // The value of the first line named `key`; empty when no line has it.
    QString value(const QString &key) const;
    // The same value as the bytes the host gave, undecoded.
    QByteArray bytes(const QString &key) const;

private:
    QList<QPair<QString, QByteArray>> m_lines;
};

} // namespace r209
