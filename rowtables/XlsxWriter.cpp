/*
 * Builds the workbook in a scratch folder and copies it to the output at the very end, so a cancel
 * or an error before the copy leaves the output untouched. The rows are read twice: once to size
 * the columns, once to write the cells and feed the totals, which then fill a second sheet. Sheet
 * turns values into cells and keeps the formats it has made. Disk trouble is looked for in errno
 * while the rows are written and again after the close, when the package is also read back.
 */
#include "rowtables/XlsxWriter.h"

#include "rowtables/CellText.h"
#include "base/Error.h"
#include "base/WholeFile.h"
#include "rowtables/PackageCheck.h"
#include "rowtables/TableTotals.h"
#include "base/FileErrorText.h"
#include "base/DisplayFormat.h"
#include "base/NumberText.h"
#include "reportengine/definition/DocumentInfo.h"
#include "reportengine/definition/RowSource.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace r209::exports {

namespace {

// Rows between two progress calls, in both passes.
constexpr qsizetype progressStep = 2000;
// Column widths are in characters; these bounds keep short columns readable and long texts from
// stretching the sheet.
constexpr double minimumWidth = 6;
constexpr double maximumWidth = 60;

// A workbook given up half way is closed only to free it (its file is in
// the scratch folder, removed with it).
struct WorkbookCloser
{
    // Closing also builds the package, so the scratch folder must still exist at this point. On
    // the normal path write releases the pointer before it closes the workbook, so the workbook is
    // not closed twice.
    void operator()(lxw_workbook *workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

lxw_datetime toExcel(const QDateTime &value)
{
    const QDate day = value.date();
    const QTime time = value.time();
    // Fractions of a second are dropped, since QTime::second gives whole seconds.
    return {day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
}

// Roughly the characters a cell shows: enough to size a column.
int shownLength(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // "dd/mm/yyyy" is ten characters long.
        return 10;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        // Whole digits of the magnitude; a value past 64 bits (or not finite)
        // is never cast, it gets the widest column.
        const double magnitude = std::abs(value.toDouble());
        // The comparison is false for NaN as well, so NaN takes the 19 digits too.
        const qsizetype digits = magnitude < 1e18 ? QString::number(qint64(magnitude)).size() : 19;
        // Adds the thousands separators and four more characters: 1234567 has 7 digits, so 7 + 2 +
        // 4 = 13, the length of "1,234,567.000".
        return int(digits + (digits - 1) / 3 + 4);
    }
    default: {
        int longest = 0;
        // A text with line breaks needs the width of its longest line, not of the whole text.
        const QStringList lines = value.toString().split(QRegularExpression(QStringLiteral("[\r\n]+")));
        for (const QString &line : lines)
            longest = std::max(longest, int(line.size()));
        return longest;
    }
    }
}

// One worksheet and the formats made for it. The formats belong to the workbook, which frees them
// when it closes, so a Sheet must not be used after that. The cache is kept per Sheet, so two
// sheets with the same number format each make their own.
class Sheet
{
public:
    Sheet(lxw_workbook *workbook, lxw_worksheet *sheet) : m_workbook(workbook), m_sheet(sheet) {}

    lxw_format *format(const QString &numberFormat, bool bold = false)
    {
        // The suffix keeps the bold and the normal form of one number format apart in the cache:
        // "#,##0" and "#,##0|b". Without the cache a new format would be added to the workbook at
        // each call, and the totals sheet asks for one per cell.
        const QString key = numberFormat + (bold ? QStringLiteral("|b") : QString());
        if (lxw_format *found = m_formats.value(key))
            return found;
        lxw_format *created = workbook_add_format(m_workbook);
        if (!numberFormat.isEmpty())
            format_set_num_format(created, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(created);
        m_formats.insert(key, created);
        return created;
    }

    lxw_error cell(lxw_row_t row, lxw_col_t column, const QVariant &value, lxw_format *format)
    {
        // An empty value leaves its cell unwritten and still counts as success.
        if (value.isNull())
            return LXW_NO_ERROR;
        switch (value.metaType().id()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QDateTime stamp = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
            // An invalid date has no day to write and is left out like an empty value.
            if (!stamp.isValid())
                return LXW_NO_ERROR;
            lxw_datetime when = toExcel(stamp);
            return worksheet_write_datetime(m_sheet, row, column, &when, format);
        }
        default: {
            // The value goes through the same conversion as in CsvWriter::valueText, so both
            // exports start from the same number.
            if (DisplayFormat::isNumber(value.metaType()))
                return worksheet_write_number(m_sheet, row, column, NumberText::decimal(value.toDouble()), format);
            // CellText has replaced any NUL by now, so the C string passed on below is not cut
            // short in the middle.
            const QString text = CellText::of(value.toString());
            if (text.isEmpty())
                return LXW_NO_ERROR;
            return worksheet_write_string(m_sheet, row, column, text.toUtf8().constData(), format);
        }
        }
    }

