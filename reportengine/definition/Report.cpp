/*
 * Keeps the groups in nesting order and resolves names over them; element lookup walks the order
 * bands() gives, so the first match there wins.
 */
#include "reportengine/definition/Report.h"

namespace r209::engine {

Report::Report() = default;

QString Report::printDateTimeFormat() const
{
    return m_printDateTimeFormat.isEmpty() ? m_locale.dateTimeFormat(QLocale::ShortFormat) : m_printDateTimeFormat;
}

Group &Report::addGroup(const QString &name, const QString &breakField)
{
    // Each group has its own allocation, so the returned reference stays valid when later
    // additions regrow the vector.
    m_groups.push_back(std::make_unique<Group>(name, breakField));
    return *m_groups.back();
}

Group *Report::group(const QString &name) const
{
    for (const auto &group : m_groups) {
        if (group->name() == name)
            return group.get();
    }
    return nullptr;
}

std::vector<const Band *> Report::bands() const
{
    std::vector<const Band *> all{&m_pageHeader, &m_pageFooter};
    for (const auto &group : m_groups) {
        all.push_back(&group->header());
        all.push_back(&group->footer());
    }
    all.push_back(&m_detail);
    all.push_back(&m_summary);
    return all;
}

Element *Report::element(const QString &name) const
{
    // If a group header and the detail band both hold the name, the header's element is returned.
    for (const Band *band : bands()) {
        if (Element *found = band->element(name))
            return found;
    }
    return nullptr;
}

} // namespace r209::engine
