-- The ERP's server objects as an earlier version installed them, after
-- schema.sql: the group roles zovek_user (every right) and zovek_logon (the
-- role step), and a role step that granted zovek_user for one transaction.
-- tst_serveraccess brings a database of this form up to date with
-- r209 db upgrade.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zovek_user') THEN
        CREATE ROLE zovek_user NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zovek_logon') THEN
        CREATE ROLE zovek_logon NOLOGIN;
    END IF;
END
$$;

-- The ERP server routines on PostgreSQL, with the behaviour of the embedded
-- database's routines. Session state (current company, language settings)
-- lives in the session's own settings, so it lasts for the connection.

-- The role step. Reading ERP data needs the NOLOGIN group role zovek_user,
-- which no login holds: zovek.set_role checks the role secret, and in its
-- one transaction makes the login a member of zovek_user, switches the
-- session to it (SET ROLE) and takes the membership back. Other sessions
-- never see the membership, so a login that has not passed the step (a
-- plain psql session, a wrong secret) can read no ERP table. PostgreSQL
-- refuses SET ROLE inside a SECURITY DEFINER function; hence the two small
-- definer functions around the switch.
CREATE FUNCTION zovek.liberar_papel(senha text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    guardado text;
BEGIN
    SELECT p.senha_hash INTO guardado FROM zovek.papel p WHERE p.nome = 'ZOVEK_USER';
    -- guardado is sha256$<salt hex>$<digest hex> of the salt followed by the secret.
    IF senha IS NULL OR guardado IS NULL OR split_part(guardado, '$', 1) <> 'sha256'
       OR encode(sha256(decode(split_part(guardado, '$', 2), 'hex') || convert_to(senha, 'UTF8')), 'hex')
          <> split_part(guardado, '$', 3) THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para o papel ZOVEK_USER' USING ERRCODE = '28P01';
    END IF;
    IF NOT pg_has_role(session_user, 'zovek_user', 'MEMBER') THEN
        EXECUTE format('GRANT zovek_user TO %I', session_user);
        PERFORM set_config('zovek.papel_temporario', 'sim', true);
    END IF;
END
$$;

CREATE FUNCTION zovek.recolher_papel() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF current_setting('zovek.papel_temporario', true) = 'sim' THEN
        EXECUTE format('REVOKE zovek_user FROM %I', session_user);
        PERFORM set_config('zovek.papel_temporario', '', true);
    END IF;
END
$$;

CREATE FUNCTION zovek.set_role(senha text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM zovek.liberar_papel(senha);
    PERFORM set_config('role', 'zovek_user', false);
    PERFORM zovek.recolher_papel();
END
$$;

-- Language settings: dates typed as day/month/year texts read as dates.
CREATE FUNCTION zovek.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('zovek.nls_parameters', 'sim', false);
END
$$;

CREATE FUNCTION zovek.pkg_zovek_set_empresa(codigo double precision) RETURNS void
    LANGUAGE sql AS $$
    SELECT set_config('zovek.empresa', coalesce(codigo, 0)::text, false);
$$;

CREATE FUNCTION zovek.pkg_zovek_get_empresa() RETURNS double precision
    LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('zovek.empresa', true), ''), '0')::double precision;
$$;

-- 1 when the logged-on user (not the role the session switched to) may
-- work with the company.
CREATE FUNCTION zovek.permissao_empresa(codigo double precision) RETURNS integer
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1
                               FROM zovek.permissao_empresa p
                              WHERE p.usuario = upper(session_user::text)
                                AND p.codigo_empresa = codigo)
                THEN 1 ELSE 0 END;
$$;

-- The logged-on user, upper case.
CREATE FUNCTION zovek.usuario() RETURNS text
    LANGUAGE sql STABLE AS $$
    SELECT upper(session_user::text);
$$;

-- The server clock, whole seconds, plus the offset of zovek.relogio.
CREATE FUNCTION zovek.sysdate() RETURNS timestamp(0) without time zone
    LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second', localtimestamp
               + make_interval(secs => coalesce((SELECT r.deslocamento_segundos FROM zovek.relogio r WHERE r.id = 1), 0)));
$$;

-- Text to number; a text that is no number fails naming the value.
CREATE FUNCTION zovek.to_number(valor text) RETURNS double precision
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
CREATE FUNCTION zovek.to_char(valor double precision, modelo text) RETURNS text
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
CREATE FUNCTION zovek.aplica_mascara(digitos text, mascara text) RETURNS text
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
CREATE FUNCTION zovek.formata_cnpj(valor text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN valor IS NULL OR valor !~ '^[0-9]+$' THEN valor
                WHEN length(valor) = 14 THEN zovek.aplica_mascara(valor, '00.000.000/0000-00')
                WHEN length(valor) = 11 THEN zovek.aplica_mascara(valor, '000.000.000-00')
                ELSE valor END;
$$;

-- State registrations of legal persons get their state's mask when the
-- number has its length; identity numbers of natural persons (F) of nine
-- digits print as 00.000.000-0; anything else is returned unchanged.
CREATE FUNCTION zovek.formata_rg_inscricao(numero text, tipo text, estado text) RETURNS text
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

-- Who may do what. zovek_user (no login) holds every right on the ERP data
-- and routines; zovek_logon (no login) holds only the role step, and every
-- login role of the ERP is a member of it. Nothing is granted to PUBLIC.

REVOKE ALL ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA zovek FROM PUBLIC;

GRANT USAGE ON SCHEMA zovek, zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec TO zovek_user;
GRANT SELECT ON ALL TABLES IN SCHEMA zovek_fis, zovek_ven, zovek_mat, zovek_fin, zovek_pcp, zovek_pec TO zovek_user;
GRANT SELECT ON zovek.permissao_empresa, zovek.relogio, zovek.dual TO zovek_user;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA zovek TO zovek_user;

GRANT USAGE ON SCHEMA zovek TO zovek_logon;
GRANT EXECUTE ON FUNCTION zovek.set_role(text), zovek.liberar_papel(text), zovek.recolher_papel() TO zovek_logon;
-- The session's own state reads no ERP data, as on the embedded database.
GRANT EXECUTE ON FUNCTION zovek.set_nls_parameters(), zovek.pkg_zovek_set_empresa(double precision),
                          zovek.pkg_zovek_get_empresa(), zovek.usuario() TO zovek_logon;
GRANT SELECT ON zovek.dual TO zovek_logon;
