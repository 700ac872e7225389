/*
 * Runs the command-line tool as a separate process against a demo database and judges it by exit
 * code, error text and the files it leaves. Before each case, init() selects the backend of the
 * current global data row and demo() builds that backend's database once, keeping it for later
 * cases. Cases add their own options to the shared arguments of connection(), except the argument
 * failures, which bring a complete set of their own. Several cases take a snapshot of a folder
 * before a run that must fail and compare it afterwards.
 */
#include "PdfText.h"
#include "ToolDemo.h"
#include "ToolProcess.h"

#include "erpdb/DemoDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// RFC 4180 fields of one CSV record (no line breaks inside fields here).
QStringList csvFields(const QString &line)
{
    // A comma ends a field only outside quotes. The record a,"b ""c"", d" gives two fields: a, and
    // b "c", d.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // A doubled quote stands for one quote character; skipping its second half keeps it
            // from closing the field.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it. So "a," gives two fields, the second empty, and an
    // empty line gives one empty field.
    fields.append(field);
    return fields;
}

// A missing or unreadable file gives the same empty result as an empty one, so callers that care
// also check the start of the bytes or the exit code.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder with its bytes, to compare a folder before and after.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden entries are included so that a leftover temporary file with a dot name is noticed. A
    // subfolder is listed by name with empty bytes, since it cannot be read as a file; its
    // contents need a call of their own.
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(name, contents(dir.filePath(name)));
    return files;
}

} // namespace

// r209 pdf as other tools call it: a demo database (a folder, or a database
// on the server), the PDF read back, and the one-line failures.
class R209PdfCommandTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void initTestCase();
    void init();
    void wholeReportOfTheDemoDatabase();
    void pagesAsPngs();
    void unknownOrderGivesOneBlankPage();
    void unwritableOutputFails();
    void failedWriteKeepsEarlierFiles_data();
    void failedWriteKeepsEarlierFiles();
    void pngFolderHoldsOnlyThisReport();
    void badPngFolderLeavesThePdf();
    void outputNamingADatabaseFile_data();
    void outputNamingADatabaseFile();
    void companyTheUserMayNotUse();
    void failures_data();
    void failures();

private:
    // The demo of the current backend, made by the tool on first use.
    const ToolDemo &demo();
    // Everything the tool needs to log on and choose company 1 and the period, without the
    // subcommand, which callers put in front.
    QStringList connection();

    // Shared by cases and backends, so each case uses its own file names here; those that compare
    // whole folders make a folder of their own.
    QTemporaryDir m_dir;
    // Filled lazily by demo(), one entry per backend, and kept until the test object goes.
    std::map<FixtureDatabase::Backend, std::unique_ptr<ToolDemo>> m_demos;
    QString m_from;
    QString m_to;
};

