SELECT zovek_set_role(:senha)
