-- A part of the R209 statement and of the lot trace, so that both read the
-- rules once. This part holds the lots grouped into report rows and numbered.
-- SqlCatalog puts it where its name stands in double braces.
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
