-- A part of the R209 statement and of the lot trace, so that both read the
-- rules once. This part holds the select of the lot columns, the statement may add a WHERE.
-- SqlCatalog puts it where its name stands in double braces.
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
