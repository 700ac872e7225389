// r209 rows: the report's rows as CSV on stdout, read through the same
// session a host sets up, for tools that check or compare report data.

#include "reports/r209/R209Query.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/ReportRequest.h"
#include "tools/ToolOptions.h"

#include <QDateTime>
#include <QLocale>
#include <cstdio>

using r209::Error;

namespace {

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
    const ReportRequest request(ToolOptions(arguments, ReportRequest::optionNames()));
    r209::TGlobal_Library library;
    request.logOn(library);

    const r209::MemoryDataSet rows = r209::R209Query::open(library.DBXConnection(), request.parameters());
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
