#pragma once

#include "reports/lottrace/LotTraceCriteria.h"
#include "ReportFixture.h"

// The report fixture with a short history of traced lots over three
// companies, customers and months (see TraceFixture.cpp for every lot and
// the code R209 prints for it), for the lot trace's tests.
class TraceFixture : public ReportFixture
{
public:
    TraceFixture();

    // The trace through LotTraceQuery::open on a TGlobal_Library session.
    r209::MemoryDataSet trace(const r209::LotTraceCriteria &criteria);
    // Criteria of company `company` for the printed `codes`.
    static r209::LotTraceCriteria codes(const QStringList &codes, int company = 1);
    // R209 over the whole history of `company`.
    r209::MemoryDataSet wholeHistory(int company);

    // The columns the trace and R209 both have.
    static QStringList sharedColumns();
};
