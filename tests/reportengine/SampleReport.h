#pragma once

#include "reportengine/definition/Report.h"
#include "reportengine/definition/RowSource.h"

#include <memory>

namespace r209::test {

// Made-up shipping rows: orders of ten products each, with weights.
class SampleRows : public engine::RowSource
{
public:
    explicit SampleRows(qsizetype rowCount) : m_rowCount(rowCount) {}

    int fieldCount() const override;
    QString fieldName(int field) const override;
    qsizetype rowCount() const override { return m_rowCount; }
    QVariant value(qsizetype row, int field) const override;

private:
    qsizetype m_rowCount;
};

// A banded report over SampleRows that looks like a traceability listing:
// title and page number on every page, a header per order, one line per
// row, order totals and a grand total. About 45 rows fill an A4 page.
std::unique_ptr<engine::Report> makeSampleReport();

} // namespace r209::test
