SELECT codigo_empresa,
       '(' || to_char(codigo_empresa, '09') || ') ' || IFNULL(razao_social, '') razao_social
  FROM zovek_fis.empresa
 WHERE zovek_permissao_empresa(empresa.codigo_empresa) = 1
 ORDER BY empresa.razao_social NULLS LAST
