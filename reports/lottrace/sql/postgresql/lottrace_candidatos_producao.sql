-- Candidate lot entries of a production window (PRODUCAO_DE to
-- PRODUCAO_ATE, the end excluded) for the lot recall trace.
    SELECT le.id_lote_entrada
      FROM zovek_pcp.lote_entrada le
     WHERE le.data_producao >= CAST(:PRODUCAO_DE AS timestamp) AND le.data_producao < CAST(:PRODUCAO_ATE AS timestamp)
