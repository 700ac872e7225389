#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace r209 {

// A connection's parameter list: ordered name=value entries, names compared
// without regard to letter case. Setting an empty value removes the entry.
class ConnectionParams
{
public:
    static inline const QString Database = QStringLiteral("Database");
    static inline const QString UserName = QStringLiteral("User_Name");
    static inline const QString Password = QStringLiteral("Password");
    static inline const QString DefaultCompany = QStringLiteral("DEFAULT COMPANY");

    QString value(const QString &name) const;
    bool contains(const QString &name) const;
    void setValue(const QString &name, const QString &value);
    void remove(const QString &name);
    const QList<QPair<QString, QString>> &entries() const { return m_entries; }

    bool operator==(const ConnectionParams &other) const = default;

private:
    qsizetype indexOf(const QString &name) const;

    QList<QPair<QString, QString>> m_entries;
};

} // namespace r209
