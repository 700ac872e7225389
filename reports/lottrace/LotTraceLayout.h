#pragma once

#include <QString>

namespace r209 {

namespace engine {
class Band;
class Group;
class Report;
}

// The design of the lot trace report "Rastreio de Lote" on landscape A4:
// a page header with the company, the criteria and the print time; one
// group per customer with its registration and address; one line per
// shipped product and lot, marked while within its expiry date; totals per
// customer and for the report with the number of invoices (and customers).
// Millimetres from the left margin and the band's top. What changes per run
// (captions, new page per customer, the mark) is LotTraceReport's business.
class LotTraceLayout
{
public:
    static void build(engine::Report &report);
    // The mark printed on a line within its expiry date.
    static QString expiryMark();

private:
    static void buildPageHeader(engine::Band &band);
    static void buildCustomerHeader(engine::Band &band);
    static void buildDetail(engine::Band &band);
    static void buildTotals(engine::Band &band, const QString &suffix, const QString &caption,
                            const engine::Group *resetGroup);
    static void buildPageFooter(engine::Band &band);
};

} // namespace r209
