// The embedded database folder through the built r209 program: made whole
// or not at all, private to its owner, never written by a reader, and its
// read failures named for what they are.

#include "ToolProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <grp.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ToolResult = ToolRun;

// Adds a second form of runTool for a run that needs preparing. The functions passed in set a
// file-size limit or change the user and may call _exit, so they belong in the tool's process and
// not in the test's.
ToolRun runTool(const QStringList &arguments, const std::function<void()> &setUp)
{
    return runToolWithSetUp(arguments, setUp);
}

// The shape of an orderly refusal: exit code 1 and a single finished line that starts with the
// program's name. A crash does not pass, nor does the code 99 with which the set-up functions
// below give up.
bool oneLineFailure(const ToolResult &result)
{
    return result.exitCode == 1 && result.errText().startsWith(QStringLiteral("r209: "))
        && result.errText().endsWith(QLatin1Char('\n')) && result.errText().count(QLatin1Char('\n')) == 1;
}

// Hidden and system entries are included so that a leftover dot file or odd entry cannot go
// unnoticed. The order by name lets the result be compared with the sorted keys of a snapshot. A
// folder that does not exist gives an empty list.
QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Names, bytes and modification times of every file of a folder.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const QString &folder)
{
    // Two snapshots are equal only if no file was added, removed, rewritten or touched, since the
    // time counts even where the bytes are the same. A file that cannot be opened is kept with
    // empty bytes.
    QMap<QString, QPair<QByteArray, QDateTime>> files;
    for (const QString &name : listing(folder)) {
        QFile file(QDir(folder).filePath(name));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        files.insert(name, {bytes, QFileInfo(file).fileTime(QFileDevice::FileModificationTime)});
    }
    return files;
}

// Gives -1 when stat fails, which matches no mode a test expects. The mask drops the file type and
// keeps the permission and special bits: 0100600 for a regular file becomes 0600.
int modeOf(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// `db demo` is given no password on its command line; this reads the one found in the settings
// afterwards. It needs XDG_CONFIG_HOME to be that of the run that made the folder, and gives an
// empty string when the key is absent.
QString demoPassword()
{
    const QSettings settings(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("r209/r209.ini")),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("demo/password")).toString();
}

// A report on a single day, today, with the demo user's logon. It fits folders made by `db demo`,
// not those made by `db create` with a user of their own.
QStringList todaysRows(const QString &folder, const QString &password)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    return {QStringLiteral("rows"), QStringLiteral("--db"), folder, QStringLiteral("--user"), QStringLiteral("DEMO"),
            QStringLiteral("--password"), password, QStringLiteral("--company"), QStringLiteral("1"),
            QStringLiteral("--from"), today, QStringLiteral("--to"), today};
}

} // namespace

// Each test makes its own temporary folder, runs the real program on it and then looks at exit
// code, message and what is on disk. The tests share no members, so they can run alone or in any
// order.
class DatabaseFolderTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in `_data` with the slot of the same name without it and runs
    // that once per row. The slots without such a partner run once.
    void failedBuildLeavesNothing_data();
    void failedBuildLeavesNothing();
    void privateToItsOwner_data();
    void privateToItsOwner();
    void demoNumbersRefused_data();
    void demoNumbersRefused();
    void walFolderUntouched();
    void unreadableFolderIsPermissionDenied();
    void damagedSchemaFileNamed_data();
    void damagedSchemaFileNamed();
    void demosMadeAtOnceAreAllUsable();
};

// A disk that fills up part way (a file-size limit here): the target is as
// before (missing, or the empty folder the user made), nothing of ours is
// left beside it, and a retry succeeds.
void DatabaseFolderTest::failedBuildLeavesNothing_data()
{
    QTest::addColumn<QStringList>("command");
    // The largest size in bytes that a single file may reach while the tool runs.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("folderExists");
    // DIR holds the place of the folder, whose path is known only once the test itself has made
    // its temporary folder.
    const QStringList create{QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("DIR"), QStringLiteral("--user"),
                             QStringLiteral("U"), QStringLiteral("--password"), QStringLiteral("senha")};
    const QStringList demo{QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("DIR"), QStringLiteral("--orders"),
                           QStringLiteral("300")};
    // The schema files are a few SQLite pages each; the demo data is far more.
    QTest::newRow("create, new folder") << create << qint64(6000) << false;
    QTest::newRow("create, empty folder") << create << qint64(6000) << true;
    // 65536 bytes, or 16 pages of SQLite's default 4096. The 6000 of the rows above end inside the
    // second such page.
    QTest::newRow("demo, new folder") << demo << qint64(64 * 1024) << false;
    QTest::newRow("demo, empty folder") << demo << qint64(64 * 1024) << true;
}

