/*
 * Turns the trace criteria into two SQL statements and runs them. prepare() checks the criteria,
 * the company permission and the day of reference, then picks a search that yields candidate ids;
 * statement() runs that search at once and binds the ids it found to the statement of the lines.
 * open() does both inside one transaction and returns typed rows. The order in columns() is a
 * contract: it gives the result types by position here and the captions by position in
 * LotTraceTable.
 */
#include "reports/lottrace/LotTraceQuery.h"

#include "reports/lottrace/LotCode.h"
#include "reports/lottrace/LotTraceStatements.h"
#include "reports/r209/R209Query.h"
#include "reports/r209/R209Statements.h"
#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "session/CompanyQueries.h"
#include "session/SessionQueries.h"
#include "base/SqlDialect.h"
#include "session/SqlCatalog.h"
#include "session/SessionTransaction.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace r209 {

namespace {

// A column the R209 report has too, typed as R209Query types it.
ResultColumn r209Column(const QString &name)
{
    // Looked up by name, so a reordered R209 list does no harm, while a renamed or dropped column
    // stops the trace with an error naming it.
    const QList<ResultColumn> &columns = R209Query::columns();
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const ResultColumn &c) { return c.name == name; });
    if (found == columns.end())
        throw Error(QStringLiteral("Coluna %1 ausente do relatório R209.").arg(name));
    return *found;
}

} // namespace

const QList<ResultColumn> &LotTraceQuery::columns()
{
    const QMetaType number(QMetaType::Double);
    const QMetaType stamp(QMetaType::QDateTime);
    const QMetaType text(QMetaType::QString);
    // Built on the first call and kept. If r209Column() throws, the list stays uninitialized and
    // the next call tries again.
    static const QList<ResultColumn> columns{
        {QStringLiteral("CODIGO_CLIENTE"), number},
        {QStringLiteral("RAZAO_SOCIAL"), text},
        r209Column(QStringLiteral("CLIENTE_CNPJ")),
        r209Column(QStringLiteral("CLIENTE_IE_RG")),
        {QStringLiteral("CLIENTE_CEP"), text},
        {QStringLiteral("CLIENTE_ENDERECO"), text},
        {QStringLiteral("CLIENTE_NUMERO"), text},
        {QStringLiteral("CLIENTE_CIDADE"), text},
        {QStringLiteral("CLIENTE_UF"), text},
        {QStringLiteral("DATA_FATURAMENTO"), stamp},
        r209Column(QStringLiteral("SEQUENCIAL_PEDIDO")),
        r209Column(QStringLiteral("SEQUENCIAL_ROMANEIO")),
        r209Column(QStringLiteral("NOTA_SAIDA")),
        r209Column(QStringLiteral("DATA_EMISSAO")),
        r209Column(QStringLiteral("DATA_SAIDA")),
        r209Column(QStringLiteral("DATA_ENTREGA")),
        r209Column(QStringLiteral("PLACA_VEICULO")),
        r209Column(QStringLiteral("CODIGO_SIF")),
        r209Column(QStringLiteral("CODIGO_PRODUTO")),
        r209Column(QStringLiteral("DESCRICAO_PRODUTO")),
        r209Column(QStringLiteral("DATA_ABATE")),
        r209Column(QStringLiteral("DATA_VALIDADE")),
        r209Column(QStringLiteral("DATA_PRODUCAO")),
        r209Column(QStringLiteral("RASTREABILIDADE")),
        r209Column(QStringLiteral("QUANTIDADE")),
        r209Column(QStringLiteral("PESO_LIQUIDO")),
        r209Column(QStringLiteral("PESO_BRUTO")),
        {QStringLiteral("DENTRO_VALIDADE"), text},
    };
    return columns;
}

const QStringList &LotTraceQuery::columnNames()
{
    static const QStringList names = ResultColumn::names(columns());
    return names;
}

