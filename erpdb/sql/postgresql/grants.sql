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
-- Inner parts of the role step, for the owner's routines: the signature
-- reads the server key, which only the owner may.
REVOKE EXECUTE ON FUNCTION zovek.recusa_sessao_sem_limites(), zovek.vinculo_transacao(),
                           zovek.assinatura(text, bytea) FROM @leitor@;

-- The owner's definer routines use pgcrypto.
GRANT USAGE ON SCHEMA @cripto@ TO @dono@;
