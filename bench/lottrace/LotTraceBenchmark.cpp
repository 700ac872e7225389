// The lot recall trace of one traceability code over ten years of history.
//
//   cmake --build build --target bench_lottrace
//   XDG_CONFIG_HOME=/tmp/lt build/bin/bench_lottrace /tmp/lt/x1 [--scale 1] [--server URI] [--runs N] [--explain]
//   XDG_CONFIG_HOME=/tmp/lt build/bin/bench_lottrace /tmp/lt/x10 --scale 10 [--server URI2] ...
//
// The first run makes its own data in the folder (when it holds no database):
// company 1 (SIF 2179) and 2 bill 36,667 x SCALE orders from 2016 to 2025,
// twelve lot entries each (440,004 at scale 1), a third with a stored code, a
// sixth quartered, none slaughtered on 15/06/2021. Then 30 orders of 30
// customers over the three months after that day each ship one lot slaughtered
// on it and one quartered lot whose quartering record names it: the code
// 2179150621øøøø matches the same 60 lot entries (60 lines) at every scale.
// With --server, the same data is installed with COPY into the server
// database of URI (r209 db demo's way; the URI's user must be allowed to
// create schemas and roles) and traced there too. Analyse it before timing,
// as a server that has run a while has its statistics:
//   psql URI -c ANALYZE
//
// Each run connects a fresh session, checks that the server answers, then
// times LotTraceQuery::open alone (the candidate search, then the R209 rules
// over the candidates and reading the lines). Printed: every run's wall time in ms and the median.
// --explain prints the plan of the statement: SQLite's EXPLAIN QUERY PLAN,
// PostgreSQL's EXPLAIN ANALYZE.
//
// The trace of a busy slaughter day, on a demo (--demo: the folder or server
// database was made by `r209 db demo`, whose saved logon is used):
//   XDG_CONFIG_HOME=/tmp/lt r209 db demo /tmp/lt/d30 --orders 30000
//   XDG_CONFIG_HOME=/tmp/lt build/bin/bench_lottrace /tmp/lt/d30 --demo --code 2179011026øøøø [--company 1]
// (a code whose day has many lots: the most lots of a day of a 30,000-order
// demo are some 1,700, for any company).
// --search times instead what F3 on the form's code field reads when no
// billing window is typed: every code the company shipped in the last twelve
// months (today's, with --demo), with its product, SIF and billing days.

#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PasswordHash.h"
#include "erpdb/PostgresInstaller.h"
#include "reports/lottrace/LotTraceQuery.h"
#include "reports/lottrace/LotTraceSearches.h"
#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "session/LibrarySettings.h"
#include "session/SessionQueries.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"
#include "tools/DemoLogons.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

const QString User = QStringLiteral("BENCH");
const QString Password = QStringLiteral("senha-do-banco-de-rastreio");
const QString Code = QStringLiteral("2179150621øøøø");

QString option(const QStringList &arguments, const QString &name, const QString &fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw r209::Error(query.lastError().text() + QStringLiteral("\n") + sql);
}

