SELECT p.codigo_produto "Código",
       p.descricao "Descrição"
  FROM zovek_ven.produto p
 ORDER BY p.descricao
