SELECT {{zovek.permissao_empresa}}(:CODIGO_EMPRESA) "PERMITIDA"
  FROM {{zovek.dual}}
