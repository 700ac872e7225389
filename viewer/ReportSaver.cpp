/*
 * Turns a chosen file name into a saved report. The suffix picks the format, and the format picks
 * the source: the laid-out pages for PDF, the rows themselves for the two table formats. The
 * filter list, the extensions and the suffix test describe the same three formats and have to
 * change together; whatever they don't recognise becomes PDF.
 */
#include "viewer/ReportSaver.h"

#include "reportengine/definition/Report.h"
#include "reportengine/definition/RowSource.h"
#include "reportengine/layout/ReportRun.h"
#include "rowtables/ReportOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace r209 {

namespace {

// Every field of the rows under its own name, when the document names none.
exports::TableLayout tableOf(const PreviewDocument &document, const engine::RowSource &rows)
{
    exports::TableLayout table = document.table;
    if (table.columns.isEmpty()) {
        for (int field = 0; field < rows.fieldCount(); ++field)
            table.columns.append({rows.fieldName(field), rows.fieldName(field), QString()});
    }
    return table;
}

} // namespace

QStringList ReportSaver::nameFilters()
{
    return {QStringLiteral("PDF (*.pdf)"), QStringLiteral("Excel (*.xlsx)"), QStringLiteral("CSV (*.csv)")};
}

ReportSaver::Format ReportSaver::formatOfFilter(const QString &filter)
{
    // The position in nameFilters() is the key: "CSV (*.csv)" is found at 2 and gives Csv, an
    // unknown filter gives -1 and so PDF. Reordering that list changes what this returns.
    const int index = int(nameFilters().indexOf(filter));
    return index == 1 ? Format::Xlsx : index == 2 ? Format::Csv : Format::Pdf;
}

ReportSaver::Format ReportSaver::formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    return Format::Pdf;
}

QString ReportSaver::extension(Format format)
{
    switch (format) {
    case Format::Xlsx:
        return QStringLiteral(".xlsx");
    case Format::Csv:
        return QStringLiteral(".csv");
    case Format::Pdf:
        break;
    }
    return QStringLiteral(".pdf");
}

QString ReportSaver::defaultFileName(const PreviewDocument &document, const QString &title, Format format)
{
    QString base = document.fileBaseName.isEmpty() ? title : document.fileBaseName;
    // Characters no file system takes in a name.
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("-"));
    // Trimmed before the test, so a title of blanks alone also gets the fixed name. A title
    // "Vendas 01/02" ends as "Vendas 01-02.pdf".
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Relatorio");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(base + extension(format));
}

bool ReportSaver::save(engine::ReportRun &run, const engine::RowSource &rows, const PreviewDocument &document,
                       const QString &fileName, const Progress &progress)
{
    const exports::ReportOutput output(OutputGuard(document.databaseFolders), progress);
    // No format is passed in, so the caller completes the extension first: a name without one is
    // written as PDF.
    switch (formatOf(fileName)) {
    case Format::Xlsx:
        return output.workbook(rows, tableOf(document, rows), run.report().documentInfo(), fileName);
    case Format::Csv:
        return output.csv(rows, tableOf(document, rows).fields(), fileName);
    case Format::Pdf:
        break;
    }
    return output.pdf(run, fileName);
}

} // namespace r209
