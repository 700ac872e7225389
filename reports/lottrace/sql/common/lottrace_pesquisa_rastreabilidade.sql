-- Rastreio de Lote, search of codes. The traceability codes a company shipped
-- on orders billed in a range of days (both included) and listed on an
-- invoice, one row per code, product and SIF, for the multiple-selection
-- search dialog (SEL first). The code is worked out as the R209 report
-- prints it, by the parts of the R209 statement. Codes the trace refuses,
-- the dash of a lot without trace and the hashes of a SIF that did not fit,
-- are left out.
-- Values are written in as literals: {CODIGO_EMPRESA}, {DATA_INICIAL}, {DATA_FINAL}.
WITH
{{r209_parte_empresa}},
pedidos AS MATERIALIZED (
{{r209_parte_pedidos}}
     WHERE pd.codigo_empresa = {CODIGO_EMPRESA}
       AND pd.data_faturamento BETWEEN {DATA_INICIAL} AND {DATA_FINAL}
),
{{r209_parte_cabecalhos}},
lotes AS MATERIALIZED (
{{r209_parte_lotes}}
)
SELECT 0 AS "SEL",
       l.rastreabilidade AS "Rastreabilidade",
       l.codigo_produto AS "Produto",
       l.descricao_produto AS "Descrição",
       l.codigo_sif AS "SIF",
       min(l.data_abate) AS "Data Abate",
       min(pd.data_faturamento) AS "Primeiro Faturamento",
       max(pd.data_faturamento) AS "Último Faturamento"
  FROM lotes l
       JOIN zovek_ven.pedido pd
         ON pd.sequencial_pedido = l.sequencial_pedido
 WHERE l.rastreabilidade <> '-'
   AND substr(l.rastreabilidade, 1, 1) <> '#'
 GROUP BY l.rastreabilidade, l.codigo_produto, l.descricao_produto, l.codigo_sif
 ORDER BY max(pd.data_faturamento) DESC, l.rastreabilidade
