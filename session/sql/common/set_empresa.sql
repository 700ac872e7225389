SELECT {{zovek.pkg_zovek_set_empresa}}(:empresa)
