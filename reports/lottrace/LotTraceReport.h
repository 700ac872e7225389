#pragma once

#include "reportengine/definition/Report.h"

namespace r209 {

namespace engine {
class Element;
class Group;
class LabelElement;
class RowSource;
}

// The lot trace report (LotTraceLayout) with what changes per run: the
// header's captions and author, the new page per customer, and the expiry
// mark of each line (from the query's DENTRO_VALIDADE).
//
//     LotTraceReport report;
//     report.prepare(companyCaption, LotTraceCaptions::criteria(criteria), user, newPage);
//     engine::ReportRun run(report.report(), LotTraceRows(dataSet));
class LotTraceReport
{
public:
    LotTraceReport();
    LotTraceReport(const LotTraceReport &) = delete;
    LotTraceReport &operator=(const LotTraceReport &) = delete;

    engine::Report &report() { return m_report; }

    // Before a run: the company as the form lists it, the criteria as
    // LotTraceCaptions writes them, the user (footer and files' author), one
    // page per customer.
    void prepare(const QString &companyCaption, const QString &criteriaCaption, const QString &user, bool newPagePerCustomer);

private:
    void beforeDetail(const engine::RowSource &rows, qsizetype row);

    engine::Report m_report;
    engine::LabelElement *m_companyLabel = nullptr;
    engine::LabelElement *m_criteriaLabel = nullptr;
    engine::LabelElement *m_userLabel = nullptr;
    engine::Element *m_mark = nullptr;
    engine::Group *m_customer = nullptr;
    int m_withinExpiry = -2; // field index, looked up on first use
};

} // namespace r209
