-- A part of the R209 statement and of the lot trace, so that both read the
-- rules once. This part holds the company SIF as the lot codes use it.
-- SqlCatalog puts it where its name stands in double braces.
-- The company SIF as the lot codes use it, worked out once instead of for
-- every lot. One row even when the company has no SIF.
empresa AS MATERIALIZED (
    SELECT CAST(e.sif AS TEXT) AS sif_texto,
           -- trim() takes off the blank of the sign position of to_char.
           trim(coalesce({{zovek.to_char}}(e.sif, '0000'), '')) AS sif_rastreio
      FROM (SELECT (SELECT x.sif FROM zovek_fis.empresa x WHERE x.codigo_empresa = :CODIGO_EMPRESA) AS sif) e
)
