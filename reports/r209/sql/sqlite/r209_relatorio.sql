-- R209 - Rastreabilidade Expedição. The shipped lots of the orders of a company
-- billed in a range of days, one row per order, SIF, product, lot dates and
-- traceability code, with summed quantity and weights.
--
-- Parameters are CODIGO_EMPRESA; DATA_INICIAL and DATA_FINAL, each a day as
-- database text at midnight, both included; SEQUENCIAL_ROMANEIO and
-- SEQUENCIAL_PEDIDO, where 0 selects every manifest or order.
--
-- Each lot entry of an order counts once. An order with several outgoing
-- invoices is listed under one of them (lowest number, unnumbered ones last,
-- then the lowest sequencial_nota_saida), and a lot entry with several
-- quartering records keeps the greatest of their traceability texts, so that
-- a traced code wins over '-'.
--
-- With one invoice, one customer and one manifest per order, the invoice,
-- customer and manifest columns depend on the order alone. They are worked
-- out once per order (cabecalhos), the lots are grouped by the order and the
-- lot columns, which gives the same rows as grouping by all seventeen report
-- columns, and the order columns are joined to the grouped rows at the end.
--
-- Where Oracle reads '' as null, nullif(x, '') does the same here, and
-- ifnull(x, '') makes || skip a null part as Oracle does. Per lot, the test
-- x <> '' stands for nullif(x, '') IS NOT NULL (both are false for null and
-- for ''), which spares a function call and a copy of the text.
-- Comments hold no apostrophe or colon, so that the text stays safe for
-- drivers that emulate named placeholders by scanning it (Qt does so for
-- PostgreSQL and reads a comment as statement text).
WITH
{{r209_parte_empresa}},
-- The orders of the report, each with the one invoice it is listed under.
-- The invoice comes from the index nota_saida_pedido in number order, the
-- numbered ones first, so no order needs a sort of its own.
pedidos AS MATERIALIZED (
{{r209_parte_pedidos}}
     WHERE pd.codigo_empresa = :CODIGO_EMPRESA
       AND pd.data_faturamento BETWEEN :DATA_INICIAL AND :DATA_FINAL
       AND (:SEQUENCIAL_ROMANEIO = 0 OR pd.sequencial_romaneio = :SEQUENCIAL_ROMANEIO)
       AND (:SEQUENCIAL_PEDIDO = 0 OR pd.sequencial_pedido = :SEQUENCIAL_PEDIDO)
),
{{r209_parte_cabecalhos}},
-- One row per shipped lot entry of those orders. Materialized so that each
-- code, above all the traceability text and its subquery, is worked out once
-- per lot; read straight into the grouping, SQLite works each one out twice,
-- for the grouping key and again for the grouped row.
lotes AS MATERIALIZED (
{{r209_parte_lotes}}
),
{{r209_parte_grupos}}
SELECT g.sequencial_pedido  AS SEQUENCIAL_PEDIDO,
       c.sequencial_romaneio AS SEQUENCIAL_ROMANEIO,
       c.nota_saida         AS NOTA_SAIDA,
       c.data_emissao       AS DATA_EMISSAO,
       c.data_saida         AS DATA_SAIDA,
       c.data_entrega       AS DATA_ENTREGA,
       c.cliente_cnpj       AS CLIENTE_CNPJ,
       c.cliente_ie_rg      AS CLIENTE_IE_RG,
       c.cliente_descricao  AS CLIENTE_DESCRICAO,
       c.placa_veiculo      AS PLACA_VEICULO,
       g.codigo_sif         AS CODIGO_SIF,
       g.codigo_produto     AS CODIGO_PRODUTO,
       g.descricao_produto  AS DESCRICAO_PRODUTO,
       g.data_abate         AS DATA_ABATE,
       g.data_validade      AS DATA_VALIDADE,
       g.data_producao      AS DATA_PRODUCAO,
       g.rastreabilidade    AS RASTREABILIDADE,
       g.quantidade         AS QUANTIDADE,
       g.peso_liquido       AS PESO_LIQUIDO,
       g.peso_bruto         AS PESO_BRUTO,
       g.quebra_produto     AS QUEBRA_PRODUTO
  FROM numerados g
       JOIN cabecalhos c
         ON c.sequencial_pedido = g.sequencial_pedido
 -- Oracle puts nulls last in ascending order; row 1 of a group comes first.
 ORDER BY g.sequencial_pedido, g.codigo_sif NULLS LAST, g.codigo_produto NULLS LAST, g.quebra_produto
