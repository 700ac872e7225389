/*
 * Fills the fixture's tables with linked rows, parents before the rows that name them: companies
 * and the customer, then manifests, orders, invoices, and last the product with its lots. Links
 * are plain numbers repeated from one insert to the next, so a changed key must be changed in each
 * later insert that uses it.
 */
#include "R209FormFixture.h"

R209FormFixture::R209FormFixture()
{
    exec(QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa, razao_social, sif) VALUES "
                        "(1, 'Frigorífico Boi Bom', 1234), (2, 'Alfa Carnes', 55), (150, 'Zeta Alimentos', 7)"));
    // Company 2 is left out, so its manifest 12 and order 200 are there as data the user has no
    // access to.
    allowCompany(1);
    allowCompany(150);
    exec(QStringLiteral("INSERT INTO zovek_ven.parametros VALUES (1, 0), (2, 0)"));
    exec(QStringLiteral("INSERT INTO zovek_fin.cliente(codigo_cliente, razao_social, cgc, uf, cidade) VALUES "
                        "(7, 'Açougue Central', '11222333000181', 'SP', 'Campinas')"));
    // The doubled quote is SQL's way to write one: the stored note is Carga O'Brien.
    exec(QStringLiteral("INSERT INTO zovek_ven.romaneio(sequencial_romaneio, codigo_empresa, observacoes, data, placa_veiculo) VALUES "
                        "(10, 1, 'Carga O''Brien', '2026-03-10 00:00:00', 'ABC1D23'), "
                        "(11, 1, 'Sem nota', '2026-03-11 00:00:00', 'XYZ9A87'), "
                        "(12, 2, 'Outra empresa', '2026-03-10 00:00:00', 'QQQ1111')"));
    // With no column list, the values must follow the table's own column order. Orders 100 and 101
    // share manifest 10 but lie ten days apart.
    exec(QStringLiteral("INSERT INTO zovek_ven.pedido VALUES "
                        "(100, 1, 7, 10, '2026-03-10 00:00:00', '2026-03-09 00:00:00', '2026-03-12 00:00:00'), "
                        "(101, 1, 7, 10, '2026-03-20 00:00:00', '2026-03-19 00:00:00', '2026-03-22 00:00:00'), "
                        "(102, 1, 7, 11, '2026-03-10 00:00:00', '2026-03-09 00:00:00', NULL), "
                        "(200, 2, 7, 12, '2026-03-10 00:00:00', '2026-03-09 00:00:00', NULL)"));
    // Each invoice names both its order and its manifest; none names order 102 or manifest 11.
    exec(QStringLiteral("INSERT INTO zovek_mat.nota_saida VALUES "
                        "(1, 100, 10, 5001, '2026-03-10 08:00:00', '2026-03-10 09:00:00'), "
                        "(2, 101, 10, 5002, '2026-03-20 08:00:00', '2026-03-20 09:00:00'), "
                        "(3, 200, 12, 6001, '2026-03-10 08:00:00', '2026-03-10 09:00:00')"));
    exec(QStringLiteral("INSERT INTO zovek_ven.produto VALUES (1, '55', 'Picanha', NULL)"));
    exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido VALUES (1, 100, 1)"));
    exec(QStringLiteral("INSERT INTO zovek_ven.item_pedido_lote VALUES (1, 1)"));
    // Both lots point to item lot 1, which leads through item 1 to order 100: together 5 units
    // weighing 74.75.
    exec(QStringLiteral("INSERT INTO zovek_pcp.lote_entrada(id_lote_entrada, id_item_pedido_lote, sequencial_produto, "
                        "codigo_sif, data_abate, data_validade, data_producao, quantidade, peso, tara_total) VALUES "
                        "(1, 1, 1, NULL, '2026-03-01 00:00:00', '2026-05-01 00:00:00', '2026-03-02 00:00:00', 2, 30.5, 1), "
                        "(2, 1, 1, NULL, '2026-03-01 00:00:00', '2026-05-01 00:00:00', '2026-03-02 00:00:00', 3, 44.25, 1.5)"));
}
