select zovek_pkg_zovek_get_empresa() EMPRESA from dual
