/*
 * Wraps the query's rows and adds two computed fields after them. The constructor compares each
 * row with the one before and stores the flags; value() then serves query fields from the source
 * and the two extra ones from the flags, so the source must not change in between.
 */
#include "reports/lottrace/LotTraceRows.h"

namespace r209 {

LotTraceRows::LotTraceRows(const engine::RowSource &source)
    : m_rows(source), m_queryFields(source.fieldCount())
{
    const qsizetype rows = source.rowCount();
    m_newCustomer.resize(std::size_t(rows));
    m_newInvoice.resize(std::size_t(rows));
    const int customer = source.indexOf(QStringLiteral("CODIGO_CLIENTE"));
    const int order = source.indexOf(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int invoice = source.indexOf(QStringLiteral("NOTA_SAIDA"));
    // A missing field reads as null on both rows compared, so it never counts as a change.
    const auto valueAt = [&](qsizetype row, int field) { return field < 0 ? QVariant() : source.value(row, field); };
    for (qsizetype row = 0; row < rows; ++row) {
        const bool first = row == 0;
        const bool customerChanges = first || valueAt(row, customer) != valueAt(row - 1, customer);
        m_newCustomer[std::size_t(row)] = customerChanges;
        // An order is billed on one invoice; the order tells apart invoices
        // without a number.
        m_newInvoice[std::size_t(row)] = customerChanges || valueAt(row, invoice) != valueAt(row - 1, invoice)
            || valueAt(row, order) != valueAt(row - 1, order);
    }
}

int LotTraceRows::fieldCount() const
{
    return m_queryFields + 2;
}

QString LotTraceRows::fieldName(int field) const
{
    // With the query's 28 fields, 0 to 27 pass through, 28 is NOVO_CLIENTE and 29 is NOVA_NOTA.
    // value() splits the range the same way.
    if (field < m_queryFields)
        return m_rows.fieldName(field);
    return field == m_queryFields ? NewCustomer : NewInvoice;
}

qsizetype LotTraceRows::rowCount() const
{
    return m_rows.rowCount();
}

QVariant LotTraceRows::value(qsizetype row, int field) const
{
    if (field < m_queryFields)
        return m_rows.value(row, field);
    const std::vector<bool> &flags = field == m_queryFields ? m_newCustomer : m_newInvoice;
    return flags[std::size_t(row)] ? 1.0 : 0.0;
}

} // namespace r209