void R209PdfCommandTest::initTestCase()
{
    // The demo's whole history.
    const QDate today = QDate::currentDate();
    m_from = r209::DemoDatabase::firstBillingDay(today).toString(QStringLiteral("dd/MM/yyyy"));
    // The period runs to the last day of the current month, not to today: on 15/02/2024 it would
    // end on 29/02/2024.
    m_to = QDate(today.year(), today.month(), today.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy"));
}

void R209PdfCommandTest::init()
{
    // Must come before demo(), which looks up its entry by the current backend.
    FixtureDatabase::takeBackendOfGlobalRow();
    const ToolDemo &made = demo();
    // A failed check in init() makes Qt Test skip the case, so a broken demo is reported with the
    // tool's own message and not as a wrong report.
    QVERIFY2(made.made.exitCode == 0, qPrintable(made.made.errText()));
    QVERIFY(!made.password.isEmpty());
}

const ToolDemo &R209PdfCommandTest::demo()
{
    // Looking up a new backend inserts a null pointer, which is what triggers the build. A demo
    // that failed to build is kept as well, so later cases stop in init() without trying again.
    std::unique_ptr<ToolDemo> &made = m_demos[FixtureDatabase::currentBackend()];
    if (!made)
        made = std::make_unique<ToolDemo>(FixtureDatabase::currentBackend(), QStringList{QStringLiteral("--orders"), QStringLiteral("40")});
    return *made;
}

QStringList R209PdfCommandTest::connection()
{
    // Each option is followed directly by its value; companyTheUserMayNotUse relies on this to
    // replace the company number.
    return {QStringLiteral("--db"), demo().location, QStringLiteral("--user"), QStringLiteral("DEMO"),
            QStringLiteral("--password"), demo().password, QStringLiteral("--company"), QStringLiteral("1"),
            QStringLiteral("--from"), m_from, QStringLiteral("--to"), m_to};
}

void R209PdfCommandTest::wholeReportOfTheDemoDatabase()
{
    const QString pdf = m_dir.filePath(QStringLiteral("all.pdf"));
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection() + QStringList{QStringLiteral("--out"), pdf});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));

    const QString text = PdfText::extract(pdf, PdfText::Layout::Columns);
    const QStringList pages = PdfText::pages(text);
    // More than one page is needed for the page count check to say much about a long report.
    QVERIFY(pages.size() > 1);
    QVERIFY(result.outText().contains(QString::number(pages.size())));
    QVERIFY(QRegularExpression(QStringLiteral("Empresa: \\( 01\\) \\S")).match(text).hasMatch());
    QVERIFY(text.contains(QStringLiteral("Período: %1 à %2").arg(m_from, m_to)));
    // No order or manifest is given on the command line, and the header then shows 0 with the text
    // for all.
    QVERIFY(text.contains(QStringLiteral("Romaneio: 0 - < Todos >")));
    QVERIFY(text.contains(QStringLiteral("øøøø")));
    QVERIFY(text.contains(QStringLiteral("DEMO")));

    // The document names the report and the logged-on user.
    QProcess pdfinfo;
    // pdfinfo is an external program. If it is not installed, its output is empty and the checks
    // below fail.
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    pdfinfo.waitForFinished();
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // The run of blanks is pdfinfo's own column padding and is part of the match.
    QVERIFY2(info.contains(QStringLiteral("Title:           R209 - Rastreabilidade Expedição")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Author:          DEMO")), qPrintable(info));

    // The grand total's volumes are the sum of the query's rows.
    const ToolRun rows = runTool(QStringList{QStringLiteral("rows")} + connection());
    // The same connection() arguments go to both subcommands, so the rows cover exactly the data
    // of the PDF.
    QVERIFY2(rows.exitCode == 0, qPrintable(rows.errText()));
    QStringList lines = rows.outText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The column is found by name in the header record, which takeFirst() also removes so that the
    // loop sees data only. An unknown name gives -1, every value then reads as 0 and the final
    // comparison fails.
    const int quantity = int(csvFields(lines.takeFirst()).indexOf(QStringLiteral("QUANTIDADE")));
    double volumes = 0;
    for (const QString &line : lines)
        volumes += csvFields(line).value(quantity).toDouble();
    // Volumes are the first figure after the caption, so the first run of non-blanks is enough.
    const QRegularExpressionMatch grand = QRegularExpression(QStringLiteral("Total Geral\\s+(\\S+)")).match(text);
    QVERIFY(grand.hasMatch());
    // The PDF groups thousands with a dot, so "1.567" must be read as 1567; the CSV values above
    // are read with a decimal point instead.
    QCOMPARE(QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(grand.captured(1)), volumes);
}

void R209PdfCommandTest::pagesAsPngs()
{
    const QString pdf = m_dir.filePath(QStringLiteral("png.pdf"));
    const QString folder = m_dir.filePath(QStringLiteral("pages"));
    // The pages folder is not created here; the tool has to make it.
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--new-page-per-order"), QStringLiteral("--out"), pdf,
                                                    QStringLiteral("--png"), folder});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    const QString text = PdfText::extract(pdf);
    // With a page per order the order totals are left out, which shows that the option reached the
    // layout.
    QVERIFY(!text.contains(QStringLiteral("Total Pedido")));
    const QStringList pngs = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    // One image per PDF page. When a second backend uses the same folder, stale images from a
    // longer first run would also break this.
    QCOMPARE(pngs.size(), PdfText::pages(text).size());
}

void R209PdfCommandTest::unknownOrderGivesOneBlankPage()
{
    const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--order"), QStringLiteral("999999999"), QStringLiteral("--out"), pdf});
    // An order that does not exist is a valid request with no rows, not an error. Other cases use
    // this number to get a short report of one page.
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    const QString text = PdfText::extract(pdf);
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    QVERIFY(text.trimmed().isEmpty());
}

