/*
 * Looks a field up by a linear search in field order, so the first of two equal names wins.
 */
#include "controls/FieldFlags.h"

#include "base/Error.h"

#include <algorithm>

namespace r209 {

FieldFlags &FieldFlagsTable::fieldByName(const QString &name)
{
    // Shares the const search; casting the const away is valid because this object is not const.
    return const_cast<FieldFlags &>(std::as_const(*this).fieldByName(name));
}

const FieldFlags &FieldFlagsTable::fieldByName(const QString &name) const
{
    const auto found = std::find_if(m_fields.cbegin(), m_fields.cend(),
                                    [&name](const FieldFlags &f) { return f.name == name; });
    if (found == m_fields.cend())
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return *found;
}

} // namespace r209
