#pragma once

#include "reportengine/definition/RowSource.h"

#include <vector>

namespace r209 {

// The lot trace's rows as the report reads them: the query's columns, then
// two counters the totals sum to count customers and invoices. NOVO_CLIENTE
// is 1 on a customer's first line, NOVA_NOTA on the first line of each of
// its invoices (lines of one invoice are adjacent: the rows come ordered by
// customer, billing day and order); 0 elsewhere.
class LotTraceRows : public engine::RowSource
{
public:
    static inline const QString NewCustomer = QStringLiteral("NOVO_CLIENTE");
    static inline const QString NewInvoice = QStringLiteral("NOVA_NOTA");

    // `rows` (the query's) must outlive this object.
    explicit LotTraceRows(const engine::RowSource &rows);

    int fieldCount() const override;
    QString fieldName(int field) const override;
    qsizetype rowCount() const override;
    QVariant value(qsizetype row, int field) const override;

private:
    const engine::RowSource &m_rows;
    int m_queryFields = 0;
    std::vector<bool> m_newCustomer;
    std::vector<bool> m_newInvoice;
};

} // namespace r209
