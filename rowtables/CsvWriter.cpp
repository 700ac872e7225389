/*
 * Writes rows as CSV in a single pass over the source. The columns are looked up first, so a
 * missing field is reported before a byte goes out. Each value then passes through valueText for
 * its form and through field for its quotes, in that order, so an apostrophe added by CellText
 * ends up inside the quotes.
 */
#include "rowtables/CsvWriter.h"

#include "rowtables/CellText.h"
#include "base/Error.h"
#include "base/NumberText.h"
#include "base/WholeFile.h"

#include "reportengine/definition/RowSource.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>

namespace r209::exports {

namespace {

// Rows between two progress calls.
constexpr qsizetype progressStep = 2000;

void writeLine(QIODevice &out, const QStringList &fields)
{
    WholeFile::writeAll(out, (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
}

} // namespace

QString CsvWriter::valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        // A date without a time takes the start of its day, normally 00:00:00, and so has the same
        // form as a date with one.
        return value.toDate().startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(NumberText::decimal(value.toDouble()), 'g', QLocale::FloatingPointShortest);
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return CellText::of(value.toString());
    }
}

QString CsvWriter::field(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on, which must stay single: 5" pipe
    // becomes "5"" pipe".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool CsvWriter::write(QIODevice &out, const engine::RowSource &rows, const QStringList &fields, const Progress &progress)
{
    QList<int> indexes;
    for (const QString &name : fields) {
        const int index = rows.indexOf(name);
        if (index < 0)
            throw Error(QStringLiteral("As linhas não têm a coluna %1.").arg(name));
        indexes.append(index);
    }
    writeLine(out, fields);
    QStringList line;
    line.reserve(indexes.size());
    const qsizetype count = rows.rowCount();
    for (qsizetype row = 0; row < count; ++row) {
        line.clear();
        for (int index : std::as_const(indexes))
            line.append(field(valueText(rows.value(row, index))));
        writeLine(out, line);
        // With 4500 rows the calls come at 2000 and 4000, then at 4500 after the loop. A cancel
        // here leaves the lines written so far in `out`, for the caller to drop.
        if (progress && (row + 1) % progressStep == 0 && !progress(row + 1, count))
            return false;
    }
    return !progress || progress(count, count);
}

} // namespace r209::exports
