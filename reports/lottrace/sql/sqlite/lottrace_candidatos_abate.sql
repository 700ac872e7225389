-- Candidate lot entries of a slaughter window (ABATE_DE to ABATE_ATE, the
-- end excluded) for the lot recall trace. The slaughter date of a line is
-- the one of the lot entry.
    SELECT le.id_lote_entrada
      FROM zovek_pcp.lote_entrada le
     WHERE le.data_abate >= :ABATE_DE AND le.data_abate < :ABATE_ATE
