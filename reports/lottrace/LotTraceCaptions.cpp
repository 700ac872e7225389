/*
 * Turns the search criteria of a lot trace into Portuguese text for the report header and for the
 * name of a saved file. criteria() gathers one part per filter that is set, using window() for the
 * date ranges, and joins them into one line.
 */
#include "reports/lottrace/LotTraceCaptions.h"

#include <QStringList>

namespace r209 {

namespace {

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString LotTraceCaptions::window(const QDate &from, const QDate &to)
{
    // An invalid date counts as an open end, so day() only formats valid ones. With only `to` set
    // to 05/03/2026 the text is "até 05/03/2026".
    if (from.isValid() && to.isValid())
        return QStringLiteral("%1 a %2").arg(day(from), day(to));
    if (from.isValid())
        return QStringLiteral("a partir de %1").arg(day(from));
    if (to.isValid())
        return QStringLiteral("até %1").arg(day(to));
    return {};
}

QString LotTraceCaptions::fileBaseName(const LotTraceCriteria &criteria)
{
    // Several codes, or none, fall back to the date, written with hyphens because a slash would
    // separate directories.
    if (criteria.codes.size() == 1)
        return QStringLiteral("Rastreio de Lote ") + criteria.codes.constFirst();
    return QStringLiteral("Rastreio de Lote ") + criteria.today.toString(QStringLiteral("dd-MM-yyyy"));
}

QString LotTraceCaptions::criteria(const LotTraceCriteria &criteria)
{
    QStringList parts;
    if (!criteria.codes.isEmpty())
        parts.append(QStringLiteral("Rastreabilidade: ") + criteria.codes.join(QStringLiteral("; ")));
    if (const QString slaughter = window(criteria.slaughterFrom, criteria.slaughterTo); !slaughter.isEmpty())
        parts.append(QStringLiteral("Abate: ") + slaughter);
    if (const QString production = window(criteria.productionFrom, criteria.productionTo); !production.isEmpty())
        parts.append(QStringLiteral("Produção: ") + production);
    if (criteria.sif != 0)
        parts.append(QStringLiteral("SIF: %1").arg(criteria.sif));
    if (!criteria.product.isEmpty())
        parts.append(QStringLiteral("Produto: ") + criteria.product);
    const QString billing = window(criteria.billingFrom, criteria.billingTo);
    // Billing is stated even when unrestricted, so the line is never empty.
    parts.append(QStringLiteral("Faturamento: ") + (billing.isEmpty() ? QStringLiteral("todo o histórico") : billing));
    if (criteria.unexpiredOnly)
        parts.append(QStringLiteral("Somente produtos dentro da validade"));
    return parts.join(QStringLiteral("   "));
}

} // namespace r209