void R209PdfCommandTest::unwritableOutputFails()
{
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--out"), QStringLiteral("/nonexistent-folder/r209.pdf")});
    QVERIFY(result.exitCode != 0);
    // Trimming takes off the final line break; any break left would mean a second line of output.
    QCOMPARE(result.errText().trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY2(result.errText().startsWith(QStringLiteral("r209: ")) && result.errText().contains(QStringLiteral("/nonexistent-folder/r209.pdf")),
             qPrintable(result.errText()));
}

// A full disk or a file-size limit part way through: the earlier PDF and
// pages stay byte-identical, no temporary file is left beside them, no page
// is left empty, and the failure is one line of our own (no library noise).
void R209PdfCommandTest::failedWriteKeepsEarlierFiles_data()
{
    QTest::addColumn<bool>("pages");
    QTest::addColumn<qint64>("limit");
    // The limit is fixed here because the full report is expected to exceed 8 KiB, which the case
    // checks before relying on it.
    QTest::newRow("the PDF") << false << qint64(8 * 1024);
    // A limit the PDF of one blank page stays under and the page's PNG does not.
    QTest::newRow("the PNG pages") << true << qint64(0);
}

void R209PdfCommandTest::failedWriteKeepsEarlierFiles()
{
    QFETCH(bool, pages);
    QFETCH(qint64, limit);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r209.pdf"));
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QStringList written{QStringLiteral("--out"), pdf};
    if (pages)
        written << QStringLiteral("--png") << folder;
    // This run has no limit and leaves the files that the failing run must not damage.
    const ToolRun first = runTool(QStringList{QStringLiteral("pdf")} + connection() + written);
    QVERIFY2(first.exitCode == 0, qPrintable(first.errText()));
    // Here the pages folder counts only as a name, so its images are recorded separately on the
    // next line. Without --png that second map is empty.
    const QMap<QString, QByteArray> before = folderContents(dir.path());
    const QMap<QString, QByteArray> pagesBefore = folderContents(folder);
    QVERIFY(contents(pdf).startsWith("%PDF"));

    QStringList blank = written;
    if (pages) {
        // The one-page report keeps the PDF small, so that the limit can fall between the PDF and
        // its image.
        blank << QStringLiteral("--order") << QStringLiteral("999999999");
        // Measured: the blank report's PDF is far smaller than its PNG page.
        QTemporaryDir probe;
        // The probe writes to its own folder, leaving the files under test as the first run made
        // them.
        const ToolRun sizes = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                         + QStringList{QStringLiteral("--out"), probe.filePath(QStringLiteral("p.pdf")),
                                                       QStringLiteral("--png"), probe.path(), QStringLiteral("--order"),
                                                       QStringLiteral("999999999")});
        QVERIFY2(sizes.exitCode == 0, qPrintable(sizes.errText()));
        const qint64 pdfSize = QFileInfo(probe.filePath(QStringLiteral("p.pdf"))).size();
        const qint64 pngSize = QFileInfo(probe.filePath(QStringLiteral("page-0001.png"))).size();
        // Only when the PDF is the smaller file is there a limit that lets it through and stops
        // the image.
        QVERIFY2(pdfSize < pngSize, qPrintable(QStringLiteral("%1 %2").arg(pdfSize).arg(pngSize)));
        // Halfway between the two: a PDF of 2000 bytes and an image of 10000 would give 6000, so
        // the PDF is finished and the image is cut off.
        limit = (pdfSize + pngSize) / 2;
        // The earlier run left more than one page, so a failure must not touch them.
        QVERIFY(pagesBefore.size() > 1);
    } else {
        // With a smaller PDF the limit would never be reached and the run below would succeed.
        QVERIFY(before.value(QStringLiteral("r209.pdf")).size() > limit);
    }
    const ToolRun failed = runToolWithFileSizeLimit(QStringList{QStringLiteral("pdf")} + connection() + blank, limit);
    QCOMPARE(failed.exitCode, 1);
    // The text must end in a line break and contain no other, so an extra line from anywhere in
    // the process is caught.
    QVERIFY2(failed.errText().startsWith(QStringLiteral("r209: ")) && failed.errText().endsWith(QLatin1Char('\n'))
                 && failed.errText().count(QLatin1Char('\n')) == 1,
             qPrintable(failed.errText()));
    // libpng can print messages of its own to the error stream, beside those of the tool.
    QVERIFY2(!failed.errText().contains(QStringLiteral("libpng")), qPrintable(failed.errText()));
    // The message must name the file whose write failed; with pages that is the first image, as
    // the PDF fits under the limit.
    QVERIFY2(failed.errText().contains(pages ? QStringLiteral("page-0001.png") : QStringLiteral("r209.pdf")), qPrintable(failed.errText()));

    // Names are compared first, in both cases: an additional name would be a temporary file left
    // behind, a missing one an earlier file lost.
    QCOMPARE(folderContents(dir.path()).keys(), before.keys());
    if (pages) {
        // The PDF came first and was complete: it is the new report's.
        QVERIFY(contents(pdf).startsWith("%PDF") && contents(pdf).endsWith("%%EOF\n"));
        // The list of names comes before the bytes because a mismatch here shows up as lists,
        // while the next check can only report false.
        QCOMPARE(folderContents(folder).keys(), pagesBefore.keys());
        QVERIFY(folderContents(folder) == pagesBefore);
    } else {
        // The PDF itself was the write that failed, so here its old bytes must still be in place
        // too.
        QVERIFY(folderContents(dir.path()) == before);
    }
}

