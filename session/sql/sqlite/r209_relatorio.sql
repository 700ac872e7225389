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
-- Where Oracle reads '' as null, nullif(x, '') does the same here, and
-- ifnull(x, '') makes || skip a null part as Oracle does.
-- Comments here hold no apostrophe or colon, which the driver would take
-- for the start of a literal or of a placeholder.
SELECT tmp.sequencial_pedido   AS SEQUENCIAL_PEDIDO,
       tmp.sequencial_romaneio AS SEQUENCIAL_ROMANEIO,
       tmp.nota_saida          AS NOTA_SAIDA,
       tmp.data_emissao        AS DATA_EMISSAO,
       tmp.data_saida          AS DATA_SAIDA,
       tmp.data_entrega        AS DATA_ENTREGA,
       tmp.cliente_cnpj        AS CLIENTE_CNPJ,
       tmp.cliente_ie_rg       AS CLIENTE_IE_RG,
       tmp.cliente_descricao   AS CLIENTE_DESCRICAO,
       tmp.placa_veiculo       AS PLACA_VEICULO,
       tmp.codigo_sif          AS CODIGO_SIF,
       tmp.codigo_produto      AS CODIGO_PRODUTO,
       tmp.descricao_produto   AS DESCRICAO_PRODUTO,
       tmp.data_abate          AS DATA_ABATE,
       tmp.data_validade       AS DATA_VALIDADE,
       tmp.data_producao       AS DATA_PRODUCAO,
       tmp.rastreabilidade     AS RASTREABILIDADE,
       sum(tmp.quantidade)     AS QUANTIDADE,
       sum(tmp.peso_liquido)   AS PESO_LIQUIDO,
       sum(tmp.peso_bruto)     AS PESO_BRUTO,
       -- The report prints the product columns on row 1 of each group only;
       -- the rest of the keys just make the numbering repeatable.
       row_number() OVER (PARTITION BY tmp.sequencial_pedido, tmp.codigo_sif, tmp.codigo_produto
                          ORDER BY tmp.data_abate, tmp.data_validade, tmp.data_producao,
                                   tmp.rastreabilidade, tmp.descricao_produto) AS QUEBRA_PRODUTO
  FROM (SELECT pd.sequencial_pedido,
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
               coalesce(nullif(ro.placa_veiculo, ''), ro.placa_carreta) AS placa_veiculo,
               coalesce(nullif(le.codigo_sif, ''),
                        CAST((SELECT e.sif FROM zovek_fis.empresa e WHERE e.codigo_empresa = :CODIGO_EMPRESA) AS TEXT)
               ) AS codigo_sif,
               to_number(CASE WHEN prm.exibe_prod_expedicao = 1 THEN prd_exp.codigo_produto
                              ELSE prd_ped.codigo_produto END) AS codigo_produto,
               CASE WHEN prm.exibe_prod_expedicao = 1 THEN prd_exp.descricao
                    ELSE prd_ped.descricao END AS descricao_produto,
               le.data_abate,
               le.data_validade,
               le.data_producao,
               le.quantidade,
               le.peso AS peso_liquido,
               le.tara_total + coalesce(le.peso_padrao_real, le.peso) AS peso_bruto,
               CASE WHEN nullif(itpcp.rastreabilidade, '') IS NOT NULL THEN itpcp.rastreabilidade
                    -- trim() takes off the blank of the sign position of to_char.
                    WHEN nullif(le.data_abate, '') IS NOT NULL THEN
                         trim(ifnull(to_char((SELECT e.sif FROM zovek_fis.empresa e
                                               WHERE e.codigo_empresa = :CODIGO_EMPRESA), '0000'), '')
                              || to_char(le.data_abate, 'ddmmyy') || 'øøøø')
                    ELSE cco.rastreabilidade
               END AS rastreabilidade
          FROM zovek_ven.pedido pd
               JOIN zovek_ven.parametros prm
                 ON prm.codigo_empresa = pd.codigo_empresa
               JOIN zovek_mat.nota_saida ns
                 ON ns.sequencial_nota_saida = (SELECT n.sequencial_nota_saida
                                                  FROM zovek_mat.nota_saida n
                                                 WHERE n.sequencial_pedido = pd.sequencial_pedido
                                                 ORDER BY n.nota_saida NULLS LAST, n.sequencial_nota_saida
                                                 LIMIT 1)
               JOIN zovek_fin.cliente cl
                 ON cl.codigo_cliente = pd.codigo_cliente
               JOIN zovek_ven.romaneio ro
                 ON ro.sequencial_romaneio = pd.sequencial_romaneio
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
               -- cco, the traceability text of lot entries quartered from
               -- carcasses of classification 'cco'.
               LEFT JOIN (SELECT q.id_lote_entrada,
                                 max(CASE WHEN la.rastreado = 1 THEN
                                               ifnull(CAST((SELECT e.sif FROM zovek_fis.empresa e
                                                             WHERE e.codigo_empresa = :CODIGO_EMPRESA) AS TEXT), '')
                                               || ifnull(to_char(r.data_abate, 'ddmmyy'), '') || 'øøøø'
                                          ELSE '-' END) AS rastreabilidade,
                                 p.tipo_classificacao
                            FROM zovek_pcp.quarteio q
                                 JOIN zovek_pec.registro_abate r
                                   ON r.id_registro_abate = q.id_registro_abate
                                 JOIN zovek_pec.lote_abate la
                                   ON la.id_lote_abate = r.id_lote_abate
                                 JOIN zovek_ven.produto p
                                   ON p.sequencial_produto = q.sequencial_produto
                           WHERE p.tipo_classificacao = 'cco'
                           GROUP BY q.id_lote_entrada) cco
                 ON cco.id_lote_entrada = le.id_lote_entrada
         WHERE pd.codigo_empresa = :CODIGO_EMPRESA
           AND pd.data_faturamento BETWEEN :DATA_INICIAL AND :DATA_FINAL
           AND (:SEQUENCIAL_ROMANEIO = 0 OR pd.sequencial_romaneio = :SEQUENCIAL_ROMANEIO)
           AND (:SEQUENCIAL_PEDIDO = 0 OR pd.sequencial_pedido = :SEQUENCIAL_PEDIDO)) tmp
 GROUP BY tmp.sequencial_pedido, tmp.sequencial_romaneio, tmp.nota_saida, tmp.data_emissao, tmp.data_saida,
          tmp.data_entrega, tmp.cliente_cnpj, tmp.cliente_ie_rg, tmp.cliente_descricao, tmp.placa_veiculo,
          tmp.codigo_sif, tmp.codigo_produto, tmp.descricao_produto, tmp.data_abate, tmp.data_validade,
          tmp.data_producao, tmp.rastreabilidade
 -- Oracle puts nulls last in ascending order; row 1 of a group comes first.
 ORDER BY tmp.sequencial_pedido, tmp.codigo_sif NULLS LAST, tmp.codigo_produto NULLS LAST, QUEBRA_PRODUTO