// The history, written with set-based statements (a numbers table joined to
// itself): ten years of orders, their items, lots and quartering records.
void fill(const QString &folder, int scale)
{
    const QString connection = QStringLiteral("bench-fill");
    {
        QSqlDatabase db = r209::EmbeddedDatabase::openAdmin(connection, folder);
        for (const QString &schema : {QStringLiteral("zovek"), QStringLiteral("zovek_fis"), QStringLiteral("zovek_ven"),
                                      QStringLiteral("zovek_mat"), QStringLiteral("zovek_fin"), QStringLiteral("zovek_pcp"),
                                      QStringLiteral("zovek_pec")})
            run(db, QStringLiteral("PRAGMA %1.synchronous = OFF").arg(schema));
        const int orders = 36667 * scale;
        run(db, QStringLiteral("BEGIN"));
        run(db, QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa, razao_social, sif) VALUES "
                               "(1, 'Frigorífico Rastreio', 2179), (2, 'Frigorífico Serra', 337)"));
        run(db, QStringLiteral("INSERT INTO zovek.permissao_empresa(usuario, codigo_empresa) VALUES ('BENCH', 1), ('BENCH', 2)"));
        run(db, QStringLiteral("INSERT INTO zovek_ven.parametros(codigo_empresa, exibe_prod_expedicao) VALUES (1, 0), (2, 0)"));
        run(db, QStringLiteral("INSERT INTO zovek_ven.produto(sequencial_produto, codigo_produto, descricao, tipo_classificacao) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
                               "SELECT i, 1000 + i, 'Produto ' || i, CASE WHEN i = 9 THEN 'cco' ELSE 'des' END FROM n"));
        run(db, QStringLiteral("INSERT INTO zovek_fin.cliente(codigo_cliente, razao_social, cgc, inscricao_estadual, tipo_pessoa, uf, "
                               "cep, endereco, numero, cidade) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                               "SELECT i, 'Cliente ' || i, '12345678000195', '110042490114', 'J', 'SP', '01310-100', "
                               "'Avenida Paulista', i, 'São Paulo' FROM n"));
        run(db, QStringLiteral("INSERT INTO zovek_pec.lote_abate(id_lote_abate, rastreado) VALUES (1, 1), (2, 0)"));
        // Orders: billing days spread over 2016..2025, one manifest and one
        // invoice each; the traced orders come after them.
        run(db, QStringLiteral("CREATE TEMP TABLE pedidos AS "
                               "WITH RECURSIVE n(o) AS (SELECT 1 UNION ALL SELECT o + 1 FROM n WHERE o < %1) "
                               "SELECT o, CASE WHEN o %% 5 = 0 THEN 2 ELSE 1 END AS empresa, o %% 500 + 1 AS cliente, "
                               "date('2016-01-01', '+' || (o * 3650 / %1) || ' days') AS dia FROM n "
                               "UNION ALL "
                               "SELECT o, 1, o - %1, date('2021-06-15', '+' || (3 * (o - %1)) || ' days') "
                               "FROM (WITH RECURSIVE m(o) AS (SELECT %1 + 1 UNION ALL SELECT o + 1 FROM m WHERE o < %1 + 30) "
                               "SELECT o FROM m)")
                    .replace(QStringLiteral("%%"), QStringLiteral("%"))
                    .arg(orders));
        run(db, QStringLiteral("INSERT INTO zovek_ven.romaneio(sequencial_romaneio, codigo_empresa, data, data_saida, placa_veiculo) "
                               "SELECT o, empresa, dia || ' 00:00:00', dia || ' 18:00:00', 'ABC1D23' FROM temp.pedidos"));
        run(db, QStringLiteral("INSERT INTO zovek_ven.pedido(sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_romaneio, "
                               "data_faturamento, data_emissao, data_entrega) "
                               "SELECT o, empresa, cliente, o, dia || ' 00:00:00', date(dia, '-2 days') || ' 09:00:00', "
                               "date(dia, '+2 days') || ' 00:00:00' FROM temp.pedidos"));
        run(db, QStringLiteral("INSERT INTO zovek_mat.nota_saida(sequencial_nota_saida, sequencial_pedido, sequencial_romaneio, "
                               "nota_saida, data_emissao, data_saida) "
                               "SELECT o, o, o, 100000 + o, dia || ' 08:00:00', dia || ' 18:30:00' FROM temp.pedidos"));
        // Lots: four items an order, three lot entries an item (k = 0..11);
        // the traced orders one item with a lot of the day and a quartered one.
        run(db, QStringLiteral("CREATE TEMP TABLE lotes AS "
                               "WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < 11) "
                               "SELECT p.o * 12 + k.k AS id, p.o * 4 + k.k / 3 AS item, p.o, k.k, p.dia, "
                               "(p.o + k.k / 3) %% 8 + 1 AS produto, "
                               "CASE WHEN k.k %% 6 = 5 THEN NULL "
                               "     WHEN date(p.dia, '-' || (2 + k.k %% 7) || ' days') = '2021-06-15' THEN '2021-06-14' "
                               "     ELSE date(p.dia, '-' || (2 + k.k %% 7) || ' days') END AS abate "
                               "FROM temp.pedidos p JOIN k WHERE p.o <= %1 "
                               "UNION ALL "
                               "SELECT p.o * 12 + k.k, p.o * 4, p.o, 5 * k.k, p.dia, p.o %% 8 + 1, "
                               "CASE WHEN k.k = 0 THEN '2021-06-15' END "
                               "FROM temp.pedidos p JOIN (SELECT 0 AS k UNION ALL SELECT 1) k WHERE p.o > %1")
                    .replace(QStringLiteral("%%"), QStringLiteral("%"))
                    .arg(orders));
        run(db, QStringLiteral("INSERT INTO zovek_ven.item_pedido(sequencial_item_pedido, sequencial_pedido, sequencial_produto) "
                               "SELECT DISTINCT item, o, produto FROM temp.lotes"));
        run(db, QStringLiteral("INSERT INTO zovek_ven.item_pedido_lote(id_item_pedido_lote, sequencial_item_pedido) "
                               "SELECT id, item FROM temp.lotes"));
        run(db, QStringLiteral("INSERT INTO zovek_pcp.item_tabela_pcp(id_item_tabela_pcp, rastreabilidade) "
                               "SELECT id, 'L' || id FROM temp.lotes WHERE k %% 3 = 0 AND o <= %1")
                    .replace(QStringLiteral("%%"), QStringLiteral("%"))
                    .arg(orders));
        run(db, QStringLiteral("INSERT INTO zovek_pcp.lote_entrada(id_lote_entrada, id_item_pedido_lote, sequencial_produto, "
                               "id_item_tabela_pcp, codigo_sif, data_abate, data_validade, data_producao, quantidade, peso, "
                               "tara_total, peso_padrao_real) "
                               "SELECT id, id, produto, CASE WHEN k %% 3 = 0 AND o <= %1 THEN id END, "
                               "CASE WHEN k %% 8 = 7 THEN '76' END, abate || ' 00:00:00', date(dia, '+60 days') || ' 00:00:00', "
                               "date(dia, '-' || (1 + k %% 3) || ' days') || ' 00:00:00', 1 + k, 10.5 * (1 + k), 0.9 * (1 + k), "
                               "NULL FROM temp.lotes")
                    .replace(QStringLiteral("%%"), QStringLiteral("%"))
                    .arg(orders));
        run(db, QStringLiteral("INSERT INTO zovek_pec.registro_abate(id_registro_abate, id_lote_abate, data_abate) "
                               "SELECT id, 1 + id %% 2, CASE WHEN o > %1 THEN '2021-06-15 07:00:00' "
                               "WHEN date(dia, '-3 days') = '2021-06-15' THEN '2021-06-14 07:00:00' "
                               "ELSE date(dia, '-3 days') || ' 07:00:00' END FROM temp.lotes WHERE abate IS NULL")
                    .replace(QStringLiteral("%%"), QStringLiteral("%"))
                    .arg(orders));
        // Traced orders: their quartered lots on a traced slaughter lot.
        run(db, QStringLiteral("UPDATE zovek_pec.registro_abate SET id_lote_abate = 1 WHERE data_abate = '2021-06-15 07:00:00'"));
        run(db, QStringLiteral("INSERT INTO zovek_pcp.quarteio(id_quarteio, id_registro_abate, id_lote_entrada, sequencial_produto) "
                               "SELECT id, id, id, 9 FROM temp.lotes WHERE abate IS NULL"));
        run(db, QStringLiteral("COMMIT"));
    }
    r209::EmbeddedDatabase::close(connection);
}

