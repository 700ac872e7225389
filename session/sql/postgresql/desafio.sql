SELECT encode(zovek.desafio(), 'hex') "DESAFIO"
