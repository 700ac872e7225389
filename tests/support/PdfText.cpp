/*
 * Gets the text of a PDF by running pdftotext as a child process, then cuts that text into pages
 * at its form feeds.
 */
#include "PdfText.h"

#include <QProcess>
#include <QTest>

namespace PdfText {

QString extract(const QString &pdfFile, Layout layout)
{
    QProcess process;
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout == Layout::Columns)
        arguments.append(QStringLiteral("-layout"));
    // The "-" in place of an output file makes pdftotext write to standard output, which is read
    // below.
    arguments << pdfFile << QStringLiteral("-");
    process.start(QStringLiteral("pdftotext"), arguments);
    const bool finished = process.waitForFinished(60000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        QTest::qFail(qPrintable(QStringLiteral("pdftotext failed on %1: %2").arg(pdfFile, why)), __FILE__, __LINE__);
        return {};
    }
    // Even a blank page gives its form feed: no output at all is a failure.
    if (text.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("pdftotext gave nothing for %1").arg(pdfFile)), __FILE__, __LINE__);
        return {};
    }
    return text;
}

QStringList pages(const QString &text)
{
    // A form feed ends each page, so "a\f\f" splits into "a", "" and "": the last piece is dropped
    // and the blank second page stays.
    QStringList all = text.split(QLatin1Char('\f'));
    if (!all.isEmpty() && all.last().trimmed().isEmpty())
        all.removeLast();
    return all;
}

} // namespace PdfText
