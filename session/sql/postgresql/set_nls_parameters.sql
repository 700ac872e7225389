SELECT zovek.set_nls_parameters()
