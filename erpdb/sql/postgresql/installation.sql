-- What identifies an install and signs its role step: the install's id
-- (@id@, in the names of its two roles) with the form of its server objects
-- (versao 2: the role step that writes nothing), and the server key, 32
-- random bytes the server makes itself, so that they never travel. Written
-- so that an earlier install keeps its id and gains what it lacks.

CREATE TABLE IF NOT EXISTS zovek.instalacao(unica integer PRIMARY KEY DEFAULT 1 CHECK (unica = 1), id text NOT NULL);
ALTER TABLE zovek.instalacao ADD COLUMN IF NOT EXISTS versao integer;
INSERT INTO zovek.instalacao(id) SELECT '@id@' WHERE NOT EXISTS (SELECT 1 FROM zovek.instalacao);
UPDATE zovek.instalacao SET versao = 2;

CREATE TABLE IF NOT EXISTS zovek.chave(unica integer PRIMARY KEY DEFAULT 1 CHECK (unica = 1),
                                       valor bytea NOT NULL CHECK (length(valor) = 32));
INSERT INTO zovek.chave(valor) SELECT @cripto@.gen_random_bytes(32) WHERE NOT EXISTS (SELECT 1 FROM zovek.chave);
