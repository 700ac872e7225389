#pragma once

#include <QDate>

namespace r209 {

// The five values the report query is run with. 0 in a manifest or order
// means every manifest or order.
struct R209Parameters
{
    double codigoEmpresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    double sequencialRomaneio = 0;
    double sequencialPedido = 0;
};

} // namespace r209
