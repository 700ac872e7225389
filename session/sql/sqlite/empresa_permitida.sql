SELECT zovek_permissao_empresa(:CODIGO_EMPRESA) PERMITIDA
  FROM dual