namespace {

// The windows compare as the database's date-time text: the first day in,
// the day after the last one out. An open end reaches past any stored date.
QString windowStart(const QDate &from)
{
    return DateTimeValue::toDatabaseText(from.isValid() ? from : QDate(1, 1, 1));
}

// The day after is the end, so times within the last day still count: a window to 31 March ends at
// the start of 1 April, and 31 March 18:00 lies below it. The open end is used as it is, with no
// day added.
QString windowEnd(const QDate &to)
{
    return DateTimeValue::toDatabaseText(to.isValid() ? to.addDays(1) : QDate(9999, 12, 31));
}

// An empty array gives "[]", so the binding is valid JSON even when no code or day was given.
QString jsonText(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The days as a PostgreSQL array literal (digits, dashes, colons and a blank
// in each: no quotes needed).
QString arrayText(const QJsonArray &days)
{
    // Two days a and b give {a,b}; no days give {}, an empty array rather than a missing value.
    QStringList texts;
    for (const QJsonValue &day : days)
        texts.append(day.toString());
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Only a window with both ends can be reversed. An open end passes, and so does a single day given
// as both ends.
void checkWindow(const QDate &from, const QDate &to, const QString &what)
{
    if (from.isValid() && to.isValid() && from > to)
        throw Error(QStringLiteral("Atenção! No período de %1, a data final não pode ser menor que a inicial.").arg(what));
}

// The criteria checked, and what the two statements are run with.
struct Prepared
{
    LotTraceQuery::Statement search; // the candidate search
    QDate today;
    double product = 0;
};

// Both public statements start here, so they share one set of checks and bindings. What can be
// refused from the criteria alone comes first; only then is the database asked for the permission
// and, if the criteria carry no day, for its date.
Prepared prepare(DatabaseConnection &connection, const LotTraceCriteria &criteria)
{
    const bool slaughterWindow = criteria.hasSlaughterWindow();
    if (criteria.codes.isEmpty() && !slaughterWindow && !criteria.hasProductionWindow())
        throw Error(QStringLiteral("Informe ao menos um código de rastreabilidade, o período de abate ou o de produção."));
    checkWindow(criteria.slaughterFrom, criteria.slaughterTo, QStringLiteral("abate"));
    checkWindow(criteria.productionFrom, criteria.productionTo, QStringLiteral("produção"));
    checkWindow(criteria.billingFrom, criteria.billingTo, QStringLiteral("faturamento"));
    double product = 0;
    if (!criteria.product.trimmed().isEmpty()) {
        bool ok = false;
        product = criteria.product.trimmed().toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("Código de produto inválido: \"%1\".").arg(criteria.product));
    }
    QJsonArray codes;
    QJsonArray slaughterDays;
    QJsonArray slaughterEnds;
    for (const QString &printed : criteria.codes) {
        const LotCode code = LotCode::parse(printed);
        // The parsed code's own text is searched for, not the text as it was given.
        codes.append(code.text());
        for (const QDate &day : code.slaughterDays()) {
            const QString start = DateTimeValue::toDatabaseText(day);
            // The ends are appended only together with a new start, so both arrays stay the same
            // length and pair by position. Codes covering days 10 and 11, then 11 and 12, give
            // starts 10, 11, 12 and ends 11, 12, 13.
            if (!slaughterDays.contains(start)) {
                slaughterDays.append(start);
                slaughterEnds.append(DateTimeValue::toDatabaseText(day.addDays(1)));
            }
        }
    }

    // The same permission R209's commands and form check; a server's
    // row-level security hides the company's orders from others as well.
    if (!CompanyQueries::companyAllowed(connection, criteria.company))
        throw Error(QStringLiteral("O usuário não tem permissão para a empresa %1.").arg(criteria.company));
    const QDate today = criteria.today.isValid() ? criteria.today : GetDataHoraServidor(connection).date();

    // The candidates come from the most selective index the criteria offer.
    const QString candidates = !criteria.codes.isEmpty() ? QStringLiteral("lottrace_candidatos_codigos")
                               : slaughterWindow         ? QStringLiteral("lottrace_candidatos_abate")
                                                         : QStringLiteral("lottrace_candidatos_producao");
    const SqlDialect dialect = connection.dialect();
    Prepared prepared;
    prepared.today = today;
    prepared.product = product;
    LotTraceQuery::Statement &search = prepared.search;
    search.text = SqlCatalog::text(LotTraceStatements::Folder, dialect, candidates);
    // The whole set is bound whichever search was chosen, as statement() hands the same list on to
    // the statement of the lines.
    search.bindings = {
        {QStringLiteral(":CODIGOS"), jsonText(codes)},
        // A JSON array for SQLite's json_each; for the server array literals
        // of the days and of the days after them.
        {QStringLiteral(":DIAS_ABATE"), dialect == SqlDialect::Sqlite ? jsonText(slaughterDays) : arrayText(slaughterDays)},
        {QStringLiteral(":DIAS_ABATE_FIM"), arrayText(slaughterEnds)},
        {QStringLiteral(":ABATE_DE"), windowStart(criteria.slaughterFrom)},
        {QStringLiteral(":ABATE_ATE"), windowEnd(criteria.slaughterTo)},
        {QStringLiteral(":PRODUCAO_DE"), windowStart(criteria.productionFrom)},
        {QStringLiteral(":PRODUCAO_ATE"), windowEnd(criteria.productionTo)},
    };
    return prepared;
}

} // namespace

// Does not run the search, but prepare() still queries the connection for the permission and
// perhaps the day.
LotTraceQuery::Statement LotTraceQuery::candidateSearch(DatabaseConnection &connection, const LotTraceCriteria &criteria)
{
    return prepare(connection, criteria).search;
}

// The result holds the ids found at this moment, so it belongs to the snapshot it was built in.
// Run later, it would miss lot entries added since.
LotTraceQuery::Statement LotTraceQuery::statement(DatabaseConnection &connection, const LotTraceCriteria &criteria)
{
    const Prepared prepared = prepare(connection, criteria);
    const Statement &search = prepared.search;
    // Read as 64-bit integers so that each id is written out in full digits; a floating-point
    // value could be rounded or take an exponent.
    const MemoryDataSet found = SessionTransaction::read(connection, search.text, search.bindings, {QMetaType(QMetaType::LongLong)});
    QStringList ids;
    for (qsizetype row = 0; row < found.rowCount(); ++row)
        ids.append(QString::number(found.value(row, 0).toLongLong()));
    const SqlDialect dialect = connection.dialect();
    // A JSON array for SQLite's json_each, an array literal for the server.
    const QString candidates = dialect == SqlDialect::Sqlite ? QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')
                                                             : QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}');
    Statement statement;
    statement.text = SqlCatalog::assembled({LotTraceStatements::Folder, R209Statements::Folder}, dialect, QStringLiteral("lottrace_linhas"));
    statement.bindings = search.bindings;
    // The billing end is bound as the last day itself, unlike windowEnd(), which gives the day
    // after; the two are not interchangeable. Each optional filter has a 0 or 1 flag next to its
    // value, so an unused value such as product 0 is told apart from a real one.
    statement.bindings += QList<StatementBinding>{
        {QStringLiteral(":CANDIDATOS"), candidates},
        {QStringLiteral(":CODIGO_EMPRESA"), criteria.company},
        {QStringLiteral(":DATA_INICIAL"),
         DateTimeValue::toDatabaseText(criteria.billingFrom.isValid() ? criteria.billingFrom : QDate(1, 1, 1))},
        {QStringLiteral(":DATA_FINAL"),
         DateTimeValue::toDatabaseText(criteria.billingTo.isValid() ? criteria.billingTo : QDate(9999, 12, 31))},
        {QStringLiteral(":FILTRA_CODIGOS"), criteria.codes.isEmpty() ? 0 : 1},
        {QStringLiteral(":SIF"), criteria.sif == 0 ? QString(QLatin1String("")) : QString::number(criteria.sif)},
        {QStringLiteral(":FILTRA_PRODUTO"), criteria.product.trimmed().isEmpty() ? 0 : 1},
        {QStringLiteral(":FILTRA_ABATE"), criteria.hasSlaughterWindow() ? 1 : 0},
        {QStringLiteral(":FILTRA_PRODUCAO"), criteria.hasProductionWindow() ? 1 : 0},
        {QStringLiteral(":SO_VALIDOS"), criteria.unexpiredOnly ? 1 : 0},
        {QStringLiteral(":PRODUTO"), prepared.product},
        {QStringLiteral(":HOJE"), DateTimeValue::toDatabaseText(prepared.today)},
    };
    return statement;
}

MemoryDataSet LotTraceQuery::open(DatabaseConnection &connection, const LotTraceCriteria &criteria)
{
    // The permission, the server's day, the candidates and the lines read
    // one snapshot.
    MemoryDataSet rows;
    SessionTransaction::run(connection, SessionTransaction::Snapshot::Shared, [&] {
        const Statement lines = statement(connection, criteria);
        // One type per column, in the order of columns(); the select list of lottrace_linhas has
        // to follow the same order.
        static const QList<QMetaType> types = ResultColumn::types(columns());
        rows = SessionTransaction::read(connection, lines.text, lines.bindings, types);
    });
    return rows;
}

} // namespace r209
