/*
 * Saves reports from the preview as PDF, workbook and CSV and checks both the files written and
 * what remains when a save is refused, fails or is cancelled. Most tests set the target name on
 * the fixture's window and press its save command; those about cancelling and guarded folders also
 * call the viewer's saveAs() directly. The outcomes differ: a cancelled saveAs() returns false,
 * while a refused one raises an error whose message the test reads. Results are read back from
 * disk, and the folder listing shows whether temporary files were left behind.
 */
#include "PreviewFixture.h"
#include "ErrorMessage.h"
#include "XlsxReader.h"
#include "PdfText.h"

#include "erpdb/EmbeddedDatabase.h"
#include "rowtables/CsvWriter.h"
#include "FixtureDatabase.h"
#include "LoginSession.h"
#include "viewer/ReportSaver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace r209;
using namespace r209::test;

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one, so comparing
// with known content also fails when the file is missing.
QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// True only if all bytes were accepted. The file is closed when the function returns, so the save
// under test finds it complete.
bool writeFile(const QString &file, const QByteArray &data)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

// If pdfinfo cannot be started, the result is an empty string and the checks on it fail. The wait
// is needed because the output is read only after the process has ended.
QString pdfInfo(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Files in `folder` other than `keep`: a save leaves no temporary files.
QStringList strays(const QString &folder, const QStringList &keep)
{
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    // With a.pdf and .a.tmp in the folder and a.pdf to keep, the result is .a.tmp alone.
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : keep)
        found.removeAll(name);
    return found;
}

} // namespace

// Saving from the preview: PDF of the pages, Excel and CSV of the rows, the
// replace question, whole-or-nothing files.
class PreviewSaveTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name, once, before the first test.
    void initTestCase();
    void commandsAndDefaults();
    void savesPdfWithTheReportsTitle();
    void savesRowsAsWorkbookAndCsv();
    void replaceOnlyWhenTheUserAgrees();
    void failureLeavesTheOldFile();
    void cancelLeavesNothing();
    void databaseOfTheSessionRefused_data();
    void databaseOfTheSessionRefused();
    void onlyTheSessionsDatabaseIsGuarded();
};

void PreviewSaveTest::initTestCase()
{
    // Moves the user's settings and data locations to separate test ones. It has to happen before
    // any preview window is made, so that a run does not touch the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
}

