-- The ERP's server objects as the version before this one installed them,
-- after schema.sql: the install's own roles (@dono@, @leitor@, made by the
-- test first) and a role step whose challenge and proof were temporary
-- tables, which a hot standby cannot make. @cripto@ is pgcrypto's schema,
-- @id@ the install id. tst_serveraccess brings a database of this form up
-- to date with r209 db upgrade.

-- The ERP server routines on PostgreSQL, with the behaviour of the embedded
-- database's routines. Session state (current company, language settings)
-- lives in the session's own settings, so it lasts for the connection.

-- The role step: a challenge and response. The server keeps only a
-- verifier of the role secret (zovek.papel: "desafio-sha256$" and the hex of
-- StoredKey = SHA-256(ClientKey), ClientKey = HMAC-SHA-256(secret,
-- "Client Key")). zovek.desafio hands out 32 random bytes; the client answers
-- zovek.provar(ClientKey XOR HMAC-SHA-256(StoredKey, challenge)). What the
-- server log shows of the exchange cannot be answered again without the
-- secret. A proof is a temporary table owned by the install's owner role,
-- which a login cannot make: it lasts as long as the backend that proved the
-- secret, and no privilege is granted to anyone. Every table's row-level
-- security asks zovek.prova(). @dono@, @leitor@ and @cripto@ (the schema
-- of pgcrypto) are put in by the installer.

-- Refuses sessions that row-level security would not hold.
CREATE OR REPLACE FUNCTION zovek.recusa_sessao_sem_limites() RETURNS void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = session_user AND (r.rolsuper OR r.rolbypassrls)) THEN
        RAISE EXCEPTION 'O papel do ERP não é liberado a superusuários nem a quem ignora a segurança por linha.'
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- True when this backend's temporary schema holds `nome` and it belongs to
-- the owner role; a table of that name made by anyone else is refused.
CREATE OR REPLACE FUNCTION zovek.temporaria_do_dono(nome text) RETURNS boolean
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    dono oid;
BEGIN
    SELECT c.relowner INTO dono FROM pg_class c WHERE c.relnamespace = pg_my_temp_schema() AND c.relname = nome;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    IF dono <> '@dono@'::regrole THEN
        RAISE EXCEPTION 'Tabela temporária % estranha ao ERP nesta sessão.', nome USING ERRCODE = '42501';
    END IF;
    RETURN true;
END
$$;

CREATE OR REPLACE FUNCTION zovek.desafio() RETURNS bytea
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    valor bytea := @cripto@.gen_random_bytes(32);
BEGIN
    PERFORM zovek.recusa_sessao_sem_limites();
    IF zovek.temporaria_do_dono('zovek_desafio') THEN
        EXECUTE 'DROP TABLE pg_temp.zovek_desafio';
    END IF;
    EXECUTE 'CREATE TEMPORARY TABLE zovek_desafio(valor bytea)';
    EXECUTE 'INSERT INTO pg_temp.zovek_desafio(valor) VALUES ($1)' USING valor;
    RETURN valor;
END
$$;

