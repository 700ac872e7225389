SELECT V.SEQUENCIAL_ROMANEIO "Código",
       SUBSTR(V.OBSERVACOES,1,30) "Observação",
       V.DATA_SAIDA "Data Saída",
       COALESCE(V.PLACA_VEICULO, V.PLACA_CARRETA) "Placa Veículo"
  FROM ZOVEK_VEN.ROMANEIO V
 WHERE V.CODIGO_EMPRESA = {CODIGO_EMPRESA}
   AND EXISTS (SELECT 1
                 FROM zovek_mat.nota_saida n
                WHERE N.data_emissao BETWEEN {DATA_INICIAL} AND {DATA_FINAL}
                  AND n.sequencial_romaneio = V.SEQUENCIAL_ROMANEIO)
 ORDER BY V.DATA DESC NULLS FIRST
