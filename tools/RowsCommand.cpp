// r209 rows: the report's rows as CSV on stdout, read through the same
// session a host sets up, for tools that check or compare report data.

#include "reports/r209/R209Query.h"
#include "session/ConnectionParams.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/ToolOptions.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstdio>

using r209::Error;

namespace {

double numberOption(const ToolOptions &options, const QString &name, double fallback)
{
    if (!options.has(name))
        return fallback;
    bool ok = false;
    const double number = options.value(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw Error(QStringLiteral("A opção --%1 precisa de um número: \"%2\".").arg(name, options.value(name)));
    return number;
}

QDate dateOption(const ToolOptions &options, const QString &name)
{
    const QString text = options.required(name);
    const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        throw Error(QStringLiteral("A opção --%1 precisa de uma data DD/MM/AAAA: \"%2\".").arg(name, text));
    return day;
}

QString csvText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

// RFC 4180: a field with a comma, quote or line break is quoted, quotes doubled.
QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void writeLine(const QStringList &fields)
{
    const QByteArray line = (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
}

} // namespace

int runRows(const QStringList &arguments)
{
    const ToolOptions options(arguments, {QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("password"),
                                          QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
                                          QStringLiteral("manifest"), QStringLiteral("order")});
    if (!options.positional().isEmpty())
        throw Error(QStringLiteral("Argumento inesperado: %1").arg(options.positional().constFirst()));
    const QString folder = options.required(QStringLiteral("db"));
    const QString user = options.user();
    if (!options.has(QStringLiteral("company")))
        throw Error(QStringLiteral("Falta a opção --company."));

    r209::R209Parameters parameters;
    parameters.codigoEmpresa = numberOption(options, QStringLiteral("company"), 0);
    parameters.dataInicial = dateOption(options, QStringLiteral("from"));
    parameters.dataFinal = dateOption(options, QStringLiteral("to"));
    if (parameters.dataInicial > parameters.dataFinal)
        throw Error(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."));
    parameters.sequencialRomaneio = numberOption(options, QStringLiteral("manifest"), 0);
    parameters.sequencialPedido = numberOption(options, QStringLiteral("order"), 0);
    const QString password = options.password();

    // Connect as a host does: the logon, then the company switch.
    r209::TGlobal_Library library;
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, folder);
    connection.setParam(r209::ConnectionParams::UserName, user);
    connection.setParam(r209::ConnectionParams::Password, password);
    library.SetEmpresa(parameters.codigoEmpresa);

    const r209::MemoryDataSet rows = r209::R209Query::open(connection, parameters);
    writeLine(r209::R209Query::columnNames());
    const int columns = int(rows.fields().size());
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        QStringList fields;
        fields.reserve(columns);
        for (int column = 0; column < columns; ++column)
            fields.append(csvField(csvText(rows.value(row, column))));
        writeLine(fields);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Error(QStringLiteral("Não foi possível escrever as linhas na saída."));
    return 0;
}
