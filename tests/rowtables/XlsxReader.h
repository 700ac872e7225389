#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// An .xlsx file as a real reader sees it: Python's zipfile and the sheets'
// XML (xlsx_cells.py), returned as JSON. Empty with `error` set on failure.
inline QJsonObject readXlsx(const QString &file, QString *error = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("python3"), {QStringLiteral(R209_XLSX_READER), file});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}
