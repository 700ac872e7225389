#include "dataset/PostgresDataSetReader.h"

#include "base/SqlErrorText.h"
#include "dataset/DataSetBuilder.h"
#include "base/Error.h"
#include "dataset/PostgresColumnValues.h"
#include "dataset/PostgresParameters.h"
#include "dataset/PostgresPlaceholderLexer.h"
#include "dataset/TypeMap.h"

#include <QByteArray>
#include <QSqlField>
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace r209 {

namespace {

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The error of a failed statement, worded as for a QSqlQuery that failed.
Error errorOf(PGconn *connection, const PGresult *result)
{
    const char *message = result ? PQresultErrorMessage(result) : nullptr;
    if (!message || !*message)
        message = PQerrorMessage(connection);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return Error(SqlErrorText::of(QString::fromUtf8(message).trimmed(), QString::fromLatin1(state)), QString::fromLatin1(state));
}

// The statement sent and not yet read to its end. Leaving early (a value
// the data set's type refuses) cancels it on the server and reads what is
// left, so that the connection is idle for the next statement.
class RunningStatement
{
public:
    explicit RunningStatement(PGconn *connection)
        : m_connection(connection)
    {
    }
    ~RunningStatement()
    {
        if (m_finished)
            return;
        if (PGcancel *cancel = PQgetCancel(m_connection)) {
            char message[256];
            PQcancel(cancel, message, int(sizeof message));
            PQfreeCancel(cancel);
        }
        while (PGresult *rest = PQgetResult(m_connection))
            PQclear(rest);
    }
    RunningStatement(const RunningStatement &) = delete;
    RunningStatement &operator=(const RunningStatement &) = delete;

    // The next result, or null after the last one.
    Result next()
    {
        Result result(PQgetResult(m_connection));
        if (!result)
            m_finished = true;
        return result;
    }

private:
    PGconn *m_connection;
    bool m_finished = false;
};

} // namespace

MemoryDataSet PostgresDataSetReader::read(PGconn *connection, const QString &statementText,
                                          const QList<StatementBinding> &bindings, const QList<QMetaType> &declaredTypes)
{
    const PostgresPlaceholderLexer::NumberedStatement statement = PostgresPlaceholderLexer::numbered(statementText);
    const PostgresParameters parameters(statement.names, bindings);

    const QByteArray text = statement.text.toUtf8();
    if (!PQsendQueryParams(connection, text.constData(), parameters.count(), nullptr, parameters.values(),
                           parameters.lengths(), parameters.formats(), 0)) {
        // Nothing was sent (the connection is gone, or busy with another
        // statement, whose results are not ours to read).
        throw errorOf(connection, nullptr);
    }
    RunningStatement running(connection);
    // One row per result: the client holds one row of libpq's at a time.
    PQsetSingleRowMode(connection);

    DataSetBuilder builder(declaredTypes);
    std::vector<PostgresColumnValues> columns;
    bool described = false;
    auto describe = [&](const PGresult *result) {
        const int count = PQnfields(result);
        columns.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const Oid oid = PQftype(result, i);
            const QSqlField field = PostgresColumnValues::driverField(QString::fromUtf8(PQfname(result, i)), oid,
                                                                      PQfmod(result, i), PQfsize(result, i));
            columns.emplace_back(oid, builder.addColumn(field.name(), TypeMap::serverTypeOf(field)));
        }
        described = true;
    };

    std::optional<Error> failure;
    while (Result result = running.next()) {
        switch (PQresultStatus(result.get())) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK: {
            if (failure)
                break;
            if (!described)
                describe(result.get());
            const int rows = PQntuples(result.get());
            const int count = int(columns.size());
            for (int row = 0; row < rows; ++row) {
                for (int i = 0; i < count; ++i) {
                    PostgresColumnValues &column = columns[std::size_t(i)];
                    if (PQgetisnull(result.get(), row, i)) {
                        builder.append(column.null());
                    } else {
                        builder.append(column.value(std::string_view(PQgetvalue(result.get(), row, i),
                                                                     std::size_t(PQgetlength(result.get(), row, i)))));
                    }
                }
            }
            break;
        }
        case PGRES_COMMAND_OK:
            break;
        default:
            // The first error is the statement's; the rest is read away.
            if (!failure)
                failure = errorOf(connection, result.get());
            break;
        }
    }
    if (failure)
        throw *failure;
    return builder.finish();
}

} // namespace r209