    lxw_worksheet *handle() const { return m_sheet; }

private:
    lxw_workbook *m_workbook;
    lxw_worksheet *m_sheet;
    QHash<QString, lxw_format *> m_formats;
};

// For trouble that shows in errno; failure below is for errors the library itself returns.
Error full(int errorNumber)
{
    return Error(QStringLiteral("Não foi possível montar a planilha: %1").arg(FileErrorText::reason(errorNumber)));
}

Error failure(lxw_error error)
{
    return Error(QStringLiteral("Não foi possível montar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

bool XlsxWriter::write(QIODevice &out, const engine::RowSource &rows, const TableLayout &layout,
                       const engine::DocumentInfo &info, const Progress &progress)
{
    // All columns are looked up before any folder or file is made, so a missing one costs nothing
    // to report.
    QList<int> indexes;
    for (const TableColumn &column : layout.columns) {
        const int index = rows.indexOf(column.field);
        if (index < 0)
            throw Error(QStringLiteral("As linhas não têm a coluna %1.").arg(column.field));
        indexes.append(index);
    }
    const qsizetype count = rows.rowCount();
    // Two passes of the rows (widths, then cells) and the totals sheet.
    const qsizetype total = 2 * count + 1;

    // Column widths must be known before the first row is written.
    QList<double> widths;
    // A column starts from its caption and two spare characters; the pass over the rows can only
    // widen it.
    for (const TableColumn &column : layout.columns)
        widths.append(column.caption.size() + 2);
    for (qsizetype row = 0; row < count; ++row) {
        for (int c = 0; c < indexes.size(); ++c)
            widths[c] = std::max(widths[c], double(shownLength(rows.value(row, indexes[c])) + 2));
        // Nothing is on disk yet, so a cancel in this pass has nothing to clear away.
        if (progress && (row + 1) % progressStep == 0 && !progress(row + 1, total))
            return false;
    }

    // Must be declared before the workbook: locals are destroyed in reverse order, so a workbook
    // given up half way is closed while its folder still exists, and the folder goes afterwards.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw Error(QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(scratch.errorString()));
    const QString workbookFile = scratch.filePath(QStringLiteral("book.xlsx"));
    // These byte arrays are named, not temporaries, because the library is given bare pointers
    // into them.
    const QByteArray workbookPath = QFile::encodeName(workbookFile);
    const QByteArray scratchPath = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    // In this mode the library keeps just the current row in memory. Rows must therefore be
    // written from top to bottom, and a cell in an earlier row can no longer be changed.
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = const_cast<char *>(scratchPath.constData());
    options.use_zip64 = LXW_TRUE;
    // The library writes rows to its temporary files as they come, without
    // checking: errno is how a full disk shows while the rows are written.
    errno = 0;
    Workbook workbook(workbook_new_opt(workbookPath.constData(), &options));
    if (!workbook)
        throw Error(QStringLiteral("Não foi possível criar a planilha."));

    const QByteArray title = info.title.toUtf8();
    const QByteArray author = info.author.toUtf8();
    const QByteArray subject = info.subject.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    properties.author = const_cast<char *>(author.constData());
    properties.subject = const_cast<char *>(subject.constData());
    workbook_set_properties(workbook.get(), &properties);

    // With an empty name the library gets a null pointer and picks its own default name.
    const QByteArray sheetName = layout.sheetName.toUtf8();
    Sheet data(workbook.get(), workbook_add_worksheet(workbook.get(), sheetName.isEmpty() ? nullptr : sheetName.constData()));
    const QByteArray totalsName = layout.totalsSheetName.toUtf8();
    // Without summed fields there is no totals sheet, even when the layout has total levels.
    const bool withTotals = !layout.summedFields.isEmpty();
    std::unique_ptr<Sheet> totals;
    if (withTotals)
        totals = std::make_unique<Sheet>(workbook.get(), workbook_add_worksheet(workbook.get(),
                                                                               totalsName.isEmpty() ? nullptr : totalsName.constData()));
    // The library returns a null sheet for a name it refuses, such as one over 31 characters or
    // one already used in the workbook. This must be known before the first cell is written.
    if (!data.handle() || (withTotals && !totals->handle()))
        throw Error(QStringLiteral("Não foi possível criar a planilha."));

    lxw_format *header = data.format(QString(), true);
    QList<lxw_format *> formats;
    for (int c = 0; c < layout.columns.size(); ++c) {
        const TableColumn &column = layout.columns[c];
        formats.append(data.format(column.numberFormat));
        // A computed width of 5 becomes 6 and one of 200 becomes 60.
        worksheet_set_column(data.handle(), lxw_col_t(c), lxw_col_t(c), std::clamp(widths[c], minimumWidth, maximumWidth), nullptr);
        if (lxw_error error = worksheet_write_string(data.handle(), 0, lxw_col_t(c), column.caption.toUtf8().constData(), header))
            throw failure(error);
    }
    worksheet_freeze_panes(data.handle(), 1, 0);

    // Fed from the same loop as the cells, which gives it the rows in order and once each, as it
    // requires.
    TableTotals sums(rows, layout);
    for (qsizetype row = 0; row < count; ++row) {
        for (int c = 0; c < indexes.size(); ++c) {
            if (lxw_error error = data.cell(lxw_row_t(row + 1), lxw_col_t(c), rows.value(row, indexes[c]), formats[c]))
                throw failure(error);
        }
        // Checked after each row, so that a full disk stops the export early instead of after the
        // remaining rows.
        if (FileErrorText::isFull(errno))
            throw full(errno);
        if (withTotals)
            sums.add(row);
        // The first pass already counted `count` steps: with 5000 rows, row 2000 of this pass
        // reports 7000 of 10001.
        if (progress && (row + 1) % progressStep == 0 && !progress(count + row + 1, total))
            return false;
    }

    if (withTotals) {
        // Closes the groups still open and adds the grand total, so it must run before the totals
        // are read.
        sums.finish();
        // Caption, the break fields' values, then the sums.
        QList<TableColumn> columns{{QString(), QStringLiteral("Total"), QString()}};
        for (const TotalLevel &level : layout.totalLevels) {
            // A break field that is also a data column lends its caption and number format; any
            // other is headed by its field name and has the general format. The summed fields
            // below follow the same rule.
            const auto found = std::find_if(layout.columns.cbegin(), layout.columns.cend(),
                                            [&](const TableColumn &c) { return c.field == level.breakField; });
            columns.append(found != layout.columns.cend() ? *found : TableColumn{level.breakField, level.breakField, QString()});
        }
        for (const QString &field : layout.summedFields) {
            const auto found = std::find_if(layout.columns.cbegin(), layout.columns.cend(),
                                            [&](const TableColumn &c) { return c.field == field; });
            columns.append(found != layout.columns.cend() ? *found : TableColumn{field, field, QString()});
        }
        lxw_format *bold = totals->format(QString(), true);
        for (int c = 0; c < columns.size(); ++c) {
            // Only the caption sets the width here: "Total" gives 5 + 4 = 9, which is raised to
            // 14.
            worksheet_set_column(totals->handle(), lxw_col_t(c), lxw_col_t(c),
                                 std::clamp(double(columns[c].caption.size() + 4), 14.0, maximumWidth), nullptr);
            if (lxw_error error = worksheet_write_string(totals->handle(), 0, lxw_col_t(c), columns[c].caption.toUtf8().constData(), bold))
                throw failure(error);
        }
        worksheet_freeze_panes(totals->handle(), 1, 0);
        lxw_row_t line = 1;
        for (const TotalRow &sum : sums.rows()) {
            // Level -1 is the total over all rows, whose caption and sums are bold.
            if (lxw_error error = totals->cell(line, 0, sum.caption, sum.level < 0 ? bold : nullptr))
                throw failure(error);
            for (int k = 0; k < sum.keys.size(); ++k) {
                // Keys of levels inside the one being totalled are empty, so their cells stay
                // blank.
                if (lxw_error error = totals->cell(line, lxw_col_t(1 + k), sum.keys[k], totals->format(columns[1 + k].numberFormat)))
                    throw failure(error);
            }
            // With two levels the caption is in column 0, the keys in 1 and 2, and the sums start
            // at column 3, matching the order in which `columns` was filled.
            const int first = 1 + int(layout.totalLevels.size());
            for (int s = 0; s < sum.sums.size(); ++s) {
                if (lxw_error error = totals->cell(line, lxw_col_t(first + s), sum.sums[s],
                                                   totals->format(columns[first + s].numberFormat, sum.level < 0)))
                    throw failure(error);
            }
            ++line;
        }
    }

    // The library's own temporary files are written unchecked: a full disk
    // or a size limit shows as a failed close, a cut package or, at least,
    // in errno.
    const lxw_error closed = workbook_close(workbook.release());
    // Saved at once, because reading the package back in the next step may change errno.
    const int closeErrno = errno;
    // After a failed close there is no finished package worth reading back.
    const QString cut = closed == LXW_NO_ERROR ? PackageCheck::problem(workbookFile) : QString();
    // A full disk in errno fails the export even if the package reads back whole. It is also
    // reported first, since it names the cause where a cut part is just the effect.
    if (closed != LXW_NO_ERROR || !cut.isEmpty() || FileErrorText::isFull(closeErrno)) {
        if (FileErrorText::isFull(closeErrno))
            throw full(closeErrno);
        if (!cut.isEmpty())
            throw Error(QStringLiteral("A planilha montada está incompleta: %1.").arg(cut));
        // Reached only when the close itself failed, so `closed` holds a real error.
        throw failure(closed);
    }
    // The last point at which the caller can cancel; from here on the output is being written.
    if (progress && !progress(total, total))
        return false;

    QFile book(workbookFile);
    if (!book.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler a planilha montada: %1").arg(book.errorString()));
    while (!book.atEnd()) {
        // Copied in pieces of at most 1 MiB, so a large workbook is not held in memory whole. An
        // empty piece with an error set means a failed read and must throw, or a cut workbook
        // could pass as complete.
        const QByteArray chunk = book.read(1 << 20);
        if (chunk.isEmpty() && book.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Não foi possível ler a planilha montada: %1").arg(book.errorString()));
        WholeFile::writeAll(out, chunk);
    }
    return true;
}

} // namespace r209::exports
