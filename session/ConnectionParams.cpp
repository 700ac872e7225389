/*
 * Keeps the entries in a plain list and finds them by a linear search that ignores letter case,
 * which every reading and changing method shares.
 */
#include "session/ConnectionParams.h"

namespace r209 {

qsizetype ConnectionParams::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ConnectionParams::value(const QString &name) const
{
    // A missing name gives an empty text, the same as an entry never set; contains() tells whether
    // one exists.
    const qsizetype i = indexOf(name);
    return i < 0 ? QString() : m_entries[i].second;
}

bool ConnectionParams::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

void ConnectionParams::setValue(const QString &name, const QString &value)
{
    if (value.isEmpty()) {
        remove(name);
        return;
    }
    const qsizetype i = indexOf(name);
    // An existing entry keeps its place and the spelling of its name; only its value changes.
    if (i < 0)
        m_entries.append({name, value});
    else
        m_entries[i].second = value;
}

void ConnectionParams::remove(const QString &name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_entries.removeAt(i);
}

} // namespace r209
