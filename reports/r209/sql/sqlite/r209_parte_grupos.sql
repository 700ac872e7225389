-- A part of the R209 statement and of the lot trace, so that both read the
-- rules once. This part holds the lots grouped into report rows and numbered.
-- SqlCatalog puts it where its name stands in double braces.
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
