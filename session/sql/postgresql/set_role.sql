SELECT zovek.set_role(:senha)
