-- The ERP server routines on PostgreSQL, with the behaviour of the embedded
-- database's routines. Nothing of a session outlives a transaction: the
-- client sets the session's state (current company, language settings) in
-- each transaction, with is_local, and proves the role secret in each.

-- The role step: a challenge and response that writes nothing, so that it
-- runs on a hot standby, and whose proof lasts one transaction, so that no
-- connection pooler can hand it to another client. The server keeps only a
-- verifier of the role secret (zovek.papel: "desafio-sha256$" and the hex
-- of StoredKey = SHA-256(ClientKey), ClientKey = HMAC-SHA-256(secret,
-- "Client Key")). zovek.desafio hands out 32 random bytes r and keeps, in a
-- transaction-local setting, r signed with the install's server key
-- (zovek.chave, 32 random bytes the server made, readable by the owner
-- alone) for this backend and this transaction; the client answers
-- zovek.provar(ClientKey XOR HMAC-SHA-256(StoredKey, r)). A right answer
-- leaves the proof, a signature of this backend and this transaction, in
-- another transaction-local setting, which zovek.prova checks: a login can
-- set either setting itself, but cannot sign it, and a value copied from
-- another backend or transaction does not verify. What the server log shows
-- of the exchange cannot be answered again without the secret. Every
-- table's row-level security asks zovek.prova(). @dono@, @leitor@ and
-- @cripto@ (the schema of pgcrypto) are put in by the installer.

-- Refuses sessions that row-level security would not hold: a login that is,
-- or may become, a superuser, a role that ignores row-level security, or
-- one that makes roles (CREATEROLE could grant itself the owner role).
CREATE OR REPLACE FUNCTION zovek.recusa_sessao_sem_limites() RETURNS void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles r
                WHERE (r.rolsuper OR r.rolbypassrls OR r.rolcreaterole)
                  AND pg_has_role(session_user, r.oid, 'MEMBER')) THEN
        RAISE EXCEPTION 'O papel do ERP não é liberado a superusuários, a quem ignora a segurança por linha nem a quem cria papéis (CREATEROLE).'
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- This backend and this transaction: the backend's pid and the server's
-- start, and the transaction's start (now() all through it), as numbers,
-- whatever the session's date style and time zone.
CREATE OR REPLACE FUNCTION zovek.vinculo_transacao() RETURNS bytea
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT convert_to(pg_backend_pid()::text || '/' || extract(epoch FROM pg_postmaster_start_time())::text
                      || '/' || extract(epoch FROM now())::text, 'UTF8');
$$;

-- `dado` signed with the server key for this backend and this
-- transaction, under `rotulo`. It reads zovek.chave, which only the owner
-- may: it signs only inside the owner's definer routines.
CREATE OR REPLACE FUNCTION zovek.assinatura(rotulo text, dado bytea) RETURNS bytea
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT @cripto@.hmac(convert_to(rotulo, 'UTF8') || '\x00'::bytea || dado || '\x00'::bytea || zovek.vinculo_transacao(),
                         c.valor, 'sha256')
      FROM zovek.chave c;
$$;

-- A new challenge for this transaction; any earlier one of it, and any
-- proof, is gone.
CREATE OR REPLACE FUNCTION zovek.desafio() RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    valor bytea := @cripto@.gen_random_bytes(32);
BEGIN
    PERFORM zovek.recusa_sessao_sem_limites();
    PERFORM set_config('zovek.prova', '', true);
    PERFORM set_config('zovek.desafio', encode(valor || zovek.assinatura('desafio', valor), 'hex'), true);
    RETURN encode(valor, 'hex');
END
$$;

-- The answer to this transaction's challenge. The challenge is gone after
-- any attempt; a wrong answer returns false (rather than failing, which
-- would undo the challenge's removal). Signatures and keys are compared
-- through their digests, so the time a comparison takes tells nothing of
-- the value looked for.
CREATE OR REPLACE FUNCTION zovek.provar(prova bytea) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    guardado text := current_setting('zovek.desafio', true);
    desafio bytea;
    valor bytea;
    verificador text;
    chave bytea;
    mascara bytea;
    cliente bytea;
BEGIN
    PERFORM zovek.recusa_sessao_sem_limites();
    PERFORM set_config('zovek.desafio', '', true);
    PERFORM set_config('zovek.prova', '', true);
    IF guardado IS NULL OR guardado !~ '^[0-9a-f]{128}$' THEN
        RETURN false;
    END IF;
    desafio := decode(guardado, 'hex');
    valor := substr(desafio, 1, 32);
    IF @cripto@.digest(substr(desafio, 33), 'sha256') <> @cripto@.digest(zovek.assinatura('desafio', valor), 'sha256') THEN
        RETURN false;
    END IF;
    SELECT p.senha_hash INTO verificador FROM zovek.papel p WHERE p.nome = 'ZOVEK_USER';
    IF prova IS NULL OR length(prova) <> 32 OR verificador IS NULL OR split_part(verificador, '$', 1) <> 'desafio-sha256' THEN
        RETURN false;
    END IF;
    chave := decode(split_part(verificador, '$', 2), 'hex');
    mascara := @cripto@.hmac(valor, chave, 'sha256');
    cliente := prova;
    FOR i IN 0 .. 31 LOOP
        cliente := set_byte(cliente, i, get_byte(prova, i) # get_byte(mascara, i));
    END LOOP;
    IF @cripto@.digest(@cripto@.digest(cliente, 'sha256'), 'sha256') <> @cripto@.digest(chave, 'sha256') THEN
        RETURN false;
    END IF;
    PERFORM set_config('zovek.prova', encode(zovek.assinatura('prova', ''::bytea), 'hex'), true);
    RETURN true;
END
$$;

-- True inside the transaction that proved the role secret, null anywhere
-- else (never false). Row-level security asks "(SELECT zovek.prova()) IS NOT
-- NULL", once per statement in an init plan: the planner takes an unknown
-- IS NOT NULL as nearly always true, where a bare boolean would halve every
-- table's estimated rows and turn the report's hash joins into nested
-- loops. Parallel restricted: the init plan runs in the leader.
CREATE OR REPLACE FUNCTION zovek.prova() RETURNS boolean
    LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT true
     WHERE @cripto@.digest(coalesce(current_setting('zovek.prova', true), ''), 'sha256')
           = @cripto@.digest(encode(zovek.assinatura('prova', ''::bytea), 'hex'), 'sha256');
$$;

-- True in a transaction that proved the role secret.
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

-- Language settings, for the transaction: dates typed as day/month/year
-- texts read as dates.
CREATE OR REPLACE FUNCTION zovek.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', true);
    PERFORM set_config('zovek.nls_parameters', 'sim', true);
END
$$;

-- The current company, for the transaction.
CREATE OR REPLACE FUNCTION zovek.pkg_zovek_set_empresa(codigo double precision) RETURNS void
    LANGUAGE sql AS $$
    SELECT set_config('zovek.empresa', coalesce(codigo, 0)::text, true);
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
