SELECT p.sequencial_pedido "Pedido",
       p.data_emissao "Data Emissão",
       c.codigo_cliente "Código",
       c.razao_social "Cliente"
  FROM zovek_ven.pedido p, zovek_fin.cliente c
 WHERE p.codigo_cliente = c.codigo_cliente
   AND p.sequencial_romaneio = CASE {SEQUENCIAL_ROMANEIO} WHEN 0 THEN p.sequencial_romaneio ELSE {SEQUENCIAL_ROMANEIO} END
   AND p.codigo_empresa = {CODIGO_EMPRESA}
   AND p.data_faturamento BETWEEN {DATA_INICIAL} AND {DATA_FINAL}
 ORDER BY p.sequencial_pedido DESC
