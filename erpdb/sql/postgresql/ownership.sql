-- The install's owner role @dono@ as the owner of every ERP schema, table
-- and routine: the definer routines of the role step run as it, and the
-- tables' row-level security is forced on it. pgcrypto's own functions keep
-- their owner.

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
END
$$;
