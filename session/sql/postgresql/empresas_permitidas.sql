SELECT codigo_empresa,
       '(' || zovek.to_char(codigo_empresa, '09') || ') ' || COALESCE(razao_social, '') razao_social
  FROM zovek_fis.empresa
 WHERE zovek.permissao_empresa(empresa.codigo_empresa) = 1
 ORDER BY NULLIF(empresa.razao_social, '') COLLATE "C" NULLS LAST