void PreviewSaveTest::commandsAndDefaults()
{
    TCF_Preview7 preview;
    QCOMPARE(preview.B_Salvar->text(), QStringLiteral("Sal&var"));
    QVERIFY(preview.B_Salvar->toolTip().contains(QStringLiteral("Excel")));
    QVERIFY(!preview.B_Salvar->icon().isNull());
    QCOMPARE(preview.Salvar1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(ReportSaver::nameFilters(),
             (QStringList{QStringLiteral("PDF (*.pdf)"), QStringLiteral("Excel (*.xlsx)"), QStringLiteral("CSV (*.csv)")}));

    PreviewDocument document;
    document.fileBaseName = QStringLiteral("R209 01-12-2026 a 15-12-2026");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The document's base name wins over the title passed as second argument, and PDF is the
    // format when none is given. The expected folder is asked from the system, so the check holds
    // on any machine.
    QCOMPARE(ReportSaver::defaultFileName(document, QStringLiteral("ignored")),
             QDir(documents).filePath(QStringLiteral("R209 01-12-2026 a 15-12-2026.pdf")));
    // The format changes only the ending; folder and base name stay the same.
    QCOMPARE(ReportSaver::defaultFileName(document, {}, ReportSaver::Format::Xlsx),
             QDir(documents).filePath(QStringLiteral("R209 01-12-2026 a 15-12-2026.xlsx")));
    // Without a base name, the report's title, made fit for a file name.
    QCOMPARE(QFileInfo(ReportSaver::defaultFileName({}, QStringLiteral("A/B: C"))).fileName(), QStringLiteral("A-B- C.pdf"));
}

void PreviewSaveTest::savesPdfWithTheReportsTitle()
{
    OpenPreview p;
    QVERIFY(p.open());
    QTemporaryDir dir;
    p.preview.saveAs = dir.filePath(QStringLiteral("relatorio.pdf"));
    // Ctrl+S from anywhere in the window.
    QTest::keyClick(p.preview.NumEdit1, Qt::Key_S, Qt::ControlModifier);
    // The key click returns only after the save is done, so the file can be checked at once.
    QVERIFY(QFile::exists(p.preview.saveAs));
    QVERIFY(p.preview.L_Status->text().contains(QStringLiteral("salvo")));

    const QString text = PdfText::extract(p.preview.saveAs);
    // The file must hold the whole report, page for page, not just the page on view.
    QCOMPARE(PdfText::pages(text).size(), p.preview.ppViewer1->pageCount());
    QVERIFY(text.contains(QStringLiteral("Rastreabilidade Expedição")));
    QVERIFY(text.contains(QStringLiteral("Frigorífico Cliente 3 Ltda.")));
    const QString info = pdfInfo(p.preview.saveAs);
    // The blanks are the padding pdfinfo puts after its label, so this check depends on their
    // exact number.
    QVERIFY2(info.contains(QStringLiteral("Title:           R209 - Rastreabilidade Expedição")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("CreationDate:")), qPrintable(info));
    QCOMPARE(strays(dir.path(), {QStringLiteral("relatorio.pdf")}), QStringList());
}

void PreviewSaveTest::savesRowsAsWorkbookAndCsv()
{
    OpenPreview p(120);
    PreviewDocument document;
    // Each column is the field in the rows, the heading and the number format. The table takes
    // three of the fields, so sheet columns 0, 1 and 2 come from data columns 0, 3 and 5.
    document.table.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("Pedido"), QStringLiteral("0")},
                              {QStringLiteral("DATA_ABATE"), QStringLiteral("Abate"), QStringLiteral("dd/mm/yyyy")},
                              {QStringLiteral("PESO_LIQUIDO"), QStringLiteral("Peso Líquido"), QStringLiteral("#,##0.000")}};
    p.preview.setDocument(document);
    QVERIFY(p.open());
    QTemporaryDir dir;

    p.preview.saveAs = dir.filePath(QStringLiteral("linhas.xlsx"));
    p.preview.B_Salvar->click();
    QString error;
    const QJsonObject book = readXlsx(p.preview.saveAs, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray rows = book[QStringLiteral("sheets")][0][QStringLiteral("rows")].toArray();
    // One heading row comes before the 120 data rows.
    QCOMPARE(rows.size(), 1 + 120);
    // A cell is read as an array, with its value at index 2 and its number format at index 3.
    QCOMPARE(rows[0].toArray()[2].toArray()[2].toString(), QStringLiteral("Peso Líquido"));
    // Takes the first, a middle and the last data row. The headings are sheet row 0, so sheet row
    // 57 is compared with data row 56.
    for (int row : {1, 57, 120}) {
        const QJsonArray cells = rows[row].toArray();
        QCOMPARE(cells[0].toArray()[2].toDouble(), p.data.value(row - 1, 0).toDouble());
        // A workbook stores a date as the days since 30 December 1899, so 1 January 2026 is 46023.
        // The format in the cell is what makes it show as a date.
        QCOMPARE(cells[1].toArray()[2].toDouble(), double(QDate(1899, 12, 30).daysTo(p.data.value(row - 1, 3).toDate())));
        QCOMPARE(cells[1].toArray()[3].toString(), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(cells[2].toArray()[2].toDouble(), p.data.value(row - 1, 5).toDouble());
    }

    p.preview.saveAs = dir.filePath(QStringLiteral("linhas.csv"));
    p.preview.B_Salvar->click();
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    // The expected bytes come from the same CSV writer, so this checks that the save hands over
    // the right rows and fields and adds nothing; it does not check the CSV syntax itself.
    QVERIFY(exports::CsvWriter::write(expected, p.data, document.table.fields()));
    QCOMPARE(contents(p.preview.saveAs), expected.data());
}

void PreviewSaveTest::replaceOnlyWhenTheUserAgrees()
{
    OpenPreview p(100);
    QVERIFY(p.open());
    QTemporaryDir dir;
    p.preview.saveAs = dir.filePath(QStringLiteral("existente.csv"));
    // Puts known content in place, so that a refused replace can be told from a rewritten file.
    QVERIFY(writeFile(p.preview.saveAs, "antigo"));

    p.preview.replace = false;
    p.preview.B_Salvar->click();
    // The counter runs through the whole test: 1 after the refusal, 2 after the agreement, and
    // still 2 after the new file.
    QCOMPARE(p.preview.replaceAsked, 1);
    QCOMPARE(contents(p.preview.saveAs), QByteArray("antigo"));

    p.preview.replace = true;
    p.preview.B_Salvar->click();
    QCOMPARE(p.preview.replaceAsked, 2);
    // This test sets no table of its own, and the file then starts with the field names as
    // headings.
    QVERIFY(contents(p.preview.saveAs).startsWith("PEDIDO,CLIENTE,"));

    // A new file is written without a question.
    p.preview.saveAs = dir.filePath(QStringLiteral("novo.csv"));
    p.preview.B_Salvar->click();
    QCOMPARE(p.preview.replaceAsked, 2);
    QVERIFY(QFile::exists(p.preview.saveAs));
}

void PreviewSaveTest::failureLeavesTheOldFile()
{
    OpenPreview p(100);
    // A table naming a column the rows lack fails half way through the file.
    PreviewDocument document;
    // The first column exists and the second does not, so the error concerns a table that is
    // partly valid.
    document.table.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("Pedido"), QString()},
                              {QStringLiteral("NAO_EXISTE"), QStringLiteral("?"), QString()}};
    p.preview.setDocument(document);
    QVERIFY(p.open());
    QTemporaryDir dir;
    p.preview.replace = true;
    // Must exist before the clicks: an error box is modal, and click() does not return while it is
    // open.
    ModalCatcher boxes;
    for (const QString &name : {QStringLiteral("antigo.xlsx"), QStringLiteral("antigo.csv")}) {
        p.preview.saveAs = dir.filePath(name);
        QVERIFY(writeFile(p.preview.saveAs, "antigo"));
        p.preview.B_Salvar->click();
        // The user agreed to the replacement, yet the old bytes must survive, so the target may be
        // replaced only once the new content is complete.
        QCOMPARE(contents(p.preview.saveAs), QByteArray("antigo"));
    }
    // One box for each of the two formats. The list keeps growing, which is why the folder case
    // below expects 3 and reads the last text.
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts().constFirst().contains(QStringLiteral("NAO_EXISTE")), qPrintable(boxes.texts().constFirst()));
    QCOMPARE(strays(dir.path(), {QStringLiteral("antigo.xlsx"), QStringLiteral("antigo.csv")}), QStringList());

    // A folder that does not exist: a clear message, nothing written.
    p.preview.saveAs = dir.filePath(QStringLiteral("nao/existe/r.pdf"));
    p.preview.B_Salvar->click();
    QCOMPARE(boxes.texts().size(), 3);
    QVERIFY2(boxes.texts().constLast().contains(QStringLiteral("nao/existe/r.pdf")), qPrintable(boxes.texts().constLast()));
}