void DatabaseFolderTest::failedBuildLeavesNothing()
{
    QFETCH(QStringList, command);
    QFETCH(qint64, limit);
    QFETCH(bool, folderExists);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    command.replace(command.indexOf(QStringLiteral("DIR")), folder);

    // The limit is set for this run alone; the retry below runs the same command without it.
    const ToolResult failed = runTool(command, fileSizeLimit(limit));
    QVERIFY2(oneLineFailure(failed), qPrintable(failed.errText()));
    // The parent folder is listed, so a half-made copy or temporary folder next to the target
    // would show as well. A folder that was there before must still be there, and one that was not
    // must not appear.
    QCOMPARE(listing(dir.path()), folderExists ? QStringList{QStringLiteral("banco")} : QStringList());
    if (folderExists)
        QCOMPARE(listing(folder), QStringList());

    const ToolResult retry = runTool(command);
    QVERIFY2(retry.exitCode == 0, qPrintable(retry.errText()));
    QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("banco")});
    // A whole folder holds seven files, whether `create` or `demo` made it. The same number stands
    // in privateToItsOwner and walFolderUntouched, so a change in the set of files has to be
    // carried to all three.
    QCOMPARE(listing(folder).size(), 7);
}

// Anyone who can read the files reads the data: a new folder is its owner's
// only (0700), every file 0600. A folder the user made keeps its mode.
void DatabaseFolderTest::privateToItsOwner_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("create") << QStringList{QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("DIR"),
                                           QStringLiteral("--user"), QStringLiteral("U"), QStringLiteral("--password"),
                                           QStringLiteral("senha")};
    QTest::newRow("demo") << QStringList{QStringLiteral("db"), QStringLiteral("demo"), QStringLiteral("DIR"),
                                         QStringLiteral("--orders"), QStringLiteral("20")};
}

// Runs the command twice, into a folder it has to make and into one that exists with mode 0750,
// and compares the modes of both.
void DatabaseFolderTest::privateToItsOwner()
{
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    const qsizetype at = command.indexOf(QStringLiteral("DIR"));
    // A permissive umask must not widen them.
    const mode_t previous = ::umask(0);
    command[at] = folder;
    // The tool inherits the zero mask, so a file created with 0644 would stay 0644. The 0600
    // checked below can therefore only come from the tool itself.
    const ToolResult made = runTool(command);
    QStringList again = command;
    const QString shared = dir.filePath(QStringLiteral("compartilhada"));
    QVERIFY(QDir().mkpath(shared));
    // The mode is set outright because mkpath under a zero mask leaves the folder open to
    // everyone. 0750 differs from the 0700 of a new folder, so a tool that tightened it would be
    // noticed.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0750) == 0);
    again[at] = shared;
    const ToolResult intoExisting = runTool(again);
    ::umask(previous);
    // Both results are looked at only after the old mask is back, because a failing QVERIFY2
    // returns from the function at once.
    QVERIFY2(made.exitCode == 0, qPrintable(made.errText()));
    QVERIFY2(intoExisting.exitCode == 0, qPrintable(intoExisting.errText()));

    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(shared), 0750);
    // The files must be 0600 in the 0750 folder too: only the folder keeps the user's choice.
    for (const QString &base : {folder, shared}) {
        const QStringList files = listing(base);
        QCOMPARE(files.size(), 7);
        for (const QString &file : files)
            QVERIFY2(modeOf(QDir(base).filePath(file)) == 0600, qPrintable(file));
    }
}

