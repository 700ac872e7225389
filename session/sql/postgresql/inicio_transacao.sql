-- The start of every transaction of a session, after its BEGIN: the
-- session's settings for this transaction alone (dates typed day/month/year,
-- no JIT compilation, the current company {EMPRESA}), then the install's
-- id and form and the role step's challenge, the last three columns. JIT
-- compiling the report statement took about 3.8 s of a 5.7 s year report on
-- the demo plant, far more than the statement saves by it.
SELECT zovek.set_nls_parameters(), set_config('jit', 'off', true), zovek.pkg_zovek_set_empresa({EMPRESA}),
       i.id "ID", i.versao "VERSAO", zovek.desafio() "DESAFIO"
  FROM zovek.instalacao i
