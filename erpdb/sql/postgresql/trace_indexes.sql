-- The indexes the lot recall trace finds its lots by: a stored traceability
-- code, a slaughter day (of the lot or of its quartering records), a
-- slaughter or production window. Made with the tables by db create, and
-- added by db upgrade to a database an earlier version installed (hence IF
-- NOT EXISTS).
CREATE INDEX IF NOT EXISTS item_tabela_pcp_rastreabilidade ON zovek_pcp.item_tabela_pcp(rastreabilidade);
CREATE INDEX IF NOT EXISTS lote_entrada_item_tabela_pcp ON zovek_pcp.lote_entrada(id_item_tabela_pcp);
CREATE INDEX IF NOT EXISTS lote_entrada_data_abate ON zovek_pcp.lote_entrada(data_abate);
CREATE INDEX IF NOT EXISTS lote_entrada_data_producao ON zovek_pcp.lote_entrada(data_producao);
CREATE INDEX IF NOT EXISTS quarteio_registro_abate ON zovek_pcp.quarteio(id_registro_abate);
CREATE INDEX IF NOT EXISTS registro_abate_data_abate ON zovek_pec.registro_abate(data_abate);