void PreviewSaveTest::cancelLeavesNothing()
{
    OpenPreview p(3000);
    QVERIFY(p.open(false));
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("c.pdf"), QStringLiteral("c.xlsx"), QStringLiteral("c.csv")}) {
        const QString file = dir.filePath(name);
        int calls = 0;
        // Returning false asks the save to stop. The first call gives 1 < 2 and goes on, the
        // second gives 2 < 2 and stops, so the cancel falls after the work has begun. The counter
        // starts again for each format.
        const bool written = p.preview.ppViewer1->saveAs(file, {}, [&calls](qint64, qint64) {
            return ++calls < 2;
        });
        // Cancelling is not an error: saveAs() returns false and the test expects no exception.
        QVERIFY(!written);
        QVERIFY(!QFile::exists(file));
    }
    QCOMPARE(strays(dir.path(), {}), QStringList());

    // The same from the window: the progress dialog's Cancel button.
    const QString file = dir.filePath(QStringLiteral("janela.pdf"));
    p.preview.saveAs = file;
    QTimer cancel;
    bool cancelled = false;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // The click below blocks until the save ends, so the cancel has to come from a timer that
        // fires while the save lets events through. It fires again and again, and does nothing
        // until the progress dialog exists.
        if (auto *progress = p.preview.findChild<QProgressDialog *>(QStringLiteral("SaveProgress"))) {
            progress->cancel();
            cancelled = true;
        }
    });
    cancel.start(0);
    p.preview.B_Salvar->click();
    // Without this check, a dialog that was not found could be mistaken for a failed cancel.
    QVERIFY(cancelled);
    QVERIFY(!QFile::exists(file));
    QVERIFY(p.preview.L_Status->text().contains(QStringLiteral("cancelada")));
    QCOMPARE(strays(dir.path(), {}), QStringList());
}

