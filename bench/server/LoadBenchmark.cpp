// A load run: CLIENTS sessions, each on a connection of its own (one thread
// each, as many users of a plant on one server), run the report query over
// and over for SECONDS. Prints report queries per second, the median and the
// 95th percentile of the latency, and the number of failed runs.
//
//   bench_load --db DIR|URL [--clients 16] [--seconds 30] [--company 1]
//              [--from DD/MM/YYYY --to DD/MM/YYYY]
//
// The logon is the one `r209 db demo` kept in the settings file for that
// database (as `r209 ... --saved-logon` takes it); the default range is the last whole month. See
// run.sh for a complete run against a throwaway server.

#include "reports/r209/R209Query.h"
#include "session/ConnectionParams.h"
#include "tools/DemoLogons.h"
#include "BenchSupport.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Totals
{
    std::mutex mutex;
    std::vector<double> latencies; // milliseconds of the successful runs
    int errors = 0;
    QString firstError;
    qsizetype rows = 0;
};

void client(const QString &database, const QString &user, const QString &password, const r209::R209Parameters &parameters,
            qint64 endAt, const QElapsedTimer &clock, Totals &totals)
{
    std::vector<double> mine;
    int errors = 0;
    QString firstError;
    qsizetype rows = 0;
    try {
        r209::TGlobal_Library library;
        r209::DatabaseConnection &connection = library.DBXConnection();
        connection.setParam(r209::ConnectionParams::Database, database);
        connection.setParam(r209::ConnectionParams::UserName, user);
        connection.setParam(r209::ConnectionParams::Password, password);
        connection.setParam(r209::ConnectionParams::DefaultCompany, QString::number(parameters.codigoEmpresa));
        connection.open();
        while (clock.elapsed() < endAt) {
            QElapsedTimer run;
            run.start();
            try {
                rows = r209::R209Query::open(connection, parameters).rowCount();
                mine.push_back(double(run.nsecsElapsed()) / 1e6);
            } catch (const r209::Error &error) {
                if (firstError.isEmpty())
                    firstError = error.message();
                ++errors;
            }
        }
    } catch (const r209::Error &error) {
        if (firstError.isEmpty())
            firstError = error.message();
        ++errors;
    }
    const std::lock_guard<std::mutex> lock(totals.mutex);
    totals.latencies.insert(totals.latencies.end(), mine.begin(), mine.end());
    totals.errors += errors;
    totals.rows = std::max(totals.rows, rows);
    if (totals.firstError.isEmpty())
        totals.firstError = firstError;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString database = option(arguments, QStringLiteral("--db"));
    if (database.isEmpty()) {
        std::fputs("uso: bench_load --db DIR|URL [--clients 16] [--seconds 30] [--company 1] [--from D --to D]\n", stderr);
        return 2;
    }
    const int clients = option(arguments, QStringLiteral("--clients"), QStringLiteral("16")).toInt();
    const int seconds = option(arguments, QStringLiteral("--seconds"), QStringLiteral("30")).toInt();
    r209::R209Parameters parameters;
    parameters.codigoEmpresa = option(arguments, QStringLiteral("--company"), QStringLiteral("1")).toDouble();
    const QDate firstOfMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    parameters.dataInicial = QDate::fromString(option(arguments, QStringLiteral("--from")), QStringLiteral("dd/MM/yyyy"));
    parameters.dataFinal = QDate::fromString(option(arguments, QStringLiteral("--to")), QStringLiteral("dd/MM/yyyy"));
    if (!parameters.dataInicial.isValid())
        parameters.dataInicial = firstOfMonth.addMonths(-1);
    if (!parameters.dataFinal.isValid())
        parameters.dataFinal = firstOfMonth.addDays(-1);
    try {
        const r209::DemoLogons::Logon logon = r209::DemoLogons::find(database);
        Totals totals;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back(client, database, logon.user, logon.password, parameters, qint64(seconds) * 1000, std::cref(clock),
                                 std::ref(totals));
        for (std::thread &thread : threads)
            thread.join();
        const double elapsed = double(clock.elapsed()) / 1000.0;
        std::printf("%d clientes, %.1f s, %lld linhas por relatório: %zu consultas, %.2f consultas/s, "
                    "mediana %.1f ms, p95 %.1f ms, erros %d\n",
                    clients, elapsed, static_cast<long long>(totals.rows), totals.latencies.size(),
                    double(totals.latencies.size()) / elapsed, percentile(totals.latencies, 0.5),
                    percentile(totals.latencies, 0.95), totals.errors);
        if (!totals.firstError.isEmpty())
            std::printf("primeiro erro: %s\n", totals.firstError.toUtf8().constData());
        return totals.errors == 0 ? 0 : 1;
    } catch (const r209::Error &error) {
        std::fprintf(stderr, "bench_load: %s\n", error.message().toUtf8().constData());
        return 1;
    }
}