// A second, shorter report into the same --png folder: the folder then
// holds exactly its pages; files that are not ours stay.
void R209PdfCommandTest::pngFolderHoldsOnlyThisReport()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(folder));
    // A file of the user's, with a name unlike the tool's page images, to show that clearing old
    // pages does not empty the folder.
    QFile notes(QDir(folder).filePath(QStringLiteral("notas.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("anotações\n") > 0);
    notes.close();
    const QStringList out{QStringLiteral("--out"), dir.filePath(QStringLiteral("r209.pdf")), QStringLiteral("--png"), folder};
    ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection() + out);
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    // With only one page from the first run, the second would simply overwrite it and prove
    // nothing about removal.
    QVERIFY(QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files).size() > 1);

    result = runTool(QStringList{QStringLiteral("pdf")} + connection() + out
                     + QStringList{QStringLiteral("--order"), QStringLiteral("999999999")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    // An exact list, hidden files included: page-0002.png and later ones must be gone and no
    // temporary file may remain.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("notas.txt"), QStringLiteral("page-0001.png")}));
    const QImage page(QDir(folder).filePath(QStringLiteral("page-0001.png")));
    QVERIFY(!page.isNull());
    // A point near the top of the blank page must be opaque white; an image whose background was
    // never filled would differ in colour or alpha.
    QCOMPARE(page.pixel(page.width() / 2, page.height() / 10), qRgb(255, 255, 255));
}

// A --png that cannot be a folder is refused before the PDF is replaced.
void R209PdfCommandTest::badPngFolderLeavesThePdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r209.pdf"));
    ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection() + QStringList{QStringLiteral("--out"), pdf});
    QVERIFY2(result.exitCode == 0, qPrintable(result.errText()));
    const QByteArray before = contents(pdf);
    // An ordinary file stands where the folder should be, so it can neither be created nor written
    // into.
    const QString notAFolder = dir.filePath(QStringLiteral("ocupado"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();

    // The unknown order makes this a different report from the first, so a PDF replaced too early
    // would differ from the saved bytes.
    result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                     + QStringList{QStringLiteral("--order"), QStringLiteral("999999999"), QStringLiteral("--out"), pdf,
                                   QStringLiteral("--png"), notAFolder});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errText().contains(notAFolder) && result.errText().count(QLatin1Char('\n')) == 1, qPrintable(result.errText()));
    QVERIFY(contents(pdf) == before);
    // The file in the way must not be deleted or overwritten to make room for a folder.
    QCOMPARE(contents(notAFolder), QByteArray("x"));
}

void R209PdfCommandTest::outputNamingADatabaseFile_data()
{
    QTest::addColumn<QString>("name"); // relative to the folder that holds the database folder "demo"
    QTest::addColumn<QString>("link"); // made a symbolic (s:) or hard (h:) link to demo/zovek_ven.db first
    QTest::newRow("a schema file") << QStringLiteral("demo/zovek_ven.db") << QString();
    // The path differs as text but leads into the same folder, so comparing the strings alone
    // would miss it.
    QTest::newRow("the same, spelt otherwise") << QStringLiteral("demo/../demo/./zovek_fis.db") << QString();
    // The journal need not exist at this moment; its name alone has to be refused.
    QTest::newRow("SQLite's journal beside it") << QStringLiteral("demo/zovek.db-journal") << QString();
    QTest::newRow("a symbolic link to it") << QStringLiteral("ligacao.pdf") << QStringLiteral("s");
    // A hard link has an ordinary name outside the database folder and no target to resolve, so
    // only the identity of the file gives it away.
    QTest::newRow("a hard link to it") << QStringLiteral("outro-nome.pdf") << QStringLiteral("h");
}