-- One answer per challenge: the challenge is gone after any attempt. A
-- wrong answer returns false (rather than failing, which would undo the
-- challenge's removal).
CREATE OR REPLACE FUNCTION zovek.provar(prova bytea) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    valor bytea;
    guardado text;
    chave bytea;
    mascara bytea;
    cliente bytea;
BEGIN
    PERFORM zovek.recusa_sessao_sem_limites();
    IF NOT zovek.temporaria_do_dono('zovek_desafio') THEN
        RETURN false;
    END IF;
    EXECUTE 'SELECT valor FROM pg_temp.zovek_desafio' INTO valor;
    EXECUTE 'DROP TABLE pg_temp.zovek_desafio';
    SELECT p.senha_hash INTO guardado FROM zovek.papel p WHERE p.nome = 'ZOVEK_USER';
    IF prova IS NULL OR length(prova) <> 32 OR valor IS NULL OR length(valor) <> 32
       OR guardado IS NULL OR split_part(guardado, '$', 1) <> 'desafio-sha256' THEN
        RETURN false;
    END IF;
    chave := decode(split_part(guardado, '$', 2), 'hex');
    mascara := @cripto@.hmac(valor, chave, 'sha256');
    cliente := prova;
    FOR i IN 0 .. 31 LOOP
        cliente := set_byte(cliente, i, get_byte(prova, i) # get_byte(mascara, i));
    END LOOP;
    IF @cripto@.digest(cliente, 'sha256') <> chave THEN
        RETURN false;
    END IF;
    IF NOT zovek.temporaria_do_dono('zovek_provado') THEN
        EXECUTE 'CREATE TEMPORARY TABLE zovek_provado()';
    END IF;
    RETURN true;
END
$$;

-- The proof of this backend (its table), null in a backend that has not
-- proved the role secret. Parallel restricted: a worker has no temporary
-- schema of its own; policies call it in an init plan, which the leader runs. Row-level security asks "(SELECT zovek.prova()) IS
-- NOT NULL": the planner takes an unknown IS NOT NULL as nearly always true,
-- where a bare boolean would halve every table's estimated rows and turn the
-- report's hash joins into nested loops.
CREATE OR REPLACE FUNCTION zovek.prova() RETURNS oid
    LANGUAGE sql STABLE PARALLEL RESTRICTED SET search_path = pg_catalog, pg_temp AS $$
    SELECT c.oid FROM pg_class c
     WHERE c.relnamespace = pg_my_temp_schema() AND c.relname = 'zovek_provado'
       AND c.relowner = '@dono@'::regrole;
$$;

-- True in a backend that proved the role secret.
CREATE OR REPLACE FUNCTION zovek.provado() RETURNS boolean
    LANGUAGE sql STABLE PARALLEL RESTRICTED SET search_path = pg_catalog, pg_temp AS $$
    SELECT zovek.prova() IS NOT NULL;
$$;

-- The companies the logged-on user may use (the session user: a login
-- cannot change it).
CREATE OR REPLACE FUNCTION zovek.empresas_do_usuario() RETURNS integer[]
    LANGUAGE sql STABLE PARALLEL RESTRICTED SET search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce(array_agg(p.codigo_empresa), '{}')
      FROM zovek.permissao_empresa p
     WHERE p.usuario = upper(session_user::text);
$$;

-- Language settings: dates typed as day/month/year texts read as dates.
CREATE OR REPLACE FUNCTION zovek.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('zovek.nls_parameters', 'sim', false);
END
$$;

CREATE OR REPLACE FUNCTION zovek.pkg_zovek_set_empresa(codigo double precision) RETURNS void
    LANGUAGE sql AS $$
    SELECT set_config('zovek.empresa', coalesce(codigo, 0)::text, false);
$$;

CREATE OR REPLACE FUNCTION zovek.pkg_zovek_get_empresa() RETURNS double precision
    LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('zovek.empresa', true), ''), '0')::double precision;
$$;

-- 1 when the logged-on user (not the role the session switched to) may
-- work with the company.
CREATE OR REPLACE FUNCTION zovek.permissao_empresa(codigo double precision) RETURNS integer
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1
                               FROM zovek.permissao_empresa p
                              WHERE p.usuario = upper(session_user::text)
                                AND p.codigo_empresa = codigo)
                THEN 1 ELSE 0 END;
$$;

-- The logged-on user, upper case.
CREATE OR REPLACE FUNCTION zovek.usuario() RETURNS text
    LANGUAGE sql STABLE AS $$
    SELECT upper(session_user::text);
$$;

-- The server clock, whole seconds, plus the offset of zovek.relogio.
CREATE OR REPLACE FUNCTION zovek.sysdate() RETURNS timestamp(0) without time zone
    LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second', localtimestamp
               + make_interval(secs => coalesce((SELECT r.deslocamento_segundos FROM zovek.relogio r WHERE r.id = 1), 0)));
$$;

-- Text to number; a text that is no number fails naming the value.
CREATE OR REPLACE FUNCTION zovek.to_number(valor text) RETURNS double precision
    LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF valor IS NULL OR btrim(valor, E' \t\n\r') = '' THEN
        RETURN NULL;
    END IF;
    IF valor !~ '^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$' THEN
        RAISE EXCEPTION 'ORA-01722: número inválido: ''%''', valor USING ERRCODE = '22018';
    END IF;
    RETURN btrim(valor, E' \t\n\r')::double precision;
END
$$;

