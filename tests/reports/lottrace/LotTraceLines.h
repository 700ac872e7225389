/*
 * Expands a short Line into a full row of the query's columns: the caller gives what varies
 * between lines, and add() fills the rest with fixed values.
 */
#pragma once

#include "reports/lottrace/LotTraceQuery.h"
#include "TableRowSource.h"

#include <QDateTime>

// Lot trace lines made by hand, in the query's column order.
class LotTraceLines : public r209::test::TableRowSource
{
public:
    struct Line
    {
        double customer;
        QString name;
        double order;
        double invoice;
        QString code;
        double quantity;
        double net;
        double gross;
        // Drives both the expiry date and the S/N column: true gives 2026-05-01 and S, false
        // 2026-03-05 and N. Those dates are fixed, so a `billed` before 2026-03-05 no longer falls
        // after the expired date.
        bool withinExpiry = true;
        QDate billed = QDate(2026, 3, 10);
    };

    LotTraceLines() : TableRowSource(r209::LotTraceQuery::columnNames()) {}

    void add(const Line &line)
    {
        const QDateTime billed(line.billed, QTime(0, 0));
        const QDateTime slaughter(QDate(2026, 3, 1), QTime(0, 0));
        // Values go by position, so they must follow the order of columnNames(); the billing date
        // fills three of them.
        append({line.customer, line.name, QStringLiteral("11.222.333/0001-81"), QStringLiteral("123.456.789.110"),
                QStringLiteral("13010-000"), QStringLiteral("Rua das Flores"), QStringLiteral("120"),
                QStringLiteral("Campinas"), QStringLiteral("SP"), billed, line.order, 10.0, line.invoice, billed, billed,
                QVariant(), QStringLiteral("ABC1D23"), QStringLiteral("1234"), 55.0, QStringLiteral("Picanha"), slaughter,
                QDateTime(line.withinExpiry ? QDate(2026, 5, 1) : QDate(2026, 3, 5), QTime(0, 0)),
                QDateTime(QDate(2026, 3, 2), QTime(0, 0)), line.code, line.quantity, line.net, line.gross,
                line.withinExpiry ? QStringLiteral("S") : QStringLiteral("N")});
    }
};
