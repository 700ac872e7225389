SELECT zovek_set_nls_parameters()
