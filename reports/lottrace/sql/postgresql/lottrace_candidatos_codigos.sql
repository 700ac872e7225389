-- Candidate lot entries of printed codes (CODIGOS, a JSON array of them)
-- for the lot recall trace, PostgreSQL dialect of the SQLite search beside
-- it. A code is the text a production table item stores, or is made from a
-- SIF and a slaughter day, and DIAS_ABATE holds the days it may stand for. Made of a day, the code is that of
-- lots slaughtered that day, or of quartered lots whose quartering records
-- name a slaughter of that day. The trace keeps only the lots whose worked
-- out code is one of the codes. The days come as two arrays here, the first
-- moment of each day (DIAS_ABATE) and of the next (DIAS_ABATE_FIM): the
-- planner knows how many they are, and each is a range of the indexes of
-- the slaughter dates compared with plain timestamps, which row-level
-- security lets an index take.
    SELECT le.id_lote_entrada
      FROM jsonb_array_elements_text(CAST(:CODIGOS AS jsonb)) c(codigo)
           JOIN zovek_pcp.item_tabela_pcp t
             ON t.rastreabilidade = c.codigo
           JOIN zovek_pcp.lote_entrada le
             ON le.id_item_tabela_pcp = t.id_item_tabela_pcp
    UNION
    SELECT le.id_lote_entrada
      FROM unnest(CAST(:DIAS_ABATE AS timestamp[]), CAST(:DIAS_ABATE_FIM AS timestamp[])) d(inicio, fim)
           JOIN zovek_pcp.lote_entrada le
             ON le.data_abate >= d.inicio AND le.data_abate < d.fim
    UNION
    SELECT q.id_lote_entrada
      FROM unnest(CAST(:DIAS_ABATE AS timestamp[]), CAST(:DIAS_ABATE_FIM AS timestamp[])) d(inicio, fim)
           JOIN zovek_pec.registro_abate r
             ON r.data_abate >= d.inicio AND r.data_abate < d.fim
           -- Per slaughter record through its index: the planner, guessing a
           -- day holds thousands of records, would rather read them all.
           -- OFFSET 0 keeps the subquery a subquery.
           CROSS JOIN LATERAL (SELECT q.id_lote_entrada
                                 FROM zovek_pcp.quarteio q
                                WHERE q.id_registro_abate = r.id_registro_abate
                               OFFSET 0) q
