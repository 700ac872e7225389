// The report query on the demo of a large plant.
//
//   r209 db demo /tmp/r209-bench --orders 6000
//   ninja -C build bench_query
//   build/bin/bench_query /tmp/r209-bench [--company N] [--from DD/MM/YYYY --to DD/MM/YYYY]
//                         [--runs N] [--explain] [--statement FILE.sql] [--pragma TEXT]...
//                         [--dump FILE]
//
// The demo bills orders evenly over the current month and the twelve before
// it, about 70% of them for company 1, with about 16.5 lot entries an order.
// The two sizes the speed goals are set on, each the whole history of a demo:
//   about 29,000 lot entries of company 1 (16,815 report rows when the demo
//   spanned three months, same count of orders):
//     XDG_CONFIG_HOME=/tmp/r209-year r209 db demo /tmp/r209-year --orders 2500
//     XDG_CONFIG_HOME=/tmp/r209-year build/bin/bench_query /tmp/r209-year --from 01/MM/YYYY-1 --to DD/MM/YYYY
//   about 66,000 lot entries of company 1 (38,295 report rows then):
//     XDG_CONFIG_HOME=/tmp/r209-quarter r209 db demo /tmp/r209-quarter --orders 6000
//     XDG_CONFIG_HOME=/tmp/r209-quarter build/bin/bench_query /tmp/r209-quarter --from 01/MM/YYYY-1 --to DD/MM/YYYY
//   (from the first day of this month a year back to today). A settings
//   folder of its own per demo keeps each demo's logon.
// For a repeatable count of the work, run one run under callgrind:
//   valgrind --tool=callgrind --toggle-collect='r209::R209Query::open*' build/bin/bench_query DIR ... --runs 1
//
// The logon is the one `r209 db demo` kept in the settings file for that
// database (as `--saved-logon` takes it). The default range is the last whole month. Each
// run connects a fresh TGlobal_Library, switches the company and reads every
// row into memory; the figures are wall time per run and the process's peak
// resident memory. The first run of a process is what `r209 pdf` pays for:
// it also takes the process's fresh memory page by page, where later runs,
// like a host that has shown reports before, find freed memory in place.
// Quote the two apart: one process per run (--runs 1) for the first, and the
// runs after the first of a process. --explain prints SQLite's query plan of
// the statement.
// For trying rewrites and settings: --statement runs another statement text
// with the same parameters, --pragma runs "PRAGMA TEXT" after connecting;
// --dump writes the last run's rows (type and value of each column) to FILE.

#include "reports/r209/R209Query.h"
#include "reports/r209/R209Statements.h"
#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "tools/DemoLogons.h"
#include "session/SqlCatalog.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time of this process (user and system), in milliseconds: on a
// shared machine it varies less than the wall time.
qint64 cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QString option(const QStringList &arguments, const QString &name, const QString &fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

void connect(r209::TGlobal_Library &library, const QString &folder, double company)
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, folder);
    const r209::DemoLogons::Logon logon = r209::DemoLogons::find(folder);
    connection.setParam(r209::ConnectionParams::UserName, logon.user);
    connection.setParam(r209::ConnectionParams::Password, logon.password);
    library.SetEmpresa(company);
}

QString statementText(const QStringList &arguments)
{
    const QString path = option(arguments, QStringLiteral("--statement"));
    if (path.isEmpty())
        return r209::SqlCatalog::assembled({r209::R209Statements::Folder}, r209::SqlDialect::Sqlite, QStringLiteral("r209_relatorio"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw r209::Error(QStringLiteral("Não foi possível ler %1.").arg(path));
    return QString::fromUtf8(file.readAll());
}

void applyPragmas(r209::DatabaseConnection &connection, const QStringList &arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != QStringLiteral("--pragma"))
            continue;
        r209::SessionTransaction::read(connection, QStringLiteral("PRAGMA ") + arguments[i + 1]);
    }
}

// R209Query::open with another statement text.
r209::MemoryDataSet openStatement(r209::DatabaseConnection &connection, const QString &text,
                                  const r209::R209Parameters &parameters)
{
    return r209::SessionTransaction::read(connection, text, r209::R209Query::bindings(parameters),
                                          r209::ResultColumn::types(r209::R209Query::columns()));
}

