#include "viewer/ReportSaver.h"

#include "rowtables/CsvWriter.h"
#include "erpdb/OutputGuard.h"
#include "rowtables/XlsxWriter.h"
#include "reportengine/files/FileErrorText.h"
#include "reportengine/files/WholeFile.h"
#include "reportengine/definition/Report.h"
#include "reportengine/definition/RowSource.h"
#include "reportengine/layout/ReportRun.h"
#include "reportengine/painting/ReportFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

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
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Relatorio");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(base + extension(format));
}

exports::ExportResult ReportSaver::save(engine::ReportRun &run, const engine::RowSource &rows,
                                        const PreviewDocument &document, const QString &fileName,
                                        const Progress &progress)
{
    // The database this process has open is never a place to save to.
    if (const QString refusal = OutputGuard().fileRefusal(fileName); !refusal.isEmpty())
        return exports::ExportResult::failed(refusal);
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return exports::ExportResult::failed(engine::FileErrorText::writeFailed(fileName, errno, file.errorString()));

    exports::ExportResult result;
    switch (formatOf(fileName)) {
    case Format::Pdf: {
        QString error;
        const auto pages = [&run, &progress](int written) {
            return !progress || progress(written, run.isFinished() ? run.pageCount() : 0);
        };
        if (!engine::ReportFileWriter::writePdf(run, file, pages, &error))
            result = error.isEmpty() ? exports::ExportResult::cancelled() : exports::ExportResult::failed(error);
        break;
    }
    case Format::Xlsx:
        result = exports::XlsxWriter::write(file, rows, tableOf(document, rows), run.report().documentInfo(), progress);
        break;
    case Format::Csv:
        result = exports::CsvWriter::write(file, rows, tableOf(document, rows).fields(), progress);
        break;
    }
    if (!result.ok()) {
        file.cancelWriting();
        return result;
    }
    QString error;
    if (!engine::WholeFile::commit(file, &error))
        return exports::ExportResult::failed(error);
    return result;
}

} // namespace r209