// Order counts and seeds outside their range are refused before anything
// is made, with the range in the one line.
void DatabaseFolderTest::demoNumbersRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("range");
    const QString orders = QStringLiteral("de 1 a 200000");
    // The upper end is 2^63 - 1, the largest signed 64-bit number.
    const QString seeds = QStringLiteral("de 0 a 9223372036854775807");
    // This is 2^31. Cut to a signed 32-bit number it would turn into -2147483648 instead of being
    // seen as too large.
    QTest::newRow("orders beyond 32 bits") << QStringLiteral("--orders") << QStringLiteral("2147483648") << orders;
    QTest::newRow("orders just above the maximum") << QStringLiteral("--orders") << QStringLiteral("200001") << orders;
    QTest::newRow("no orders") << QStringLiteral("--orders") << QStringLiteral("0") << orders;
    QTest::newRow("negative orders") << QStringLiteral("--orders") << QStringLiteral("-5") << orders;
    QTest::newRow("negative seed") << QStringLiteral("--seed") << QStringLiteral("-1") << seeds;
    QTest::newRow("most negative seed") << QStringLiteral("--seed") << QStringLiteral("-9223372036854775808") << seeds;
    // This is 2^64 - 1, which fits 64 bits only without a sign; taken as signed it would be -1.
    QTest::newRow("seed beyond 64 bits") << QStringLiteral("--seed") << QStringLiteral("18446744073709551615") << seeds;
    // Seven is within the range, so it is the way of writing it that is refused here.
    QTest::newRow("seed with a plus sign") << QStringLiteral("--seed") << QStringLiteral("+7") << seeds;
    QTest::newRow("fractional seed") << QStringLiteral("--seed") << QStringLiteral("1.5") << seeds;
}

void DatabaseFolderTest::demoNumbersRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(QString, range);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    const ToolResult result = runTool({QStringLiteral("db"), QStringLiteral("demo"), folder, option, value});
    QVERIFY2(oneLineFailure(result), qPrintable(result.errText()));
    // The value is looked for with its quotes, because a bare "0" would also be found inside the
    // "200000" of the range and the check would prove nothing.
    QVERIFY2(result.errText().contains(option) && result.errText().contains(range)
                 && result.errText().contains(QLatin1Char('"') + value + QLatin1Char('"')),
             qPrintable(result.errText()));
    // A refusal that came after the folder was made would fail here, even with the right message.
    QVERIFY(!QFileInfo::exists(folder));
}

// A schema file switched to WAL journal mode: a reading session must not
// create its -wal and -shm files (or change anything) in the folder.
void DatabaseFolderTest::walFolderUntouched()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    const ToolResult made = runTool({QStringLiteral("db"), QStringLiteral("demo"), folder, QStringLiteral("--orders"),
                                     QStringLiteral("30")});
    QVERIFY2(made.exitCode == 0, qPrintable(made.errText()));
    const QString password = demoPassword();
    QVERIFY(!password.isEmpty());
    // Before: the report of today reads fine.
    ToolResult rows = runTool(todaysRows(folder, password));
    QVERIFY2(rows.exitCode == 0, qPrintable(rows.errText()));

    sqlite3 *handle = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("zovek_ven.db"))).constData(), &handle),
             SQLITE_OK);
    // The journal mode is stored in the database file itself, so the tool still meets it after
    // this connection is closed.
    QCOMPARE(sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    // The close has to succeed before the snapshot: the last connection writes the log back into
    // the database and removes its side files, which would otherwise be counted among the folder's
    // own.
    QCOMPARE(sqlite3_close(handle), SQLITE_OK);
    const auto before = snapshot(folder);
    QCOMPARE(before.size(), 7); // the -wal and -shm files went with the last connection

    rows = runTool(todaysRows(folder, password));
    // The tool must refuse the file instead of reading it, since an ordinary WAL reader needs the
    // shared-memory file beside the database.
    QVERIFY2(oneLineFailure(rows), qPrintable(rows.errText()));
    QVERIFY2(rows.errText().contains(QStringLiteral("zovek_ven.db")) && rows.errText().contains(QStringLiteral("WAL")), qPrintable(rows.errText()));
    // The names are compared first, so that a failure shows which file came or went; the snapshot
    // then covers bytes and times.
    QCOMPARE(listing(folder), before.keys());
    QVERIFY(snapshot(folder) == before);
}

