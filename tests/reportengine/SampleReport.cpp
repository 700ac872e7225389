/*
 * Makes up shipping rows and the report definition that prints them. SampleRows computes a value
 * from the row number instead of storing it, so large row counts cost no memory and a row reads
 * the same each time. makeSampleReport() ties its elements and its group to the rows by column
 * name, so a renamed column has to change in both places. The rows of an order are adjacent, which
 * lets the group on PEDIDO print one header and one footer per order.
 */
#include "SampleReport.h"

#include "reportengine/definition/DataTextElement.h"
#include "reportengine/definition/LabelElement.h"
#include "reportengine/definition/LineElement.h"
#include "reportengine/definition/SumElement.h"
#include "reportengine/definition/SystemVariableElement.h"

#include <QDate>

namespace r209::test {

namespace {

// The position in this list is the field number that value() switches on, so a new name needs a
// matching case there.
const char *const fieldNames[] = {"PEDIDO", "CLIENTE", "PRODUTO", "DATA_ABATE", "QUANTIDADE", "PESO_LIQUIDO"};
constexpr int rowsPerOrder = 10;

} // namespace

int SampleRows::fieldCount() const
{
    return int(std::size(fieldNames));
}

QString SampleRows::fieldName(int field) const
{
    // The index is used as it comes: field must lie between 0 and fieldCount() - 1.
    return QString::fromLatin1(fieldNames[field]);
}

QVariant SampleRows::value(qsizetype row, int field) const
{
    // Whole division puts ten rows in an order: row 25 belongs to order 2 and gets the number
    // 100002.
    const qsizetype order = row / rowsPerOrder;
    switch (field) {
    case 0:
        return double(100000 + order);
    case 1:
        // Customers repeat after 97 orders: order 97 is customer 1 again.
        return QStringLiteral("Frigorífico Cliente %1 Ltda.").arg(order % 97 + 1);
    case 2:
        return QStringLiteral("Produto %1 - Dianteiro bovino resfriado").arg(row % rowsPerOrder + 1);
    case 3:
        // The remainder keeps the dates within 1 to 28 March 2024. With an invalid QTime,
        // QDateTime takes midnight.
        return QDateTime(QDate(2024, 3, 1).addDays(order % 28), QTime());
    case 4:
        // Quantities cycle through 1 to 7, out of step with the ten rows of an order, so
        // consecutive orders differ.
        return double(row % 7 + 1);
    case 5:
        // Weights run from 18.5 to 33.5 in steps of 1.25. These are exact in binary, so totals
        // pick up no rounding error.
        return 18.5 + double(row % 13) * 1.25;
    default:
        return {};
    }
}

std::unique_ptr<engine::Report> makeSampleReport()
{
    using namespace engine;
    auto report = std::make_unique<Report>();
    report->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    report->documentInfo().title = QStringLiteral("R209 - Rastreabilidade Expedição");
    const TextStyle plain;
    const TextStyle bold = plain.withBold();
    const TextStyle right = plain.withAlignment(Qt::AlignRight);

    Band &header = report->pageHeader();
    header.setHeight(16);
    header.add<LabelElement>(QStringLiteral("lblTitulo"), QRectF(0, 0, 140, 6),
                             QStringLiteral("R209 - Rastreabilidade Expedição"), bold.withPointSize(12));
    header.add<SystemVariableElement>(QStringLiteral("varPagina"), QRectF(160, 0, 37, 5),
                                      SystemVariableElement::Variable::PageNumber, right);
    // The captions share left edge and width with the detail elements below; move a column in both
    // bands.
    header.add<LabelElement>(QStringLiteral("lblProduto"), QRectF(0, 10, 90, 5), QStringLiteral("Produto"), bold);
    header.add<LabelElement>(QStringLiteral("lblAbate"), QRectF(95, 10, 25, 5), QStringLiteral("Abate"), bold);
    header.add<LabelElement>(QStringLiteral("lblQtde"), QRectF(125, 10, 25, 5), QStringLiteral("Qtde."),
                             bold.withAlignment(Qt::AlignRight));
    header.add<LabelElement>(QStringLiteral("lblPeso"), QRectF(155, 10, 40, 5), QStringLiteral("Peso Líquido"),
                             bold.withAlignment(Qt::AlignRight));
    header.add<LineElement>(QStringLiteral("linCabecalho"), QRectF(0, 15, 197, 1));

    Group &order = report->addGroup(QStringLiteral("grpPedido"), QStringLiteral("PEDIDO"));
    order.header().setHeight(6);
    order.header().add<DataTextElement>(QStringLiteral("txtPedido"), QRectF(0, 1, 30, 5),
                                        QStringLiteral("PEDIDO"), bold, QStringLiteral("#0"));
    order.header().add<DataTextElement>(QStringLiteral("txtCliente"), QRectF(32, 1, 120, 5),
                                        QStringLiteral("CLIENTE"), plain);
    order.footer().setHeight(6);
    // Passing the group restarts the sum with each order. The first order, rows 0 to 9, comes to
    // 185 + 56.25 = 241.25.
    order.footer().add<SumElement>(QStringLiteral("sumPesoPedido"), QRectF(155, 0.5, 40, 5),
                                   QStringLiteral("PESO_LIQUIDO"), bold.withAlignment(Qt::AlignRight),
                                   QStringLiteral("#,0.000"), &order);

    Band &detail = report->detail();
    // With this height an order of ten rows takes 6 + 45 + 6 = 57 mm, header and footer included.
    detail.setHeight(4.5);
    detail.add<DataTextElement>(QStringLiteral("txtProduto"), QRectF(0, 0, 90, 4.5), QStringLiteral("PRODUTO"), plain);
    detail.add<DataTextElement>(QStringLiteral("txtAbate"), QRectF(95, 0, 25, 4.5), QStringLiteral("DATA_ABATE"),
                                plain, QStringLiteral("DD/MM/YYYY"));
    detail.add<DataTextElement>(QStringLiteral("txtQtde"), QRectF(125, 0, 25, 4.5), QStringLiteral("QUANTIDADE"),
                                right, QStringLiteral("#,0"));
    detail.add<DataTextElement>(QStringLiteral("txtPeso"), QRectF(155, 0, 40, 4.5), QStringLiteral("PESO_LIQUIDO"),
                                right, QStringLiteral("#,0.000"));

    report->summary().setHeight(8);
    report->summary().add<LabelElement>(QStringLiteral("lblTotal"), QRectF(100, 2, 50, 5),
                                        QStringLiteral("Total geral"), bold);
    // Without a group the sum runs over the whole report.
    report->summary().add<SumElement>(QStringLiteral("sumPeso"), QRectF(155, 2, 40, 5),
                                      QStringLiteral("PESO_LIQUIDO"), bold.withAlignment(Qt::AlignRight),
                                      QStringLiteral("#,0.000"));
    return report;
}

} // namespace r209::test
