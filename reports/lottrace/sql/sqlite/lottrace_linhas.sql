-- Lot recall trace. Who received the lots of some traceability codes, or of
-- a slaughter or production window, narrowed by SIF, product, billing window
-- and expiry. The lines are the rows of the R209 report for those lots, and
-- the rules that make them (orders, invoice, SIF, dates, code, sums) are the
-- R209 statement parts themselves (reports/r209/sql), put in where their
-- names stand in double braces.
--
-- Working out every lot code to compare it would read the whole history.
-- The lots are found first through indexes, by one of the candidate
-- searches beside this file (lottrace_candidatos_*, run before this
-- statement), the rules run on those few, and the criteria then keep the
-- lots whose worked out columns match. Each criterion is a
-- key of the R209 grouping, so filtering lots before grouping gives the
-- R209 rows of those lots.
--
-- Parameters are CODIGO_EMPRESA; DATA_INICIAL and DATA_FINAL, the billing
-- window as days at midnight, both included; CODIGOS, a JSON array of the
-- printed codes, and FILTRA_CODIGOS, 1 to keep those codes only; SIF, the
-- SIF as text or empty for any; FILTRA_PRODUTO and PRODUTO, the product code
-- as a number; FILTRA_ABATE, ABATE_DE and ABATE_ATE, and FILTRA_PRODUCAO,
-- PRODUCAO_DE and PRODUCAO_ATE, windows of days, the end excluded; HOJE, the
-- day the expiry is measured against, and SO_VALIDOS, 1 for unexpired lines
-- only; CANDIDATOS, the ids of the candidate lot entries (see candidatos).
-- Comments hold no apostrophe or colon (see the R209 statement).
WITH
{{r209_parte_empresa}},
-- The lot entries the criteria may match, a superset the candidate search
-- found, as a JSON array of ids.
candidatos AS MATERIALIZED (
    SELECT CAST(c.value AS INTEGER) AS id_lote_entrada FROM json_each(:CANDIDATOS) c
),
-- The orders of the company billed in the window that shipped a candidate,
-- each with the one invoice R209 lists it under. The unary plus keeps SQLite
-- off the index of the company and billing day, which would read every
-- order of the history instead of the few the candidates name.
pedidos AS MATERIALIZED (
{{r209_parte_pedidos}}
     WHERE pd.sequencial_pedido IN (SELECT ip.sequencial_pedido
                                      FROM candidatos k
                                           JOIN zovek_pcp.lote_entrada le
                                             ON le.id_lote_entrada = k.id_lote_entrada
                                           JOIN zovek_ven.item_pedido_lote ipl
                                             ON ipl.id_item_pedido_lote = le.id_item_pedido_lote
                                           JOIN zovek_ven.item_pedido ip
                                             ON ip.sequencial_item_pedido = ipl.sequencial_item_pedido)
       AND +pd.codigo_empresa = :CODIGO_EMPRESA
       AND pd.data_faturamento BETWEEN :DATA_INICIAL AND :DATA_FINAL
),
{{r209_parte_cabecalhos}},
-- The candidate lots of those orders with the columns R209 works out. The
-- unary plus keeps SQLite from looking every candidate up again for each
-- order (orders times candidates, millions on a busy slaughter day), so it
-- reads the lots of each order through their order and item instead.
lotes_candidatos AS MATERIALIZED (
{{r209_parte_lotes}}
     WHERE +le.id_lote_entrada IN (SELECT k.id_lote_entrada FROM candidatos k)
),
-- The lots the criteria name, compared on the worked out columns.
lotes AS MATERIALIZED (
    SELECT l.*
      FROM lotes_candidatos l
     WHERE (:FILTRA_CODIGOS = 0 OR l.rastreabilidade IN (SELECT c.value FROM json_each(:CODIGOS) c))
       AND (:SIF = '' OR l.codigo_sif = :SIF)
       AND (:FILTRA_PRODUTO = 0 OR l.codigo_produto = :PRODUTO)
       AND (:FILTRA_ABATE = 0 OR (l.data_abate >= :ABATE_DE AND l.data_abate < :ABATE_ATE))
       AND (:FILTRA_PRODUCAO = 0 OR (l.data_producao >= :PRODUCAO_DE AND l.data_producao < :PRODUCAO_ATE))
       AND (:SO_VALIDOS = 0 OR l.data_validade >= :HOJE)
),
{{r209_parte_grupos}}
SELECT cl.codigo_cliente     AS CODIGO_CLIENTE,
       cl.razao_social       AS RAZAO_SOCIAL,
       c.cliente_cnpj        AS CLIENTE_CNPJ,
       c.cliente_ie_rg       AS CLIENTE_IE_RG,
       cl.cep                AS CLIENTE_CEP,
       cl.endereco           AS CLIENTE_ENDERECO,
       cl.numero             AS CLIENTE_NUMERO,
       cl.cidade             AS CLIENTE_CIDADE,
       cl.uf                 AS CLIENTE_UF,
       pd.data_faturamento   AS DATA_FATURAMENTO,
       g.sequencial_pedido   AS SEQUENCIAL_PEDIDO,
       c.sequencial_romaneio AS SEQUENCIAL_ROMANEIO,
       c.nota_saida          AS NOTA_SAIDA,
       c.data_emissao        AS DATA_EMISSAO,
       c.data_saida          AS DATA_SAIDA,
       c.data_entrega        AS DATA_ENTREGA,
       c.placa_veiculo       AS PLACA_VEICULO,
       g.codigo_sif          AS CODIGO_SIF,
       g.codigo_produto      AS CODIGO_PRODUTO,
       g.descricao_produto   AS DESCRICAO_PRODUTO,
       g.data_abate          AS DATA_ABATE,
       g.data_validade       AS DATA_VALIDADE,
       g.data_producao       AS DATA_PRODUCAO,
       g.rastreabilidade     AS RASTREABILIDADE,
       g.quantidade          AS QUANTIDADE,
       g.peso_liquido        AS PESO_LIQUIDO,
       g.peso_bruto          AS PESO_BRUTO,
       CASE WHEN g.data_validade >= :HOJE THEN 'S' ELSE 'N' END AS DENTRO_VALIDADE
  FROM numerados g
       JOIN cabecalhos c
         ON c.sequencial_pedido = g.sequencial_pedido
       JOIN zovek_ven.pedido pd
         ON pd.sequencial_pedido = g.sequencial_pedido
       JOIN zovek_fin.cliente cl
         ON cl.codigo_cliente = pd.codigo_cliente
 -- Per order, the lines come as R209 prints them.
 ORDER BY cl.codigo_cliente, pd.data_faturamento, g.sequencial_pedido, g.codigo_sif NULLS LAST,
          g.codigo_produto NULLS LAST, g.quebra_produto