// A folder the user may not enter is reported as such, not as a folder
// without database files.
void DatabaseFolderTest::unreadableFolderIsPermissionDenied()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    const ToolResult made = runTool({QStringLiteral("db"), QStringLiteral("create"), folder, QStringLiteral("--user"),
                                     QStringLiteral("U"), QStringLiteral("--password"), QStringLiteral("senha")});
    QVERIFY2(made.exitCode == 0, qPrintable(made.errText()));
    const QStringList rows{QStringLiteral("rows"), QStringLiteral("--db"), folder, QStringLiteral("--user"), QStringLiteral("U"),
                           QStringLiteral("--password"), QStringLiteral("senha"), QStringLiteral("--company"),
                           QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                           QStringLiteral("--to"), QStringLiteral("01/03/2024")};
    ToolResult result;
    // Permission bits do not stop root, so closing the folder would prove nothing there. The two
    // branches reach the same state by different ways: a folder that the user running the tool
    // cannot enter.
    if (::geteuid() == 0) {
        // Root reads everything: the tool runs as another user, for whom the
        // owner-only folder is closed (the folder above it is open).
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        result = runTool(rows, [] {
            // The user is changed last, because after that the process may no longer change its
            // groups. If a step fails, 99 makes oneLineFailure reject the run, so a tool still
            // running as root is not mistaken for a result.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    } else {
        // The owner is shut out as well with mode 0. It is set back right after the run, so that
        // the temporary folder can be emptied and removed.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0) == 0);
        result = runTool(rows);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    QVERIFY2(oneLineFailure(result), qPrintable(result.errText()));
    // The line must give the real reason and the folder. The check after it rules out the message
    // for a missing file, which is what a reader would report if it took "cannot look" for "not
    // there".
    QVERIFY2(result.errText().contains(QStringLiteral("Permissão negada")) && result.errText().contains(folder), qPrintable(result.errText()));
    QVERIFY2(!result.errText().contains(QStringLiteral("falta o arquivo")), qPrintable(result.errText()));
}

// A schema file that is empty, another program's, or left with a write
// interrupted half way (a hot journal, which a reader may not undo) is named
// for what it is; the folder is left exactly as it was, also when the
// folder is read-only.
void DatabaseFolderTest::damagedSchemaFileNamed_data()
{
    // A keyword that the test turns into a state of the file. "empty" has no branch of its own: it
    // is what is left once the file has been truncated.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("messagePart");
    const QString damaged = QStringLiteral("está danificado ou não é de um banco de dados do ERP");
    const QString interrupted = QStringLiteral("tem uma gravação interrompida por desfazer");
    QTest::newRow("zero-length file") << QStringLiteral("empty") << false << damaged;
    QTest::newRow("another program's database") << QStringLiteral("foreign") << false << damaged;
    QTest::newRow("a file of text") << QStringLiteral("text") << false << damaged;
    QTest::newRow("hot journal") << QStringLiteral("journal") << false << interrupted;
    QTest::newRow("hot journal, read-only folder") << QStringLiteral("journal") << true << interrupted;
}

void DatabaseFolderTest::damagedSchemaFileNamed()
{
    QFETCH(QString, damage);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, messagePart);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    const ToolResult made = runTool({QStringLiteral("db"), QStringLiteral("demo"), folder, QStringLiteral("--orders"),
                                     QStringLiteral("30")});
    QVERIFY2(made.exitCode == 0, qPrintable(made.errText()));
    // Only this one file is damaged and the others stay good, so the message has to single it out
    // by its path.
    const QString file = QDir(folder).filePath(QStringLiteral("zovek_fis.db"));
    const QByteArray encoded = QFile::encodeName(file);
    if (damage == QStringLiteral("journal")) {
        // A writer that stops in the middle of its transaction, its changes
        // spilled into the file, the original pages in the journal.
        const pid_t writer = ::fork();
        // The child leaves through _exit on every path. A normal exit could run the destructors of
        // the test, and closing the database would roll the transaction back; either would spoil
        // the state wanted here.
        if (writer == 0) {
            // With a cache of one page SQLite must write changed pages into the file before any
            // commit: 500 rows of 1000 random bytes are about 500 kB. There is no COMMIT, so the
            // original pages remain in the journal.
            sqlite3 *handle = nullptr;
            if (sqlite3_open_v2(encoded.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
                || sqlite3_exec(handle,
                                "PRAGMA cache_size = 1; BEGIN; CREATE TABLE entulho(x); "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                "INSERT INTO entulho SELECT randomblob(1000) FROM n; "
                                "UPDATE empresa SET razao_social = razao_social || ' interrompida';",
                                nullptr, nullptr, nullptr)
                    != SQLITE_OK)
                ::_exit(1);
            ::_exit(0);
        }
        // The writer must be gone before the tool runs: SQLite treats a journal as left behind
        // only when no live process holds the write lock.
        int status = 0;
        QCOMPARE(::waitpid(writer, &status, 0), writer);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // An empty journal holds nothing to undo and would not count as interrupted, so its size
        // is checked and not just its presence.
        QVERIFY(QFileInfo(file + QStringLiteral("-journal")).size() > 0);
    } else {
        QFile target(file);
        // Truncating comes first for all three kinds: "empty" stops there, "text" writes plain
        // lines, and "foreign" builds a new database in the emptied file.
        QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (damage == QStringLiteral("text"))
            QVERIFY(target.write("empresa;razao_social\n1;Frigorífico\n") > 0);
        target.close();
        // SQLite opens a file of no bytes as an empty database, so this gives a perfectly valid
        // one that merely lacks the tables of the ERP.
        if (damage == QStringLiteral("foreign")) {
            sqlite3 *handle = nullptr;
            QCOMPARE(sqlite3_open_v2(encoded.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(handle, "CREATE TABLE clientes(nome TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_close(handle), SQLITE_OK);
        }
    }
    // Taken after the damage and before any mode is changed, and it includes the journal if there
    // is one.
    const auto before = snapshot(folder);

    ToolResult rows;
    if (readOnlyFolder) {
        // With 0555 the files can be listed and opened, but none can be created or removed, so the
        // journal could not be deleted after an undo.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        if (::geteuid() == 0) {
            // Root writes anywhere: the tool runs as another user, who may
            // read the files but not write in the folder.
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
            // The files were made 0600, closed to the other user, and would fail for lack of
            // permission instead of for the journal. A change of mode leaves the modification time
            // alone, so the snapshot still holds.
            for (const QString &name : listing(folder))
                QVERIFY(::chmod(QFile::encodeName(QDir(folder).filePath(name)).constData(), 0644) == 0);
            // demoPassword() is evaluated in the test's own process, before the change of user, so
            // the other user needs no access to the settings file.
            rows = runTool(todaysRows(folder, demoPassword()), [] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
        } else {
            rows = runTool(todaysRows(folder, demoPassword()));
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    } else {
        rows = runTool(todaysRows(folder, demoPassword()));
    }
    QVERIFY2(oneLineFailure(rows), qPrintable(rows.errText()));
    QVERIFY2(rows.errText().contains(messagePart) && rows.errText().contains(file), qPrintable(rows.errText()));
    // These are SQLite's own words for querying a foreign database and for trying to undo a
    // journal without write access. Seeing them would mean the file was used before it was
    // examined.
    QVERIFY2(!rows.errText().contains(QStringLiteral("no such table")) && !rows.errText().contains(QStringLiteral("readonly")),
             qPrintable(rows.errText()));
    // In the journal rows this also requires the journal to be still there, since a rollback would
    // have removed it.
    QCOMPARE(listing(folder), before.keys());
    QVERIFY(snapshot(folder) == before);
}

// Several `db demo` at once, one settings file: each keeps its logon and the
// role password they share, none loses another's keys.
void DatabaseFolderTest::demosMadeAtOnceAreAllUsable()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A settings folder of their own lets the four runs start without a settings file and compete
    // for the same one, and keeps them out of the file the other tests read.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    const QStringList folders{scratch.filePath(QStringLiteral("a")), scratch.filePath(QStringLiteral("b")),
                              scratch.filePath(QStringLiteral("c")), scratch.filePath(QStringLiteral("d"))};
    // All four are started before the first is waited for; waiting inside the starting loop would
    // run them one after another and test nothing.
    QList<QProcess *> demos;
    for (const QString &folder : folders) {
        // The test object is the parent, so the processes not yet deleted are still freed when a
        // check below returns early.
        auto *demo = new QProcess(this);
        demo->setProcessEnvironment(environment);
        demo->start(toolPath(), {QStringLiteral("db"), QStringLiteral("demo"), folder, QStringLiteral("--orders"), QStringLiteral("5")});
        demos.append(demo);
    }
    for (QProcess *demo : std::as_const(demos)) {
        QVERIFY(demo->waitForFinished(300000));
        // The exit code means something only after a normal exit, so both are checked; on failure
        // the tool's own message is shown.
        QVERIFY2(demo->exitStatus() == QProcess::NormalExit && demo->exitCode() == 0, demo->readAllStandardError().constData());
        delete demo;
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Read back only after every writer has finished. Each folder must find its own saved logon,
    // so a run that overwrote the settings with an older copy would make another folder fail here.
    for (const QString &folder : folders) {
        // The leading :: takes the global runTool, which accepts a time limit in milliseconds and
        // an environment, and not the two-argument form above. The environment must be the one the
        // demos ran with, or their logons would not be found.
        const ToolRun run = ::runTool({QStringLiteral("rows"), QStringLiteral("--db"), folder, QStringLiteral("--saved-logon"),
                                       QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"), today,
                                       QStringLiteral("--to"), today}, 300000, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(folder + QStringLiteral(": ") + run.errText()));
    }
}

QTEST_GUILESS_MAIN(DatabaseFolderTest)
#include "tst_databasefolder.moc"
