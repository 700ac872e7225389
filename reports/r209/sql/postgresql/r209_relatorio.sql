-- R209 - Rastreabilidade Expedição, PostgreSQL dialect. The same statement as
-- the SQLite one beside it (reports/r209/sql/sqlite/r209_relatorio.sql), step
-- for step, with the same rows in the same order. Where the two differ, the
-- reason is the dialect
--   - dates are timestamp columns, so a missing date is null, never empty text;
--   - text is ordered, grouped and compared byte by byte (COLLATE "C"), as
--     SQLite does, whatever the collation of the database;
--   - SQLite sorts nulls first in ascending order, PostgreSQL last, so the
--     numbering of the lots says NULLS FIRST;
--   - the rows of a product group are numbered by row_number here, which
--     PostgreSQL works out cheaply on the rows its grouping has sorted; the
--     SQLite statement gives the same numbers by counting the rows before
--     each, which costs SQLite half of what its window does;
--   - the ERP routines live in schema zovek (zovek.to_number, zovek.to_char,
--     zovek.formata_cnpj), and result columns are quoted to keep their case.
-- Comments hold no apostrophe or colon, so that the text stays safe for the
-- driver, which emulates named placeholders by scanning it.
--
-- Parameters are CODIGO_EMPRESA; DATA_INICIAL and DATA_FINAL, each a day as
-- database text at midnight, both included; SEQUENCIAL_ROMANEIO and
-- SEQUENCIAL_PEDIDO, where 0 selects every manifest or order.
--
-- Each lot entry of an order counts once. An order with several outgoing
-- invoices is listed under one of them (lowest number, unnumbered ones last,
-- then the lowest sequencial_nota_saida), and a lot entry with several
-- quartering records keeps the greatest of their traceability texts, so that
-- a traced code wins over a dash.
WITH
{{r209_parte_empresa}},
-- The orders of the report, each with the one invoice it is listed under.
-- The index nota_saida_pedido holds the invoices of an order in this order
-- (nulls sort last in an ascending index here), so the invoice is the first
-- entry of one index probe, without a sort per order.
pedidos AS MATERIALIZED (
{{r209_parte_pedidos}}
     WHERE pd.codigo_empresa = :CODIGO_EMPRESA
       AND pd.data_faturamento BETWEEN :DATA_INICIAL AND :DATA_FINAL
       AND (:SEQUENCIAL_ROMANEIO = 0 OR pd.sequencial_romaneio = :SEQUENCIAL_ROMANEIO)
       AND (:SEQUENCIAL_PEDIDO = 0 OR pd.sequencial_pedido = :SEQUENCIAL_PEDIDO)
),
{{r209_parte_cabecalhos}},
-- One row per shipped lot entry of those orders. Materialized so that each
-- code, above all the traceability text, is worked out once per lot.
lotes AS MATERIALIZED (
{{r209_parte_lotes}}
),
{{r209_parte_grupos}}
SELECT g.sequencial_pedido  AS "SEQUENCIAL_PEDIDO",
       c.sequencial_romaneio AS "SEQUENCIAL_ROMANEIO",
       c.nota_saida         AS "NOTA_SAIDA",
       c.data_emissao       AS "DATA_EMISSAO",
       c.data_saida         AS "DATA_SAIDA",
       c.data_entrega       AS "DATA_ENTREGA",
       c.cliente_cnpj       AS "CLIENTE_CNPJ",
       c.cliente_ie_rg      AS "CLIENTE_IE_RG",
       c.cliente_descricao  AS "CLIENTE_DESCRICAO",
       c.placa_veiculo      AS "PLACA_VEICULO",
       g.codigo_sif         AS "CODIGO_SIF",
       g.codigo_produto     AS "CODIGO_PRODUTO",
       g.descricao_produto  AS "DESCRICAO_PRODUTO",
       g.data_abate         AS "DATA_ABATE",
       g.data_validade      AS "DATA_VALIDADE",
       g.data_producao      AS "DATA_PRODUCAO",
       g.rastreabilidade    AS "RASTREABILIDADE",
       g.quantidade         AS "QUANTIDADE",
       g.peso_liquido       AS "PESO_LIQUIDO",
       g.peso_bruto         AS "PESO_BRUTO",
       g.quebra_produto     AS "QUEBRA_PRODUTO"
  FROM grupos g
       JOIN cabecalhos c
         ON c.sequencial_pedido = g.sequencial_pedido
 -- Oracle puts nulls last in ascending order; row 1 of a group comes first.
 ORDER BY g.sequencial_pedido, g.codigo_sif NULLS LAST, g.codigo_produto NULLS LAST, g.quebra_produto
