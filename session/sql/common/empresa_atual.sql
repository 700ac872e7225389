select {{zovek.pkg_zovek_get_empresa}}() EMPRESA from {{zovek.dual}}
