-- The ERP objects on a PostgreSQL server: the seven schemas with the same
-- tables, columns and indexes as the embedded database. Codes are integer,
-- quantities and weights double precision, dates and date-times
-- timestamp(0) without time zone, the logo bytea.
-- Run by r209 db create inside the installing transaction.

CREATE SCHEMA zovek;
CREATE SCHEMA zovek_fis;
CREATE SCHEMA zovek_ven;
CREATE SCHEMA zovek_mat;
CREATE SCHEMA zovek_fin;
CREATE SCHEMA zovek_pcp;
CREATE SCHEMA zovek_pec;

CREATE TABLE zovek.usuario(nome text PRIMARY KEY, senha_hash text);
CREATE TABLE zovek.papel(nome text PRIMARY KEY, senha_hash text);
CREATE TABLE zovek.permissao_empresa(usuario text, codigo_empresa integer);
CREATE INDEX permissao_empresa_usuario ON zovek.permissao_empresa(usuario, codigo_empresa);
CREATE TABLE zovek.relogio(id integer PRIMARY KEY CHECK (id = 1), deslocamento_segundos integer);
INSERT INTO zovek.relogio(id, deslocamento_segundos) VALUES (1, 0);
CREATE TABLE zovek.dual(dummy text);
INSERT INTO zovek.dual(dummy) VALUES ('X');

CREATE TABLE zovek_fis.empresa(codigo_empresa integer PRIMARY KEY, razao_social text, sif integer, logotipo bytea);

CREATE TABLE zovek_ven.pedido(sequencial_pedido integer PRIMARY KEY, codigo_empresa integer, codigo_cliente integer,
                              sequencial_romaneio integer, data_faturamento timestamp(0) without time zone,
                              data_emissao timestamp(0) without time zone, data_entrega timestamp(0) without time zone);
CREATE INDEX pedido_empresa_faturamento ON zovek_ven.pedido(codigo_empresa, data_faturamento);
CREATE INDEX pedido_romaneio ON zovek_ven.pedido(sequencial_romaneio);
CREATE TABLE zovek_ven.parametros(codigo_empresa integer PRIMARY KEY, exibe_prod_expedicao integer);
CREATE TABLE zovek_ven.romaneio(sequencial_romaneio integer PRIMARY KEY, codigo_empresa integer, observacoes text,
                                data timestamp(0) without time zone, data_saida timestamp(0) without time zone,
                                placa_veiculo text, placa_carreta text);
CREATE INDEX romaneio_empresa ON zovek_ven.romaneio(codigo_empresa);
CREATE TABLE zovek_ven.item_pedido(sequencial_item_pedido integer PRIMARY KEY, sequencial_pedido integer, sequencial_produto integer);
CREATE INDEX item_pedido_pedido ON zovek_ven.item_pedido(sequencial_pedido);
CREATE TABLE zovek_ven.produto(sequencial_produto integer PRIMARY KEY, codigo_produto text, descricao text, tipo_classificacao text);
CREATE TABLE zovek_ven.item_pedido_lote(id_item_pedido_lote integer PRIMARY KEY, sequencial_item_pedido integer);
CREATE INDEX item_pedido_lote_item ON zovek_ven.item_pedido_lote(sequencial_item_pedido);

CREATE TABLE zovek_mat.nota_saida(sequencial_nota_saida integer PRIMARY KEY, sequencial_pedido integer,
                                  sequencial_romaneio integer, nota_saida integer,
                                  data_emissao timestamp(0) without time zone, data_saida timestamp(0) without time zone);
-- With the number and the key: the report takes the invoice of an order, lowest
-- number first and unnumbered ones last, as the first entry of one probe.
CREATE INDEX nota_saida_pedido ON zovek_mat.nota_saida(sequencial_pedido, nota_saida, sequencial_nota_saida);
CREATE INDEX nota_saida_romaneio ON zovek_mat.nota_saida(sequencial_romaneio);

CREATE TABLE zovek_fin.cliente(codigo_cliente integer PRIMARY KEY, razao_social text, cgc text, inscricao_estadual text,
                               tipo_pessoa text, uf text, cep text, endereco text, numero text, cidade text);

CREATE TABLE zovek_pcp.lote_entrada(id_lote_entrada integer PRIMARY KEY, id_item_pedido_lote integer, sequencial_produto integer,
                                    id_item_tabela_pcp integer, codigo_sif text,
                                    data_abate timestamp(0) without time zone, data_validade timestamp(0) without time zone,
                                    data_producao timestamp(0) without time zone,
                                    quantidade double precision, peso double precision, tara_total double precision,
                                    peso_padrao_real double precision);
CREATE INDEX lote_entrada_item_pedido_lote ON zovek_pcp.lote_entrada(id_item_pedido_lote);
CREATE TABLE zovek_pcp.item_tabela_pcp(id_item_tabela_pcp integer PRIMARY KEY, rastreabilidade text);
CREATE TABLE zovek_pcp.quarteio(id_quarteio integer PRIMARY KEY, id_registro_abate integer, id_lote_entrada integer, sequencial_produto integer);
CREATE INDEX quarteio_lote_entrada ON zovek_pcp.quarteio(id_lote_entrada);

CREATE TABLE zovek_pec.registro_abate(id_registro_abate integer PRIMARY KEY, id_lote_abate integer,
                                      data_abate timestamp(0) without time zone);
CREATE TABLE zovek_pec.lote_abate(id_lote_abate integer PRIMARY KEY, rastreado integer);
