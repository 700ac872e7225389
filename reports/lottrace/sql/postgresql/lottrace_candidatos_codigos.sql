-- Candidate lot entries of printed codes (CODIGOS, a JSON array of them)
-- for the lot recall trace, PostgreSQL dialect of the SQLite search beside
-- it. A code is the text a production table item stores, or is made from a
-- SIF and a slaughter day, which DIAS_ABATE holds as a JSON array of the
-- days it may stand for (YYYY-MM-DD). Made of a day, the code is that of
-- lots slaughtered that day, or of quartered lots whose quartering records
-- name a slaughter of that day. The trace keeps only the lots whose worked
-- out code is one of the codes.
    SELECT le.id_lote_entrada
      FROM jsonb_array_elements_text(CAST(:CODIGOS AS jsonb)) c(codigo)
           JOIN zovek_pcp.item_tabela_pcp t
             ON t.rastreabilidade = c.codigo
           JOIN zovek_pcp.lote_entrada le
             ON le.id_item_tabela_pcp = t.id_item_tabela_pcp
    UNION
    SELECT le.id_lote_entrada
      FROM jsonb_array_elements_text(CAST(:DIAS_ABATE AS jsonb)) d(dia)
           JOIN zovek_pcp.lote_entrada le
             ON le.data_abate >= CAST(d.dia AS timestamp)
            AND le.data_abate < CAST(d.dia AS timestamp) + interval '1 day'
    UNION
    SELECT q.id_lote_entrada
      FROM jsonb_array_elements_text(CAST(:DIAS_ABATE AS jsonb)) d(dia)
           JOIN zovek_pec.registro_abate r
             ON r.data_abate >= CAST(d.dia AS timestamp)
            AND r.data_abate < CAST(d.dia AS timestamp) + interval '1 day'
           JOIN zovek_pcp.quarteio q
             ON q.id_registro_abate = r.id_registro_abate
