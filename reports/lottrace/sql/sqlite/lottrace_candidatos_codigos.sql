-- Candidate lot entries of printed codes (CODIGOS, a JSON array of them)
-- for the lot recall trace. A code is the text a production table item
-- stores, or is made from a SIF and a slaughter day, which DIAS_ABATE holds
-- as a JSON array of the days it may stand for (each at midnight, as the
-- stored dates write it). Made of a day, the code is that of lots
-- slaughtered that day, or of quartered lots whose quartering records name
-- a slaughter of that day. The trace keeps only the lots whose worked out
-- code is one of the codes. CROSS JOIN keeps the order written, from the
-- codes and days into the indexes, which SQLite would otherwise turn round
-- into a scan of the quartering records.
    SELECT le.id_lote_entrada
      FROM json_each(:CODIGOS) c
           CROSS JOIN zovek_pcp.item_tabela_pcp t
             ON t.rastreabilidade = c.value
           CROSS JOIN zovek_pcp.lote_entrada le
             ON le.id_item_tabela_pcp = t.id_item_tabela_pcp
    UNION
    SELECT le.id_lote_entrada
      FROM json_each(:DIAS_ABATE) d
           CROSS JOIN zovek_pcp.lote_entrada le
             ON le.data_abate >= d.value AND le.data_abate < date(d.value, '+1 day')
    UNION
    SELECT q.id_lote_entrada
      FROM json_each(:DIAS_ABATE) d
           CROSS JOIN zovek_pec.registro_abate r
             ON r.data_abate >= d.value AND r.data_abate < date(d.value, '+1 day')
           CROSS JOIN zovek_pcp.quarteio q
             ON q.id_registro_abate = r.id_registro_abate
