#include "erpdb/OutputGuard.h"

#include "erpdb/EmbeddedSchema.h"
#include "base/Error.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace r209 {

namespace {

// The same file as `other` (device and inode), both existing.
bool sameFile(const QString &path, const QString &other)
{
    struct stat a{};
    struct stat b{};
    return ::stat(QFile::encodeName(path).constData(), &a) == 0 && ::stat(QFile::encodeName(other).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `path` with every existing part resolved, also when the file or the last
// folders do not exist yet (or a link points at a file not made yet).
QString resolvedPath(const QString &path, int linksFollowed = 0)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    // A link to a file not made yet: the file would be made where it points.
    if (info.isSymLink() && !info.exists() && linksFollowed < 32)
        return resolvedPath(info.symLinkTarget(), linksFollowed + 1);
    QStringList missing;
    while (!info.exists() && !info.isSymLink() && !info.isRoot()) {
        missing.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty())
        resolved = info.absoluteFilePath();
    for (const QString &part : std::as_const(missing))
        resolved = QDir(resolved).filePath(part);
    return QDir::cleanPath(resolved);
}

// `path` is `folder` or lies under it (both resolved).
bool within(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

[[noreturn]] void refuseDatabaseFile(const QString &path)
{
    throw Error(QStringLiteral("O arquivo de saída %1 é um arquivo do banco de dados que está sendo lido; escolha outro nome.").arg(path));
}

} // namespace

OutputGuard::OutputGuard(const QStringList &databaseFolders)
{
    for (const QString &folder : databaseFolders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !m_folders.contains(canonical))
            m_folders.append(canonical);
    }
}

void OutputGuard::checkFile(const QString &path, const QString &shownAs) const
{
    const QString shown = shownAs.isEmpty() ? path : shownAs;
    const QString target = resolvedPath(path);
    static const QStringList companions{QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    for (const QString &folder : m_folders) {
        // Anything written into the folder could one day be taken for a
        // schema file or one of SQLite's; the folder is the database's own.
        if (within(target, folder))
            refuseDatabaseFile(shown);
        for (const QString &schema : EmbeddedSchema::schemaNames()) {
            const QString file = EmbeddedSchema::fileOf(folder, schema);
            for (const QString &suffix : companions) {
                if (sameFile(path, file + suffix))
                    refuseDatabaseFile(shown);
            }
        }
    }
}

void OutputGuard::checkFolder(const QString &folder) const
{
    const QString target = resolvedPath(folder);
    for (const QString &database : m_folders) {
        if (within(target, database) || within(database, target))
            throw Error(
                QStringLiteral("A pasta %1 é ou contém a pasta do banco de dados que está sendo lido; escolha outra pasta.").arg(folder));
    }
}

} // namespace r209
