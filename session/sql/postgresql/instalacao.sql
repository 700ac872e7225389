SELECT id "ID" FROM zovek.instalacao
