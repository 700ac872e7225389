select {{zovek.usuario}}() "USER" from {{zovek.dual}}
