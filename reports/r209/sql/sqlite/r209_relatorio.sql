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
-- The company SIF as the lot codes use it, worked out once instead of for
-- every lot. One row even when the company has no SIF.
empresa AS MATERIALIZED (
    SELECT CAST(e.sif AS TEXT) AS sif_texto,
           -- trim() takes off the blank of the sign position of to_char.
           trim(ifnull(to_char(e.sif, '0000'), '')) AS sif_rastreio
      FROM (SELECT (SELECT x.sif FROM zovek_fis.empresa x WHERE x.codigo_empresa = :CODIGO_EMPRESA) AS sif) e
),
-- The orders of the report, each with the one invoice it is listed under.
-- The invoice comes from the index nota_saida_pedido in number order, the
-- numbered ones first, so no order needs a sort of its own.
pedidos AS MATERIALIZED (
    SELECT pd.sequencial_pedido,
           prm.exibe_prod_expedicao,
           coalesce((SELECT n.sequencial_nota_saida
                       FROM zovek_mat.nota_saida n
                      WHERE n.sequencial_pedido = pd.sequencial_pedido
                        AND n.nota_saida IS NOT NULL
                      ORDER BY n.nota_saida, n.sequencial_nota_saida
                      LIMIT 1),
                    (SELECT n.sequencial_nota_saida
                       FROM zovek_mat.nota_saida n
                      WHERE n.sequencial_pedido = pd.sequencial_pedido
                        AND n.nota_saida IS NULL
                      ORDER BY n.sequencial_nota_saida
                      LIMIT 1)) AS sequencial_nota_saida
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
           zovek_formata_cnpj(cl.cgc) AS cliente_cnpj,
           zovek_formata_rg_inscricao(cl.inscricao_estadual, cl.tipo_pessoa, cl.uf) AS cliente_ie_rg,
           ifnull(cl.codigo_cliente, '') || ' - ' || ifnull(cl.razao_social, '') || char(13)
             || 'CEP: ' || ifnull(cl.cep, '') || ', ' || ifnull(cl.endereco, '') || ', ' || ifnull(cl.numero, '')
             || ' - ' || ifnull(cl.cidade, '') || ifnull(cl.uf, '') AS cliente_descricao,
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
-- code, above all the traceability text and its subquery, is worked out once
-- per lot; read straight into the grouping, SQLite works each one out twice,
-- for the grouping key and again for the grouped row.
lotes AS MATERIALIZED (
    SELECT c.sequencial_pedido,
           CASE WHEN le.codigo_sif <> '' THEN le.codigo_sif ELSE emp.sif_texto END AS codigo_sif,
           to_number(CASE WHEN c.exibe_prod_expedicao = 1 THEN prd_exp.codigo_produto
                          ELSE prd_ped.codigo_produto END) AS codigo_produto,
           CASE WHEN c.exibe_prod_expedicao = 1 THEN prd_exp.descricao
                ELSE prd_ped.descricao END AS descricao_produto,
           le.data_abate,
           le.data_validade,
           le.data_producao,
           le.quantidade,
           le.peso AS peso_liquido,
           le.tara_total + coalesce(le.peso_padrao_real, le.peso) AS peso_bruto,
           CASE WHEN itpcp.rastreabilidade <> '' THEN itpcp.rastreabilidade
                WHEN le.data_abate <> '' THEN
                     emp.sif_rastreio || to_char(le.data_abate, 'ddmmyy') || 'øøøø'
                -- cco, the text of the quartering records of carcasses of
                -- classification 'cco', read only for the lots that need it.
                ELSE (SELECT max(CASE WHEN la.rastreado = 1 THEN
                                           ifnull(emp.sif_texto, '')
                                           || ifnull(to_char(r.data_abate, 'ddmmyy'), '') || 'øøøø'
                                      ELSE '-' END)
                        FROM zovek_pcp.quarteio q
                             JOIN zovek_pec.registro_abate r
                               ON r.id_registro_abate = q.id_registro_abate
                             JOIN zovek_pec.lote_abate la
                               ON la.id_lote_abate = r.id_lote_abate
                             JOIN zovek_ven.produto p
                               ON p.sequencial_produto = q.sequencial_produto
                       WHERE q.id_lote_entrada = le.id_lote_entrada
                         AND p.tipo_classificacao = 'cco')
           END AS rastreabilidade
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
-- null over nulls only. Materialized for the numbering below, which looks up
-- the rows of a group in it.
grupos AS MATERIALIZED (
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
           sum(l.peso_bruto) AS peso_bruto
      FROM lotes l
     GROUP BY l.sequencial_pedido, l.codigo_sif, l.codigo_produto, l.data_abate, l.data_validade,
              l.data_producao, l.rastreabilidade, l.descricao_produto
),
-- The report prints the product columns on row 1 of each order, SIF and
-- product group only. The rows of a group are numbered in the order of the
-- other keys, nulls first, which makes the numbering repeatable. That is
-- what row_number over the group in that order gives, here counted as one
-- plus the rows of the group that come before. The window would copy every
-- row through a sort of its own and costs about twice as much as the count,
-- which reads the group from an automatic index. Partition keys compare
-- with IS, as a window partition takes nulls for equal. Of the first key in
-- which two rows differ, a null comes first, else the lesser value. No two
-- rows of grupos are equal in all keys, so the numbers of a group are 1, 2,
-- 3 and so on.
numerados AS (
    SELECT g.*,
           1 + (SELECT count(*)
                  FROM grupos o
                 WHERE o.sequencial_pedido = g.sequencial_pedido
                   AND o.codigo_sif IS g.codigo_sif
                   AND o.codigo_produto IS g.codigo_produto
                   AND CASE WHEN o.data_abate IS NOT g.data_abate
                                 THEN coalesce(o.data_abate < g.data_abate, o.data_abate IS NULL)
                            WHEN o.data_validade IS NOT g.data_validade
                                 THEN coalesce(o.data_validade < g.data_validade, o.data_validade IS NULL)
                            WHEN o.data_producao IS NOT g.data_producao
                                 THEN coalesce(o.data_producao < g.data_producao, o.data_producao IS NULL)
                            WHEN o.rastreabilidade IS NOT g.rastreabilidade
                                 THEN coalesce(o.rastreabilidade < g.rastreabilidade, o.rastreabilidade IS NULL)
                            WHEN o.descricao_produto IS NOT g.descricao_produto
                                 THEN coalesce(o.descricao_produto < g.descricao_produto, o.descricao_produto IS NULL)
                            ELSE 0
                       END) AS quebra_produto
      FROM grupos g
)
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