// What is traced, and how to log on.
struct Trace
{
    r209::LotTraceCriteria criteria;
    bool demo = false; // the logon `r209 db demo` kept, instead of the made data's
    bool search = false; // the code search instead of the trace
};
Trace trace;

void logOn(r209::TGlobal_Library &library, const QString &database)
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, database);
    const r209::DemoLogons::Logon logon = trace.demo ? r209::DemoLogons::find(database) : r209::DemoLogons::Logon{User, Password};
    connection.setParam(r209::ConnectionParams::UserName, logon.user);
    connection.setParam(r209::ConnectionParams::Password, logon.password);
    library.SetEmpresa(trace.criteria.company);
}

void explainOne(r209::DatabaseConnection &connection, const r209::LotTraceQuery::Statement &statement)
{
    if (connection.dialect() == r209::SqlDialect::Sqlite) {
        const r209::MemoryDataSet plan =
            r209::SessionTransaction::read(connection, QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text, statement.bindings);
        for (qsizetype row = 0; row < plan.rowCount(); ++row)
            std::printf("%s %s\n", qPrintable(plan.value(row, 1).toString()), qPrintable(plan.value(row, 3).toString()));
    } else {
        const r209::MemoryDataSet plan = r209::SessionTransaction::read(
            connection, QStringLiteral("EXPLAIN (ANALYZE, TIMING ON) ") + statement.text, statement.bindings);
        for (qsizetype row = 0; row < plan.rowCount(); ++row)
            std::printf("%s\n", qPrintable(plan.value(row, 0).toString()));
    }
}

// F3's code search over the twelve months up to the trace's today.
QString searchStatement(r209::DatabaseConnection &connection)
{
    const QDate today = trace.criteria.today;
    return r209::LotTraceSearches::codes(connection, trace.criteria.company, today.addMonths(-12), today);
}

// The plans of the candidate search and of the lines' statement (or of the
// code search).
void explain(const QString &database)
{
    r209::TGlobal_Library library;
    logOn(library, database);
    r209::DatabaseConnection &connection = library.DBXConnection();
    if (trace.search) {
        std::printf("-- pesquisa de códigos\n");
        explainOne(connection, {searchStatement(connection), {}});
        return;
    }
    std::printf("-- candidatos\n");
    explainOne(connection, r209::LotTraceQuery::candidateSearch(connection, trace.criteria));
    std::printf("-- linhas\n");
    explainOne(connection, r209::LotTraceQuery::statement(connection, trace.criteria));
}

