#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace r209::exports {

// One column of an exported table: the row source's field, the caption
// over it and, for spreadsheets, the cell's number format ("#,##0.000",
// "dd/mm/yyyy"; empty: the spreadsheet's general format).
struct TableColumn
{
    QString field;
    QString caption;
    QString numberFormat;
};

// One level of totals: rows are summed while `breakField` (and the break
// fields of the levels outside it) keep their value.
struct TotalLevel
{
    QString breakField;
    QString caption;
};

// What a table export writes from a report's rows: the columns in order,
// and the totals the report prints (levels outermost first, the fields
// they sum, and the caption of the total over all rows).
struct TableLayout
{
    QString sheetName;
    QList<TableColumn> columns;
    QList<TotalLevel> totalLevels;
    QStringList summedFields;
    QString grandTotalCaption;
    QString totalsSheetName;

    // Columns of `fields` in order, each with its caption and number
    // format from `captionsAndFormats` (one pair per field).
    static QList<TableColumn> columnsOf(const QStringList &fields,
                                        const QList<QPair<QString, QString>> &captionsAndFormats)
    {
        Q_ASSERT(fields.size() == captionsAndFormats.size());
        QList<TableColumn> columns;
        for (qsizetype i = 0; i < fields.size(); ++i)
            columns.append({fields[i], captionsAndFormats[i].first, captionsAndFormats[i].second});
        return columns;
    }

    QStringList fields() const
    {
        QStringList names;
        for (const TableColumn &column : columns)
            names.append(column.field);
        return names;
    }
};

} // namespace r209::exports
