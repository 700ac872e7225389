-- A part of the R209 statement and of the lot trace, so that both read the
-- rules once. This part holds the select of the orders with their invoice, the statement adds its WHERE.
-- SqlCatalog puts it where its name stands in double braces.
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
