SELECT zovek.provar(decode(:prova, 'hex')) "PROVADO"