-- Oracle to_char for number models of 0 and 9 digit places: a sign position
-- in front, rounding half away from zero, number signs when the value does
-- not fit.
CREATE OR REPLACE FUNCTION zovek.to_char(valor double precision, modelo text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    casas integer := length(modelo);
    digitos text;
    primeiro_zero integer := position('0' in modelo) - 1;
    corpo text := '';
    brancos integer;
BEGIN
    IF valor IS NULL OR modelo IS NULL THEN
        RETURN NULL;
    END IF;
    IF modelo !~ '^[09]+$' THEN
        RAISE EXCEPTION 'ORA-01481: modelo de formato de número inválido: ''%''', modelo USING ERRCODE = '22023';
    END IF;
    IF valor IN ('Infinity'::double precision, '-Infinity'::double precision) OR valor = 'NaN'::double precision THEN
        RETURN repeat('#', casas + 1);
    END IF;
    digitos := round(abs(valor::numeric))::text;
    IF length(digitos) > casas THEN
        RETURN repeat('#', casas + 1);
    END IF;
    FOR i IN 0 .. casas - length(digitos) - 1 LOOP
        corpo := corpo || CASE WHEN primeiro_zero >= 0 AND i >= primeiro_zero THEN '0' ELSE ' ' END;
    END LOOP;
    corpo := corpo || digitos;
    IF valor < 0 AND digitos <> '0' THEN
        brancos := length(corpo) - length(ltrim(corpo, ' '));
        RETURN left(corpo, brancos) || '-' || substr(corpo, brancos + 1);
    END IF;
    RETURN ' ' || corpo;
END
$$;

-- Digits laid into a mask of 0 places.
CREATE OR REPLACE FUNCTION zovek.aplica_mascara(digitos text, mascara text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    saida text := '';
    d integer := 1;
    c text;
BEGIN
    FOREACH c IN ARRAY regexp_split_to_array(mascara, '') LOOP
        IF c = '0' THEN
            saida := saida || substr(digitos, d, 1);
            d := d + 1;
        ELSE
            saida := saida || c;
        END IF;
    END LOOP;
    RETURN saida;
END
$$;

-- 14 digits as 00.000.000/0000-00, 11 as 000.000.000-00, anything else unchanged.
CREATE OR REPLACE FUNCTION zovek.formata_cnpj(valor text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN valor IS NULL OR valor !~ '^[0-9]+$' THEN valor
                WHEN length(valor) = 14 THEN zovek.aplica_mascara(valor, '00.000.000/0000-00')
                WHEN length(valor) = 11 THEN zovek.aplica_mascara(valor, '000.000.000-00')
                ELSE valor END;
$$;

-- State registrations of legal persons get their state's mask when the
-- number has its length; identity numbers of natural persons (F) of nine
-- digits print as 00.000.000-0; anything else is returned unchanged.
CREATE OR REPLACE FUNCTION zovek.formata_rg_inscricao(numero text, tipo text, estado text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN numero IS NULL OR numero !~ '^[0-9]+$' THEN numero
                WHEN upper(tipo) = 'F' THEN
                     CASE WHEN length(numero) = 9 THEN zovek.aplica_mascara(numero, '00.000.000-0') ELSE numero END
                ELSE coalesce((SELECT zovek.aplica_mascara(numero, m.mascara)
                                 FROM (VALUES ('SP', '000.000.000.000'), ('MG', '000.000000.00-00'),
                                              ('PR', '00000000-00'), ('RS', '000/0000000'),
                                              ('SC', '000.000.000'), ('GO', '00.000.000-0'),
                                              ('MS', '00.000.000-0'), ('MT', '0000000000-0'),
                                              ('RO', '0000000000000-0'), ('TO', '00.000.000-0'),
                                              ('BA', '000.000.00-0')) AS m(uf, mascara)
                                WHERE m.uf = upper(estado)
                                  AND length(m.mascara) - length(replace(m.mascara, '0', '')) = length(numero)),
                              numero) END;
$$;

-- The install's id, and its owner role @dono@ as the owner of every ERP
-- schema, table and routine: the definer routines of the role step run as
-- it, and the tables' row-level security is forced on it. pgcrypto's own
-- functions keep their owner.

CREATE TABLE zovek.instalacao(unica integer PRIMARY KEY DEFAULT 1 CHECK (unica = 1), id text NOT NULL);
INSERT INTO zovek.instalacao(id) VALUES ('@id@');

DO $$
DECLARE
    objeto record;
BEGIN
    FOR objeto IN SELECT n.nspname FROM pg_namespace n
                   WHERE n.nspname IN ('zovek', 'zovek_fis', 'zovek_ven', 'zovek_mat', 'zovek_fin', 'zovek_pcp', 'zovek_pec') LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO @dono@', objeto.nspname);
    END LOOP;
    FOR objeto IN SELECT c.oid::regclass AS nome FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                   WHERE n.nspname IN ('zovek', 'zovek_fis', 'zovek_ven', 'zovek_mat', 'zovek_fin', 'zovek_pcp', 'zovek_pec')
                     AND c.relkind IN ('r', 'p', 'v', 'm', 'S') LOOP
        EXECUTE format('ALTER TABLE %s OWNER TO @dono@', objeto.nome);
    END LOOP;
    FOR objeto IN SELECT p.oid::regprocedure AS nome FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                   WHERE n.nspname = 'zovek'
                     AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                                                                 AND d.deptype = 'e') LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO @dono@', objeto.nome);
    END LOOP;
    EXECUTE format('GRANT TEMPORARY ON DATABASE %I TO @dono@', current_database());
END
$$;

-- Row-level security on every ERP table, forced for the owner too. No row is
-- visible to a backend that has not proved the role secret; rows of a company
-- only to users the permission table allows it. The functions are called as
-- (SELECT f()), so each runs once per statement instead of once per row
-- (zovek.prova in routines.sql says why its test is IS NOT NULL).
-- Rows without a company of their own follow their order where that costs
-- little (the invoices and the order items, one index probe per row); the
-- rest (lots of an item, quarterings, products, customers, slaughter
-- records, production tables) are readable to every proven session: they are
-- reached through the order's rows, and hold no company.

ALTER TABLE zovek_fis.empresa ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_fis.empresa FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_empresa ON zovek_fis.empresa FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL AND codigo_empresa = ANY ((SELECT zovek.empresas_do_usuario())::integer[]));

ALTER TABLE zovek_ven.pedido ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_ven.pedido FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_empresa ON zovek_ven.pedido FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL AND codigo_empresa = ANY ((SELECT zovek.empresas_do_usuario())::integer[]));

ALTER TABLE zovek_ven.parametros ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_ven.parametros FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_empresa ON zovek_ven.parametros FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL AND codigo_empresa = ANY ((SELECT zovek.empresas_do_usuario())::integer[]));