// The embedded database a session of this process has open is never a
// place to save to, whatever the format and however it is named.
void PreviewSaveTest::databaseOfTheSessionRefused_data()
{
    QTest::addColumn<QString>("name"); // in the database folder, or a link beside it
    QTest::addColumn<bool>("link");    // a symbolic link to zovek.db, made beside the folder
    QTest::newRow("PDF over a schema file") << "zovek_ven.db" << false;
    // No such file exists in the folder, so the refusal has to cover new files there, not only the
    // database's own.
    QTest::newRow("workbook into the folder") << "linhas.xlsx" << false;
    // Both the path and the ending look harmless here; only following the link leads to the
    // database file.
    QTest::newRow("CSV through a symbolic link") << "../ligacao.csv" << true;
}

void PreviewSaveTest::databaseOfTheSessionRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, link);
    FixtureDatabase database(FixtureDatabase::Backend::Embedded);
    PreviewDocument document;
    // Naming the folder in the document is what puts it under guard.
    document.databaseFolders = {database.folder()};
    const QString file = QDir(database.folder()).filePath(name);
    if (link)
        QVERIFY(QFile::link(QDir(database.folder()).filePath(QStringLiteral("zovek.db")), file));
    // Content and file list are recorded before the attempt, to be compared afterwards.
    const QByteArray schemaFile = contents(QDir(database.folder()).filePath(QStringLiteral("zovek.db")));
    const QStringList files = QDir(database.folder()).entryList(QDir::Files | QDir::Hidden);
    OpenPreview p(50);
    QVERIFY(p.open());
    const QString error = errorOf([&] { p.preview.ppViewer1->saveAs(file, document); });
    // Removed before the checks, because a failed check leaves the function at once and the link
    // lies outside the database folder. Removing it leaves its target alone.
    if (link)
        QFile::remove(file);
    QVERIFY2(error.contains(QStringLiteral("banco de dados")), qPrintable(error));
    // The same names as before: neither the target nor a temporary file was made in the folder.
    QCOMPARE(QDir(database.folder()).entryList(QDir::Files | QDir::Hidden), files);
    QCOMPARE(contents(QDir(database.folder()).filePath(QStringLiteral("zovek.db"))), schemaFile);
}

// The guard is the session's database, which the document names, not every
// SQLite database the process has open: a host's own database folder is the
// host's to write into.
void PreviewSaveTest::onlyTheSessionsDatabaseIsGuarded()
{
    FixtureDatabase hosts(FixtureDatabase::Backend::Embedded);
    // Lives to the end of the test, so the first database is open while the file is saved into its
    // folder.
    const LoginSession open(hosts, FixtureDatabase::User, FixtureDatabase::Password);
    FixtureDatabase sessions(FixtureDatabase::Backend::Embedded);
    PreviewDocument document;
    // Only the second folder is named, so the first, although open in this process, accepts the
    // CSV file.
    document.databaseFolders = {sessions.folder()};
    OpenPreview p(50);
    QVERIFY(p.open());
    const QString file = QDir(hosts.folder()).filePath(QStringLiteral("linhas.csv"));
    QVERIFY(p.preview.ppViewer1->saveAs(file, document));
    QVERIFY(QFileInfo(file).size() > 0);
}

// Runs initTestCase() first and then the tests in the order in which the class declares them.
QTEST_MAIN(PreviewSaveTest)
#include "tst_previewsave.moc"
