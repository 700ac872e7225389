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
