-- Row-level security on every ERP table, forced for the owner too. No row is
-- visible to a transaction that has not proved the role secret; rows of a
-- company only to users the permission table allows it. Every policy is for
-- reading: nobody but a superuser writes any table (the installer loads the
-- data before this runs), members of pg_write_all_data included. The functions are called as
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

-- The install's own tables, forced too, so that membership in
-- pg_read_all_data or pg_write_all_data reads no secret and writes nothing:
-- the role secret's verifier and the server key only for the owner's
-- routines; the users and their permissions written only by the owner
-- (whom an administrator becomes for r209 db user add); the install's id,
-- the clock offset and dual readable by any login, before the role step.
ALTER TABLE zovek.papel ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.papel FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_dono ON zovek.papel FOR SELECT TO @dono@ USING (true);
ALTER TABLE zovek.chave ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.chave FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_dono ON zovek.chave FOR SELECT TO @dono@ USING (true);
ALTER TABLE zovek.usuario ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.usuario FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_dono ON zovek.usuario FOR ALL TO @dono@ USING (true) WITH CHECK (true);
CREATE POLICY zovek_dono ON zovek.permissao_empresa FOR ALL TO @dono@ USING (true) WITH CHECK (true);
ALTER TABLE zovek.instalacao ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.instalacao FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_leitura ON zovek.instalacao FOR SELECT USING (true);
ALTER TABLE zovek.relogio ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.relogio FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_leitura ON zovek.relogio FOR SELECT USING (true);
ALTER TABLE zovek.dual ENABLE ROW LEVEL SECURITY;
ALTER TABLE zovek.dual FORCE ROW LEVEL SECURITY;
CREATE POLICY zovek_leitura ON zovek.dual FOR SELECT USING (true);
