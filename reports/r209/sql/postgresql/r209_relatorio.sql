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
-- The company SIF as the lot codes use it, worked out once instead of for
-- every lot. One row even when the company has no SIF.
empresa AS MATERIALIZED (
    SELECT CAST(e.sif AS TEXT) AS sif_texto,
           -- trim() takes off the blank of the sign position of to_char.
           trim(coalesce(zovek.to_char(e.sif, '0000'), '')) AS sif_rastreio
      FROM (SELECT (SELECT x.sif FROM zovek_fis.empresa x WHERE x.codigo_empresa = :CODIGO_EMPRESA) AS sif) e
),
-- The orders of the report, each with the one invoice it is listed under.
-- The index nota_saida_pedido holds the invoices of an order in this order
-- (nulls sort last in an ascending index here), so the invoice is the first
-- entry of one index probe, without a sort per order.
pedidos AS MATERIALIZED (
    SELECT pd.sequencial_pedido,
           prm.exibe_prod_expedicao,
           (SELECT n.sequencial_nota_saida
              FROM zovek_mat.nota_saida n
             WHERE n.sequencial_pedido = pd.sequencial_pedido
             ORDER BY n.nota_saida NULLS LAST, n.sequencial_nota_saida
             LIMIT 1) AS sequencial_nota_saida
      FROM zovek_ven.pedido pd
           JOIN zovek_ven.parametros prm
             ON prm.codigo_empresa = pd.codigo_empresa
           JOIN zovek_fin.cliente cl
             ON cl.codigo_cliente = pd.codigo_cliente
           JOIN zovek_ven.romaneio ro
             ON ro.sequencial_romaneio = pd.sequencial_romaneio
     WHERE pd.codigo_empresa = :CODIGO_EMPRESA
       AND pd.data_faturamento BETWEEN :DATA_INICIAL AND :DATA_FINAL
       AND (:SEQUENCIAL_ROMANEIO = 0 OR pd.sequencial_romaneio = :SEQUENCIAL_ROMANEIO)
       AND (:SEQUENCIAL_PEDIDO = 0 OR pd.sequencial_pedido = :SEQUENCIAL_PEDIDO)
),
-- The order columns of the report, formatted once per order; orders without
-- invoice drop out here.
cabecalhos AS MATERIALIZED (
    SELECT p.sequencial_pedido,
           p.exibe_prod_expedicao,
           pd.sequencial_romaneio,
           ns.nota_saida,
           ns.data_emissao,
           ns.data_saida,
           pd.data_entrega,
           zovek.formata_cnpj(cl.cgc) AS cliente_cnpj,
           zovek.formata_rg_inscricao(cl.inscricao_estadual, cl.tipo_pessoa, cl.uf) AS cliente_ie_rg,
           coalesce(CAST(cl.codigo_cliente AS TEXT), '') || ' - ' || coalesce(cl.razao_social, '') || chr(13)
             || 'CEP: ' || coalesce(cl.cep, '') || ', ' || coalesce(cl.endereco, '') || ', ' || coalesce(cl.numero, '')
             || ' - ' || coalesce(cl.cidade, '') || coalesce(cl.uf, '') AS cliente_descricao,
           coalesce(nullif(ro.placa_veiculo, ''), ro.placa_carreta) AS placa_veiculo
      FROM pedidos p
           JOIN zovek_ven.pedido pd
             ON pd.sequencial_pedido = p.sequencial_pedido
           JOIN zovek_mat.nota_saida ns
             ON ns.sequencial_nota_saida = p.sequencial_nota_saida
           JOIN zovek_fin.cliente cl
             ON cl.codigo_cliente = pd.codigo_cliente
           JOIN zovek_ven.romaneio ro
             ON ro.sequencial_romaneio = pd.sequencial_romaneio
),
-- One row per shipped lot entry of those orders. Materialized so that each
-- code, above all the traceability text, is worked out once per lot.
lotes AS MATERIALIZED (
    SELECT c.sequencial_pedido,
           CASE WHEN le.codigo_sif <> '' THEN le.codigo_sif ELSE emp.sif_texto END COLLATE "C" AS codigo_sif,
           zovek.to_number(CASE WHEN c.exibe_prod_expedicao = 1 THEN prd_exp.codigo_produto
                                ELSE prd_ped.codigo_produto END) AS codigo_produto,
           CASE WHEN c.exibe_prod_expedicao = 1 THEN prd_exp.descricao
                ELSE prd_ped.descricao END COLLATE "C" AS descricao_produto,
           le.data_abate,
           le.data_validade,
           le.data_producao,
           le.quantidade,
           le.peso AS peso_liquido,
           le.tara_total + coalesce(le.peso_padrao_real, le.peso) AS peso_bruto,
           CASE WHEN itpcp.rastreabilidade <> '' THEN itpcp.rastreabilidade
                WHEN le.data_abate IS NOT NULL THEN
                     emp.sif_rastreio || to_char(le.data_abate, 'ddmmyy') || 'øøøø'
                -- cco, the text of the quartering records of carcasses of
                -- classification cco, read only for the lots that need it.
                ELSE (SELECT max(CASE WHEN la.rastreado = 1 THEN
                                           coalesce(emp.sif_texto, '')
                                           || coalesce(to_char(r.data_abate, 'ddmmyy'), '') || 'øøøø'
                                      ELSE '-' END COLLATE "C")
                        FROM zovek_pcp.quarteio q
                             JOIN zovek_pec.registro_abate r
                               ON r.id_registro_abate = q.id_registro_abate
                             JOIN zovek_pec.lote_abate la
                               ON la.id_lote_abate = r.id_lote_abate
                             JOIN zovek_ven.produto p
                               ON p.sequencial_produto = q.sequencial_produto
                       WHERE q.id_lote_entrada = le.id_lote_entrada
                         AND p.tipo_classificacao = 'cco')
           END COLLATE "C" AS rastreabilidade
      FROM cabecalhos c
           CROSS JOIN empresa emp
           JOIN zovek_ven.item_pedido ip
             ON ip.sequencial_pedido = c.sequencial_pedido
           JOIN zovek_ven.produto prd_ped
             ON prd_ped.sequencial_produto = ip.sequencial_produto
           JOIN zovek_ven.item_pedido_lote ipl
             ON ipl.sequencial_item_pedido = ip.sequencial_item_pedido
           JOIN zovek_pcp.lote_entrada le
             ON le.id_item_pedido_lote = ipl.id_item_pedido_lote
           JOIN zovek_ven.produto prd_exp
             ON prd_exp.sequencial_produto = le.sequencial_produto
           LEFT JOIN zovek_pcp.item_tabela_pcp itpcp
             ON itpcp.id_item_tabela_pcp = le.id_item_tabela_pcp
),
-- Lots with equal columns collapse into one row; sums skip nulls and are
-- null over nulls only. The grouping keys are listed in the order of the
-- numbering below.
grupos AS (
    SELECT l.sequencial_pedido,
           l.codigo_sif,
           l.codigo_produto,
           l.data_abate,
           l.data_validade,
           l.data_producao,
           l.rastreabilidade,
           l.descricao_produto,
           sum(l.quantidade) AS quantidade,
           sum(l.peso_liquido) AS peso_liquido,
           sum(l.peso_bruto) AS peso_bruto,
           -- The report prints the product columns on row 1 of each group only;
           -- the rest of the keys just make the numbering repeatable.
           row_number() OVER (PARTITION BY l.sequencial_pedido, l.codigo_sif, l.codigo_produto
                              ORDER BY l.data_abate NULLS FIRST, l.data_validade NULLS FIRST,
                                       l.data_producao NULLS FIRST, l.rastreabilidade NULLS FIRST,
                                       l.descricao_produto NULLS FIRST) AS quebra_produto
      FROM lotes l
     GROUP BY l.sequencial_pedido, l.codigo_sif, l.codigo_produto, l.data_abate, l.data_validade,
              l.data_producao, l.rastreabilidade, l.descricao_produto
)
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
