/*
 * Holds the layout of the database as data: the schema names, the file each one lives in and the
 * statements that build it. The names tie these together, since the same string is the stem of the
 * file name, the alias used in ATTACH and the key into the statement table. Creating a database
 * runs the statements, and opening one reads the table names back out of them to decide whether a
 * folder is complete. A change here therefore alters both what is created and what is accepted.
 */
#include "erpdb/EmbeddedSchema.h"

#include <QDir>
#include <QHash>

namespace r209 {

// The list drives every loop over the files: the folder check, creation, ATTACH and the bulk
// writer. A name added here also needs an entry in ddl(), and folders without its file are refused
// from then on. SQLite attaches at most ten databases by default, and these names already take
// seven. The static list is built once, so the returned reference stays valid.
const QStringList &EmbeddedSchema::schemaNames()
{
    static const QStringList names{
        QStringLiteral("zovek"),     QStringLiteral("zovek_fis"), QStringLiteral("zovek_ven"),
        QStringLiteral("zovek_mat"), QStringLiteral("zovek_fin"), QStringLiteral("zovek_pcp"),
        QStringLiteral("zovek_pec"),
    };
    return names;
}

// Joins paths only and does not look at the disk: folder /data/erp and schema zovek_fis give
// /data/erp/zovek_fis.db. Callers use the same function for the staging folder and the final one,
// so file names match after the move.
QString EmbeddedSchema::fileOf(const QString &folder, const QString &schema)
{
    return QDir(folder).filePath(schema + QStringLiteral(".db"));
}

// Returns the statements in the order they must run: a table comes before its indexes and before
// the INSERT that fills it. Table statements must begin exactly with "CREATE TABLE name", because
// the check on opening captures the word after those two; with IF NOT EXISTS it would look for a
// table called IF. Adding a table makes existing folders fail that check, while adding a column
// does not, and shows only when a query uses it. In relogio the CHECK on id, with the primary key,
// allows a single row, inserted here with offset 0.
QStringList EmbeddedSchema::ddl(const QString &schema)
{
    // Dates and date-times are text 'YYYY-MM-DD HH:MM:SS'; codes INTEGER;
    // quantities and weights REAL; every data column nullable.
    static const QHash<QString, QStringList> statements{
        {QStringLiteral("zovek"), {
            QStringLiteral("CREATE TABLE usuario(nome TEXT PRIMARY KEY, senha_hash TEXT)"),
            QStringLiteral("CREATE TABLE papel(nome TEXT PRIMARY KEY, senha_hash TEXT)"),
            QStringLiteral("CREATE TABLE permissao_empresa(usuario TEXT, codigo_empresa INTEGER)"),
            QStringLiteral("CREATE INDEX permissao_empresa_usuario ON permissao_empresa(usuario, codigo_empresa)"),
            QStringLiteral("CREATE TABLE relogio(id INTEGER PRIMARY KEY CHECK (id = 1), deslocamento_segundos INTEGER)"),
            QStringLiteral("INSERT INTO relogio(id, deslocamento_segundos) VALUES (1, 0)"),
        }},
        {QStringLiteral("zovek_fis"), {
            QStringLiteral("CREATE TABLE empresa(codigo_empresa INTEGER PRIMARY KEY, razao_social TEXT, sif INTEGER, logotipo BLOB)"),
        }},
        {QStringLiteral("zovek_ven"), {
            QStringLiteral("CREATE TABLE pedido(sequencial_pedido INTEGER PRIMARY KEY, codigo_empresa INTEGER, codigo_cliente INTEGER, "
                           "sequencial_romaneio INTEGER, data_faturamento TEXT, data_emissao TEXT, data_entrega TEXT)"),
            QStringLiteral("CREATE INDEX pedido_empresa_faturamento ON pedido(codigo_empresa, data_faturamento)"),
            QStringLiteral("CREATE INDEX pedido_romaneio ON pedido(sequencial_romaneio)"),
            QStringLiteral("CREATE TABLE parametros(codigo_empresa INTEGER PRIMARY KEY, exibe_prod_expedicao INTEGER)"),
            QStringLiteral("CREATE TABLE romaneio(sequencial_romaneio INTEGER PRIMARY KEY, codigo_empresa INTEGER, observacoes TEXT, "
                           "data TEXT, data_saida TEXT, placa_veiculo TEXT, placa_carreta TEXT)"),
            QStringLiteral("CREATE INDEX romaneio_empresa ON romaneio(codigo_empresa)"),
            QStringLiteral("CREATE TABLE item_pedido(sequencial_item_pedido INTEGER PRIMARY KEY, sequencial_pedido INTEGER, sequencial_produto INTEGER)"),
            QStringLiteral("CREATE INDEX item_pedido_pedido ON item_pedido(sequencial_pedido)"),
            QStringLiteral("CREATE TABLE produto(sequencial_produto INTEGER PRIMARY KEY, codigo_produto TEXT, descricao TEXT, tipo_classificacao TEXT)"),
            QStringLiteral("CREATE TABLE item_pedido_lote(id_item_pedido_lote INTEGER PRIMARY KEY, sequencial_item_pedido INTEGER)"),
            QStringLiteral("CREATE INDEX item_pedido_lote_item ON item_pedido_lote(sequencial_item_pedido)"),
        }},
        {QStringLiteral("zovek_mat"), {
            QStringLiteral("CREATE TABLE nota_saida(sequencial_nota_saida INTEGER PRIMARY KEY, sequencial_pedido INTEGER, "
                           "sequencial_romaneio INTEGER, nota_saida INTEGER, data_emissao TEXT, data_saida TEXT)"),
            // With the number: the report takes an order's invoice in number
            // order straight from the index, without sorting per order.
            QStringLiteral("CREATE INDEX nota_saida_pedido ON nota_saida(sequencial_pedido, nota_saida)"),
            QStringLiteral("CREATE INDEX nota_saida_romaneio ON nota_saida(sequencial_romaneio)"),
        }},
        {QStringLiteral("zovek_fin"), {
            QStringLiteral("CREATE TABLE cliente(codigo_cliente INTEGER PRIMARY KEY, razao_social TEXT, cgc TEXT, inscricao_estadual TEXT, "
                           "tipo_pessoa TEXT, uf TEXT, cep TEXT, endereco TEXT, numero TEXT, cidade TEXT)"),
        }},
        {QStringLiteral("zovek_pcp"), {
            QStringLiteral("CREATE TABLE lote_entrada(id_lote_entrada INTEGER PRIMARY KEY, id_item_pedido_lote INTEGER, sequencial_produto INTEGER, "
                           "id_item_tabela_pcp INTEGER, codigo_sif TEXT, data_abate TEXT, data_validade TEXT, data_producao TEXT, "
                           "quantidade REAL, peso REAL, tara_total REAL, peso_padrao_real REAL)"),
            QStringLiteral("CREATE INDEX lote_entrada_item_pedido_lote ON lote_entrada(id_item_pedido_lote)"),
            // The lot trace finds its lots by these: a stored code, a
            // slaughter day, a slaughter or production window.
            QStringLiteral("CREATE INDEX lote_entrada_item_tabela_pcp ON lote_entrada(id_item_tabela_pcp)"),
            QStringLiteral("CREATE INDEX lote_entrada_data_abate ON lote_entrada(data_abate)"),
            QStringLiteral("CREATE INDEX lote_entrada_data_producao ON lote_entrada(data_producao)"),
            QStringLiteral("CREATE TABLE item_tabela_pcp(id_item_tabela_pcp INTEGER PRIMARY KEY, rastreabilidade TEXT)"),
            QStringLiteral("CREATE INDEX item_tabela_pcp_rastreabilidade ON item_tabela_pcp(rastreabilidade)"),
            QStringLiteral("CREATE TABLE quarteio(id_quarteio INTEGER PRIMARY KEY, id_registro_abate INTEGER, id_lote_entrada INTEGER, sequencial_produto INTEGER)"),
            QStringLiteral("CREATE INDEX quarteio_lote_entrada ON quarteio(id_lote_entrada)"),
            QStringLiteral("CREATE INDEX quarteio_registro_abate ON quarteio(id_registro_abate)"),
        }},
        {QStringLiteral("zovek_pec"), {
            QStringLiteral("CREATE TABLE registro_abate(id_registro_abate INTEGER PRIMARY KEY, id_lote_abate INTEGER, data_abate TEXT)"),
            QStringLiteral("CREATE INDEX registro_abate_data_abate ON registro_abate(data_abate)"),
            QStringLiteral("CREATE TABLE lote_abate(id_lote_abate INTEGER PRIMARY KEY, rastreado INTEGER)"),
        }},
    };
    // An unknown schema gives an empty list, not an error: creation would then run an empty
    // transaction, and the check on opening would have no table to look for.
    return statements.value(schema);
}

} // namespace r209
