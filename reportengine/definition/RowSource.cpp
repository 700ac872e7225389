/*
 * Scans fields in position order, so of names differing only in case the lowest position wins.
 */
#include "reportengine/definition/RowSource.h"

namespace r209::engine {

int RowSource::indexOf(const QString &name) const
{
    const int count = fieldCount();
    for (int field = 0; field < count; ++field) {
        if (fieldName(field).compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return -1;
}

} // namespace r209::engine
