-- Rastreio de Lote, search of codes. The traceability codes a company shipped
-- on orders billed in a range of days (both included) and listed on an
-- invoice, one row per code, product and SIF, for the multiple-selection
-- search dialog (SEL first). The code is worked out as the R209 report
-- prints it. Codes the trace refuses, the dash of a lot without trace and
-- the hashes of a SIF that did not fit, are left out.
-- Values are written in as literals: {CODIGO_EMPRESA}, {DATA_INICIAL}, {DATA_FINAL}.
WITH
empresa AS MATERIALIZED (
    SELECT CAST(e.sif AS TEXT) AS sif_texto,
           trim(coalesce(zovek.to_char(e.sif, '0000'), '')) AS sif_rastreio
      FROM (SELECT (SELECT x.sif FROM zovek_fis.empresa x WHERE x.codigo_empresa = {CODIGO_EMPRESA}) AS sif) e
),
lotes AS MATERIALIZED (
    SELECT pd.data_faturamento,
           CASE WHEN le.codigo_sif <> '' THEN le.codigo_sif ELSE emp.sif_texto END AS codigo_sif,
           zovek.to_number(CASE WHEN prm.exibe_prod_expedicao = 1 THEN prd_exp.codigo_produto
                          ELSE prd_ped.codigo_produto END) AS codigo_produto,
           CASE WHEN prm.exibe_prod_expedicao = 1 THEN prd_exp.descricao
                ELSE prd_ped.descricao END AS descricao_produto,
           le.data_abate,
           CASE WHEN itpcp.rastreabilidade <> '' THEN itpcp.rastreabilidade
                WHEN le.data_abate IS NOT NULL THEN
                     emp.sif_rastreio || to_char(le.data_abate, 'ddmmyy') || 'øøøø'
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
      FROM zovek_ven.pedido pd
           CROSS JOIN empresa emp
           JOIN zovek_ven.parametros prm
             ON prm.codigo_empresa = pd.codigo_empresa
           JOIN zovek_ven.item_pedido ip
             ON ip.sequencial_pedido = pd.sequencial_pedido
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
     WHERE pd.codigo_empresa = {CODIGO_EMPRESA}
       AND pd.data_faturamento BETWEEN {DATA_INICIAL} AND {DATA_FINAL}
       AND EXISTS (SELECT 1 FROM zovek_mat.nota_saida n WHERE n.sequencial_pedido = pd.sequencial_pedido)
)
SELECT 0 AS "SEL",
       l.rastreabilidade AS "Rastreabilidade",
       l.codigo_produto AS "Produto",
       l.descricao_produto AS "Descrição",
       l.codigo_sif AS "SIF",
       min(l.data_abate) AS "Data Abate",
       min(l.data_faturamento) AS "Primeiro Faturamento",
       max(l.data_faturamento) AS "Último Faturamento"
  FROM lotes l
 WHERE l.rastreabilidade <> '-'
   AND substr(l.rastreabilidade, 1, 1) <> '#'
 GROUP BY l.rastreabilidade, l.codigo_produto, l.descricao_produto, l.codigo_sif
 ORDER BY max(l.data_faturamento) DESC, l.rastreabilidade
