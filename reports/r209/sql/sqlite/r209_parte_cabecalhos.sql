-- A part of the R209 statement and of the lot trace, so that both read the
-- rules once. This part holds the order columns.
-- SqlCatalog puts it where its name stands in double braces.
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
)
