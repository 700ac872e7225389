// What the role step costs a statement: RUNS small statements each in a
// transaction of its own (BEGIN with the session's settings and the
// challenge, the answer, the statement, COMMIT: three round trips more than
// the statement's own one), against RUNS in one transaction (the role step
// once), on one session. Prints both medians per statement and their
// difference, the role step's cost per transaction.
//
//   bench_statement_cost --db URL [--runs 2000] [--rounds 5]
//
// The logon is the one `r209 db demo` kept in the settings file for that
// database. Name the server directly, or through a pooler or a host list:
// the cost follows the round trip's time.

#include "BenchSupport.h"
#include "base/Error.h"
#include "session/ConnectionParams.h"
#include "session/SessionTransaction.h"
#include "session/TGlobal_Library.h"
#include "tools/DemoLogons.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString database = option(arguments, QStringLiteral("--db"));
    if (database.isEmpty()) {
        std::fputs("uso: bench_statement_cost --db URL [--runs 2000] [--rounds 5]\n", stderr);
        return 2;
    }
    const int runs = option(arguments, QStringLiteral("--runs"), QStringLiteral("2000")).toInt();
    const int rounds = option(arguments, QStringLiteral("--rounds"), QStringLiteral("5")).toInt();
    try {
        const r209::DemoLogons::Logon logon = r209::DemoLogons::find(database);
        r209::TGlobal_Library library;
        r209::DatabaseConnection &connection = library.DBXConnection();
        connection.setParam(r209::ConnectionParams::Database, database);
        connection.setParam(r209::ConnectionParams::UserName, logon.user);
        connection.setParam(r209::ConnectionParams::Password, logon.password);
        connection.setParam(r209::ConnectionParams::DefaultCompany, QStringLiteral("1"));
        connection.open();
        const QString statement = QStringLiteral("SELECT codigo_empresa FROM zovek_fis.empresa WHERE codigo_empresa = 1");
        std::vector<double> own;
        std::vector<double> shared;
        // The two ways in turns, so that the machine's load falls on both.
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < runs; ++i)
                r209::SessionTransaction::read(connection, statement);
            own.push_back(double(timer.nsecsElapsed()) / 1e6 / runs);
            timer.restart();
            r209::SessionTransaction::run(connection, r209::SessionTransaction::Snapshot::Statement, [&] {
                for (int i = 0; i < runs; ++i)
                    r209::SessionTransaction::read(connection, statement);
            });
            shared.push_back(double(timer.nsecsElapsed()) / 1e6 / runs);
        }
        std::printf("%s: %d instruções x %d rodadas; cada uma na sua transação %.3f ms, todas numa transação %.3f ms; "
                    "passo do papel e transação: %.3f ms por instrução (medianas)\n",
                    connection.serverReached().toUtf8().constData(), runs, rounds, percentile(own, 0.5), percentile(shared, 0.5),
                    percentile(own, 0.5) - percentile(shared, 0.5));
        return 0;
    } catch (const r209::Error &error) {
        std::fprintf(stderr, "bench_statement_cost: %s\n", error.message().toUtf8().constData());
        return 1;
    }
}
