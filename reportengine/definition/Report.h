#pragma once

#include "reportengine/definition/Band.h"
#include "reportengine/definition/DocumentInfo.h"
#include "reportengine/definition/Group.h"
#include "reportengine/definition/PageSetup.h"
#include "reportengine/definition/RowSource.h"

#include <QLocale>
#include <functional>
#include <memory>
#include <vector>

namespace r209::engine {

// A banded report definition. Print order on a page: page header, then for
// each row the headers of the groups that start with it (outermost first),
// the detail band, and the footers of the groups that end with it
// (innermost first); the summary after the last row; the page footer at the
// bottom of every page. A report without rows prints one blank page.
//
// The definition holds no rows; a ReportRun lays it out over a RowSource.
// Handlers run inside the layout, on the caller's thread:
// - beforePrint once at the start of every run;
// - beforeDetailPrint once per row, in row order, before the row's detail
//   band is measured and placed (so visibility set there decides both).
//   Keeping a group together means measuring its rows before placing the
//   first of them, so the handler may run for rows a little ahead of the
//   page being laid out; it never runs twice for a row.
class Report
{
public:
    using BeforePrint = std::function<void()>;
    using BeforeDetailPrint = std::function<void(const RowSource &rows, qsizetype row)>;

    Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }
    // Separators of the display formats and the form of dates printed
    // without a display format (the locale's short date). The C locale
    // unless the report's owner sets one.
    const QLocale &locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    // How the print date-time variable shows the run's time, in QDateTime
    // format; empty: the locale's short date and time.
    QString printDateTimeFormat() const;
    void setPrintDateTimeFormat(const QString &format) { m_printDateTimeFormat = format; }
    // Title, author and the rest that files written from the report carry.
    DocumentInfo &documentInfo() { return m_documentInfo; }
    const DocumentInfo &documentInfo() const { return m_documentInfo; }

    Band &pageHeader() { return m_pageHeader; }
    const Band &pageHeader() const { return m_pageHeader; }
    Band &pageFooter() { return m_pageFooter; }
    const Band &pageFooter() const { return m_pageFooter; }
    Band &detail() { return m_detail; }
    const Band &detail() const { return m_detail; }
    Band &summary() { return m_summary; }
    const Band &summary() const { return m_summary; }

    // Adds a group inside the groups added before it.
    Group &addGroup(const QString &name, const QString &breakField);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }
    Group *group(const QString &name) const;

    // Any element of any band by name, or nullptr.
    Element *element(const QString &name) const;
    template<typename T>
    T *elementAs(const QString &name) const { return dynamic_cast<T *>(element(name)); }

    void setBeforePrint(BeforePrint handler) { m_beforePrint = std::move(handler); }
    void setBeforeDetailPrint(BeforeDetailPrint handler) { m_beforeDetailPrint = std::move(handler); }
    const BeforePrint &beforePrint() const { return m_beforePrint; }
    const BeforeDetailPrint &beforeDetailPrint() const { return m_beforeDetailPrint; }

    // Every band, page bands first, then group headers and footers, detail, summary.
    std::vector<const Band *> bands() const;

private:
    PageSetup m_pageSetup;
    QLocale m_locale = QLocale::c();
    QString m_printDateTimeFormat;
    DocumentInfo m_documentInfo;
    Band m_pageHeader{Band::Kind::PageHeader};
    Band m_pageFooter{Band::Kind::PageFooter};
    Band m_detail{Band::Kind::Detail};
    Band m_summary{Band::Kind::Summary};
    std::vector<std::unique_ptr<Group>> m_groups;
    BeforePrint m_beforePrint;
    BeforeDetailPrint m_beforeDetailPrint;
};

} // namespace r209::engine