ALTER TABLE zovek_ven.romaneio ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_ven.romaneio FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_empresa ON zovek_ven.romaneio FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL AND codigo_empresa = ANY ((SELECT zovek.empresas_do_usuario())::integer[]));

-- Through the order (whose own policy applies inside the EXISTS).
ALTER TABLE zovek_ven.item_pedido ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_ven.item_pedido FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_empresa ON zovek_ven.item_pedido FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL
           AND EXISTS (SELECT 1 FROM zovek_ven.pedido p WHERE p.sequencial_pedido = item_pedido.sequencial_pedido));

ALTER TABLE zovek_mat.nota_saida ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_mat.nota_saida FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_empresa ON zovek_mat.nota_saida FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL
           AND EXISTS (SELECT 1 FROM zovek_ven.pedido p WHERE p.sequencial_pedido = nota_saida.sequencial_pedido));

-- Each user sees only their own permissions.
ALTER TABLE zovek.permissao_empresa ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.permissao_empresa FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_usuario ON zovek.permissao_empresa FOR SELECT
    USING ((SELECT zovek.prova()) IS NOT NULL AND usuario = upper(session_user::text));

-- No company: a proven session reads them.
ALTER TABLE zovek_ven.produto ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_ven.produto FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_ven.produto FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_ven.item_pedido_lote ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_ven.item_pedido_lote FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_ven.item_pedido_lote FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_fin.cliente ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_fin.cliente FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_fin.cliente FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_pcp.lote_entrada ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_pcp.lote_entrada FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_pcp.lote_entrada FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_pcp.item_tabela_pcp ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_pcp.item_tabela_pcp FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_pcp.item_tabela_pcp FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_pcp.quarteio ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_pcp.quarteio FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_pcp.quarteio FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_pec.registro_abate ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_pec.registro_abate FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_pec.registro_abate FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);
ALTER TABLE zovek_pec.lote_abate ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek_pec.lote_abate FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_provado ON zovek_pec.lote_abate FOR SELECT USING ((SELECT zovek.prova()) IS NOT NULL);

-- Who may do what, for one installed database. @dono@ (no login) owns the
-- schemas, tables and routines; @leitor@ (no login) may read the ERP tables
-- and call the routines, and every login of the ERP is a member of it. Read
-- rights alone show nothing: row-level security (access.sql) lets a backend
-- see rows only after it proved the role secret. Nothing is granted to PUBLIC.

REVOKE ALL ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zovek FROM PUBLIC;

GRANT USAGE ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec TO @leitor@;
GRANT SELECT ON ALL TABLES IN SCHEMA zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec TO @leitor@;
GRANT SELECT ON zovek.permissao_empresa, zovek.relogio, zovek.dual, zovek.instalacao TO @leitor@;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA zovek TO @leitor@;
-- Inner parts of the role step, for the owner's routines.
REVOKE EXECUTE ON FUNCTION zovek.recusa_sessao_sem_limites(), zovek.temporaria_do_dono(text) FROM @leitor@;

-- The owner's definer routines make temporary tables and use pgcrypto.
GRANT USAGE ON SCHEMA @cripto@ TO @dono@;
