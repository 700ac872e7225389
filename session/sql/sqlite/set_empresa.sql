SELECT zovek_pkg_zovek_set_empresa(:empresa)
