#pragma once

#include "reportengine/definition/Band.h"

#include <QString>

namespace r209::engine {

// Rows that share the value of one field, with a header band before them
// and a footer band after them. A group breaks when its field changes or
// when an outer group breaks.
//
// - newPage: every group after the first starts on a new page.
// - reprintHeader: the header prints again at the top of each further page
//   the group runs onto.
// - keepTogether: a group that does not fit on the rest of the page but
//   fits on an empty one starts on the next page. A group taller than a
//   whole page starts where it is, as long as its header and first line fit.
class Group
{
public:
    Group(QString name, QString breakField)
        : m_name(std::move(name)), m_breakField(std::move(breakField)) {}
    Group(const Group &) = delete;
    Group &operator=(const Group &) = delete;

    const QString &name() const { return m_name; }
    const QString &breakField() const { return m_breakField; }

    bool newPage() const { return m_newPage; }
    void setNewPage(bool on) { m_newPage = on; }
    bool reprintHeader() const { return m_reprintHeader; }
    void setReprintHeader(bool on) { m_reprintHeader = on; }
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool on) { m_keepTogether = on; }

    Band &header() { return m_header; }
    const Band &header() const { return m_header; }
    Band &footer() { return m_footer; }
    const Band &footer() const { return m_footer; }

private:
    QString m_name;
    QString m_breakField;
    bool m_newPage = false;
    bool m_reprintHeader = true;
    bool m_keepTogether = true;
    Band m_header{Band::Kind::GroupHeader};
    Band m_footer{Band::Kind::GroupFooter};
};

} // namespace r209::engine