// The code search over the twelve months up to the trace's today.
void timeSearch(const QString &database, const QString &shown, int runs)
{
    QList<double> times;
    qsizetype rows = 0;
    for (int i = 0; i < runs; ++i) {
        r209::TGlobal_Library library;
        logOn(library, database);
        r209::DatabaseConnection &connection = library.DBXConnection();
        r209::GetDataHoraServidor(connection);
        QElapsedTimer timer;
        timer.start();
        const QString sql = searchStatement(connection);
        const r209::MemoryDataSet data = r209::SessionTransaction::read(connection, sql);
        times.append(double(timer.nsecsElapsed()) / 1e6);
        rows = data.rowCount();
    }
    std::sort(times.begin(), times.end());
    std::printf("%s, pesquisa de códigos de 12 meses: %lld códigos; mediana %.1f ms (mín. %.1f, máx. %.1f)\n", qPrintable(shown),
                static_cast<long long>(rows), times[times.size() / 2], times.constFirst(), times.constLast());
}

void timeTrace(const QString &database, const QString &shown, int runs)
{
    QList<double> times;
    qsizetype lines = 0;
    QSet<QString> customers;
    for (int i = 0; i < runs; ++i) {
        r209::TGlobal_Library library;
        logOn(library, database);
        r209::DatabaseConnection &connection = library.DBXConnection();
        r209::GetDataHoraServidor(connection); // connected and set up before the clock starts
        QElapsedTimer timer;
        timer.start();
        const r209::MemoryDataSet data = r209::LotTraceQuery::open(connection, trace.criteria);
        times.append(double(timer.nsecsElapsed()) / 1e6);
        lines = data.rowCount();
        customers.clear();
        for (qsizetype row = 0; row < data.rowCount(); ++row)
            customers.insert(data.value(row, QStringLiteral("CODIGO_CLIENTE")).toString());
    }
    QStringList shownTimes;
    for (const double t : std::as_const(times))
        shownTimes.append(QString::number(t, 'f', 1));
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("%s: %lld linhas, %lld clientes; ms por execução: %s; mediana %.1f ms\n", qPrintable(shown),
                static_cast<long long>(lines), static_cast<long long>(customers.size()), qPrintable(shownTimes.join(QStringLiteral(" "))),
                median);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.constFirst().startsWith(QStringLiteral("--"))) {
        std::fprintf(stderr, "uso: bench_lottrace PASTA [--scale N] [--server URI] [--runs N] [--explain]\n"
                             "      bench_lottrace PASTA|URI --demo [--code CODIGO] [--company N] [--runs N] [--explain] [--search]\n");
        return 2;
    }
    try {
        const QString folder = arguments.constFirst();
        const int scale = option(arguments, QStringLiteral("--scale"), QStringLiteral("1")).toInt();
        const int runs = option(arguments, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
        const QString server = option(arguments, QStringLiteral("--server"));
        trace.demo = arguments.contains(QStringLiteral("--demo"));
        trace.search = arguments.contains(QStringLiteral("--search"));
        trace.criteria.company = option(arguments, QStringLiteral("--company"), QStringLiteral("1")).toInt();
        trace.criteria.codes = {option(arguments, QStringLiteral("--code"), Code)};
        trace.criteria.today = trace.demo ? QDate::currentDate() : QDate(2021, 9, 1);
        if (!trace.demo && !QFile::exists(QDir(folder).filePath(QStringLiteral("zovek.db")))) {
            QElapsedTimer made;
            made.start();
            r209::EmbeddedDatabase::create(folder, User, Password, r209::LibrarySettings::ensureRolePassword(),
                                           r209::PasswordHash::RandomSecretIterations,
                                           [scale](const QString &staging) { fill(staging, scale); });
            std::printf("dados gerados em %.1f s\n", double(made.elapsed()) / 1000);
            if (!server.isEmpty()) {
                made.restart();
                r209::LibrarySettings::locked([&] {
                    r209::PostgresInstaller::createWithData(server, User, Password, folder, &r209::LibrarySettings::setRoleSecret);
                });
                std::printf("instalado no servidor em %.1f s\n", double(made.elapsed()) / 1000);
            }
        }
        if (arguments.contains(QStringLiteral("--explain"))) {
            explain(folder);
            if (!server.isEmpty())
                explain(server);
        }
        // With --demo the first argument may name a server database too.
        const QString shown = folder.startsWith(QStringLiteral("postgres")) ? QStringLiteral("servidor") : QStringLiteral("embutido");
        const auto timed = trace.search ? timeSearch : timeTrace;
        timed(folder, shown, runs);
        if (!server.isEmpty())
            timed(server, QStringLiteral("servidor"), runs);
    } catch (const r209::Error &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
