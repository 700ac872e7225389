/*
 * Looks up an element by exact, case-sensitive name; the first added wins among duplicates.
 */
#include "reportengine/definition/Band.h"

namespace r209::engine {

Element *Band::element(const QString &name) const
{
    for (const auto &element : m_elements) {
        if (element->name() == name)
            return element.get();
    }
    return nullptr;
}

} // namespace r209::engine
