/*
 * Builds the rows of the report's query in memory, so that the layout can be tested without a
 * database. add() widens a short Line into a full row, deriving the remaining fields from the
 * order number and the slaughter date, and hands it to the base class. The values it appends must
 * stay in step with the names in columns(), position by position.
 */
#pragma once

#include "TableRows.h"

#include <QDateTime>

// R209 report rows made by hand, in the query's column order: one call
// per row, QUEBRA_PRODUTO numbered within each order/SIF/product group.
class R209Rows : public TableRows
{
public:
    // Tests fill the first six fields by position, so their order matters. The others have
    // defaults and are set by name where a case needs them.
    struct Line
    {
        double order;
        QString sif;
        double product;
        double quantity;
        double net;
        QVariant gross; // null: an empty value
        QString description = QStringLiteral("CORTE BOVINO");
        QDate slaughter = QDate(2024, 3, 1);
        QString traceability = QStringLiteral("1234010324øøøø");
        QDateTime issued = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    };

    R209Rows() : TableRows(columns()) {}

    static QStringList columns()
    {
        return {QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("NOTA_SAIDA"),
                QStringLiteral("DATA_EMISSAO"),      QStringLiteral("DATA_SAIDA"),          QStringLiteral("DATA_ENTREGA"),
                QStringLiteral("CLIENTE_CNPJ"),      QStringLiteral("CLIENTE_IE_RG"),       QStringLiteral("CLIENTE_DESCRICAO"),
                QStringLiteral("PLACA_VEICULO"),     QStringLiteral("CODIGO_SIF"),          QStringLiteral("CODIGO_PRODUTO"),
                QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("DATA_ABATE"),          QStringLiteral("DATA_VALIDADE"),
                QStringLiteral("DATA_PRODUCAO"),     QStringLiteral("RASTREABILIDADE"),     QStringLiteral("QUANTIDADE"),
                QStringLiteral("PESO_LIQUIDO"),      QStringLiteral("PESO_BRUTO"),          QStringLiteral("QUEBRA_PRODUTO")};
    }

    void add(const Line &line)
    {
        // Only the previous row is compared, so the rows of a group must be added one after
        // another; coming back to a group later starts again at 1.
        if (line.order == m_lastOrder && line.sif == m_lastSif && line.product == m_lastProduct)
            ++m_quebra;
        else
            m_quebra = 1;
        m_lastOrder = line.order;
        m_lastSif = line.sif;
        m_lastProduct = line.product;
        // Order 7 gives manifest 507 and invoice 90007; slaughter on 01/03/2024 gives expiry on
        // 30/05/2024 and production on 02/03/2024.
        append({line.order, 500.0 + line.order, 90000.0 + line.order, line.issued, line.issued, QDateTime(QDate(2024, 3, 7), QTime(0, 0)),
                QStringLiteral("12.345.678/0001-90"), QStringLiteral("123.456.789.110"),
                QStringLiteral("%1 - CLIENTE %1\rCEP: 01000-000, RUA A, 10 - SAO PAULOSP").arg(line.order),
                QStringLiteral("ABC1D23"), line.sif, line.product, line.description,
                QDateTime(line.slaughter, QTime(0, 0)), QDateTime(line.slaughter.addDays(90), QTime(0, 0)),
                QDateTime(line.slaughter.addDays(1), QTime(0, 0)), line.traceability,
                line.quantity, line.net, line.gross, double(m_quebra)});
    }

private:
    double m_lastOrder = -1;
    QString m_lastSif;
    double m_lastProduct = -1;
    int m_quebra = 0;
};