void R209PdfCommandTest::outputNamingADatabaseFile()
{
    QFETCH(QString, name);
    QFETCH(QString, link);
    // On the server the database is not a folder, so there are no files an output path could name.
    if (FixtureDatabase::currentBackend() == FixtureDatabase::Backend::Server)
        QSKIP("about the files of the embedded database's folder");
    const QString database = demo().location;
    // dir() of the database path is its parent folder, so "demo/zovek_ven.db" lands inside the
    // database and "ligacao.pdf" beside it.
    const QString target = QFileInfo(database).dir().filePath(name);
    if (link == QStringLiteral("s"))
        QVERIFY(QFile::link(QDir(database).filePath(QStringLiteral("zovek_ven.db")), target));
    // Qt's QFile::link makes symbolic links on Unix, so the hard link needs the system call, which
    // returns 0 on success.
    if (link == QStringLiteral("h"))
        QCOMPARE(::link(QFile::encodeName(QDir(database).filePath(QStringLiteral("zovek_ven.db"))).constData(),
                        QFile::encodeName(target).constData()),
                 0);
    // Taken after the link is made; the links lie in the parent folder and do not appear in it.
    const QMap<QString, QByteArray> before = folderContents(database);

    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + connection()
                                      + QStringList{QStringLiteral("--out"), target});
    // Removed before the checks, because a failing check leaves the function and the link would
    // stay beside the demo that later cases share. Removing a link leaves the database file itself
    // alone.
    if (!link.isEmpty())
        QFile::remove(target);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errText().contains(QStringLiteral("banco de dados")) && result.errText().count(QLatin1Char('\n')) == 1,
             qPrintable(result.errText()));
    // Names and bytes must both match, so an altered database file and a newly created journal
    // would each be noticed.
    QVERIFY(folderContents(database) == before);
}

// The form lists only the companies the user may use; the command checks
// the same permission (the demo user may use companies 1 to 3).
void R209PdfCommandTest::companyTheUserMayNotUse()
{
    const QString pdf = m_dir.filePath(QStringLiteral("company4.pdf"));
    QStringList arguments = connection();
    // Replaces the value after the option in the copied list; the rest of the logon stays valid,
    // so only the permission can fail.
    arguments[arguments.indexOf(QStringLiteral("--company")) + 1] = QStringLiteral("4");
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + arguments + QStringList{QStringLiteral("--out"), pdf});
    QCOMPARE(result.exitCode, 1);
    // The whole error output is compared, line break included, so no further text may accompany
    // the refusal.
    QCOMPARE(result.errText(), QStringLiteral("r209: O usuário DEMO não tem permissão para a empresa 4.\n"));
    // No other case writes this name in the shared folder, so its absence shows that the refusal
    // came before any output.
    QVERIFY(!QFileInfo::exists(pdf));
}

void R209PdfCommandTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The database path does not exist, yet each row expects a message about its arguments: those
    // must be checked before the database is opened.
    const QStringList base{QStringLiteral("--db"), QStringLiteral("/nonexistent"), QStringLiteral("--user"), QStringLiteral("U"),
                           QStringLiteral("--password"), QStringLiteral("P"), QStringLiteral("--company"), QStringLiteral("1")};
    QTest::newRow("no output file") << base + QStringList{QStringLiteral("--from"), QStringLiteral("01/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024")}
                                    << "--out";
    QTest::newRow("not a date") << base + QStringList{QStringLiteral("--from"), QStringLiteral("32/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                << "32/03/2024";
    // 06/03 to 05/03: both dates are valid by themselves and only their order is wrong.
    QTest::newRow("period backwards") << base + QStringList{QStringLiteral("--from"), QStringLiteral("06/03/2024"), QStringLiteral("--to"), QStringLiteral("05/03/2024"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                      << "Data Final";
    // The period is missing here too, so the unknown option has to be reported ahead of that.
    QTest::newRow("unknown option") << base + QStringList{QStringLiteral("--colour"), QStringLiteral("--out"), QStringLiteral("x.pdf")}
                                    << "--colour";
}

void R209PdfCommandTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // connection() is not used, as it would supply valid values for what these rows leave out or
    // spoil.
    const ToolRun result = runTool(QStringList{QStringLiteral("pdf")} + arguments);
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.errText().contains(message), qPrintable(result.errText()));
    QCOMPARE(result.errText().trimmed().count(QLatin1Char('\n')), 0);
    QVERIFY(result.errText().startsWith(QStringLiteral("r209: ")));
}

// Pages are drawn in the tool's process and QImage can load a PNG without a GUI application, so a
// core application is enough here.
QTEST_GUILESS_MAIN(R209PdfCommandTest)
#include "tst_r209pdfcommand.moc"
