#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text a reader gets out of a PDF file, as poppler's pdftotext extracts it.
namespace PdfText {

// Empty with `error` set when pdftotext fails. `layout` keeps the columns of a line together.
inline QString extract(const QString &pdfFile, bool layout = false, QString *error = nullptr)
{
    QProcess process;
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments.append(QStringLiteral("-layout"));
    arguments << pdfFile << QStringLiteral("-");
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pages are separated by form feeds in pdftotext's output.
inline QStringList pages(const QString &text)
{
    QStringList all = text.split(QLatin1Char('\f'));
    if (!all.isEmpty() && all.last().trimmed().isEmpty())
        all.removeLast();
    return all;
}

} // namespace PdfText