// Every value with its type, one row per line, to compare two statements' rows.
void dump(const r209::MemoryDataSet &rows, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw r209::Error(QStringLiteral("Não foi possível gravar %1.").arg(path));
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < rows.fields().size(); ++column) {
            const QVariant &value = rows.value(row, column);
            values.append(QString::fromLatin1(value.typeName()) + (value.isNull() ? QStringLiteral(":null")
                                                                                  : QLatin1Char(':') + value.toString()));
        }
        file.write(values.join(QLatin1Char('|')).toUtf8() + '\n');
    }
}

void explain(const QString &folder, double company, const QStringList &arguments)
{
    r209::TGlobal_Library library;
    connect(library, folder, company);
    const QString text = statementText(arguments);
    // A plan takes any values; these are the ones earlier plans were read with.
    r209::R209Parameters parameters;
    parameters.codigoEmpresa = company;
    parameters.dataInicial = parameters.dataFinal = QDate(2000, 1, 1);
    parameters.sequencialRomaneio = parameters.sequencialPedido = company;
    const r209::MemoryDataSet plan = r209::SessionTransaction::read(
        library.DBXConnection(), QStringLiteral("EXPLAIN QUERY PLAN ") + text, r209::R209Query::bindings(parameters));
    for (qsizetype row = 0; row < plan.rowCount(); ++row)
        std::printf("%3d %3d  %s\n", plan.value(row, 0).toInt(), plan.value(row, 1).toInt(),
                    plan.value(row, 3).toString().toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.isEmpty() || arguments.first().startsWith(QStringLiteral("--"))) {
        std::fputs("uso: bench_query DIR [--company N] [--from DD/MM/YYYY --to DD/MM/YYYY] [--runs N] [--explain]\n", stderr);
        return 2;
    }
    const QString folder = arguments.first();
    const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    r209::R209Parameters parameters;
    parameters.codigoEmpresa = option(arguments, QStringLiteral("--company"), QStringLiteral("1")).toDouble();
    parameters.dataInicial = QDate::fromString(
        option(arguments, QStringLiteral("--from"), thisMonth.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy"))),
        QStringLiteral("dd/MM/yyyy"));
    parameters.dataFinal = QDate::fromString(
        option(arguments, QStringLiteral("--to"), thisMonth.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))),
        QStringLiteral("dd/MM/yyyy"));
    const int runs = option(arguments, QStringLiteral("--runs"), QStringLiteral("3")).toInt();

    try {
        if (arguments.contains(QStringLiteral("--explain"))) {
            explain(folder, parameters.codigoEmpresa, arguments);
            return 0;
        }
        std::printf("company %g, %s to %s\n", parameters.codigoEmpresa,
                    parameters.dataInicial.toString(Qt::ISODate).toUtf8().constData(),
                    parameters.dataFinal.toString(Qt::ISODate).toUtf8().constData());
        const bool otherStatement = arguments.contains(QStringLiteral("--statement"));
        const QString text = statementText(arguments);
        const long before = peakKilobytes();
        for (int run = 1; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const qint64 cpuBefore = cpuMilliseconds();
            r209::TGlobal_Library library;
            connect(library, folder, parameters.codigoEmpresa);
            applyPragmas(library.DBXConnection(), arguments);
            const qint64 connected = timer.elapsed();
            const qint64 cpuConnected = cpuMilliseconds();
            const r209::MemoryDataSet rows = otherStatement
                ? openStatement(library.DBXConnection(), text, parameters)
                : r209::R209Query::open(library.DBXConnection(), parameters);
            const qint64 elapsed = timer.elapsed();
            const qint64 cpu = cpuMilliseconds() - cpuBefore;
            double quantity = 0;
            for (qsizetype row = 0; row < rows.rowCount(); ++row)
                quantity += rows.value(row, 17).toDouble();
            const QString dumpFile = option(arguments, QStringLiteral("--dump"));
            if (!dumpFile.isEmpty() && run == runs)
                dump(rows, dumpFile);
            std::printf("run %d: %lld rows (%g volumes) in %lld ms (%lld ms processor), of which the query "
                        "%lld ms (%lld ms processor); peak memory %ld MB (%ld MB before the first run)\n",
                        run, static_cast<long long>(rows.rowCount()), quantity, static_cast<long long>(elapsed),
                        static_cast<long long>(cpu), static_cast<long long>(elapsed - connected),
                        static_cast<long long>(cpu - (cpuConnected - cpuBefore)), peakKilobytes() / 1024,
                        before / 1024);
        }
    } catch (const r209::Error &error) {
        std::fprintf(stderr, "bench_query: %s\n", error.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
