#include "reportengine/files/PageFolder.h"

#include "reportengine/files/FileErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r209::engine {

namespace {

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

PageFolder::PageFolder(const QString &folder)
    : m_given(folder)
    , m_folder(QFileInfo(folder).absoluteFilePath())
{
    // A symbolic link to a folder: the folder it names is the one replaced.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        m_folder = canonical;
}

PageFolder::~PageFolder()
{
    if (!m_staging.isEmpty())
        QDir(m_staging).removeRecursively();
}

bool PageFolder::isPageFileName(const QString &name)
{
    static const QRegularExpression pageFile(QStringLiteral("^page-\\d{4,}\\.png$"));
    return pageFile.match(name).hasMatch();
}

bool PageFolder::prepare(QString *error)
{
    const QFileInfo info(m_folder);
    if (info.exists() && !info.isDir()) {
        setError(error, QStringLiteral("%1 não é uma pasta.").arg(m_given));
        return false;
    }
    // Files are carried over by a second name; folders would have to move,
    // and a folder of pages has none.
    if (info.exists()
        && !QDir(m_folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks).isEmpty()) {
        setError(error, QStringLiteral("A pasta %1 contém outras pastas; as páginas precisam de uma pasta só delas.").arg(m_given));
        return false;
    }
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent)) {
        setError(error, QStringLiteral("Não foi possível criar a pasta %1.").arg(parent));
        return false;
    }
    // mkdir with the usual mode (the umask decides), as the folder itself
    // would have been made; a taken name is tried again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = QDir(parent).filePath(
            QStringLiteral(".%1.%2").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        errno = 0;
        if (::mkdir(encoded(candidate).constData(), 0777) == 0) {
            m_staging = candidate;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    setError(error, QStringLiteral("Não foi possível criar uma pasta em %1: %2").arg(parent, FileErrorText::reason(errno)));
    return false;
}

bool PageFolder::carryOver(const QString &from, QString *error)
{
    const QDir old(from);
    const QStringList names = old.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (isPageFileName(name))
            continue;
        const QByteArray source = encoded(old.filePath(name));
        const QByteArray target = encoded(QDir(m_staging).filePath(name));
        // A second name for the file (a symbolic link stays a link): the
        // old folder keeps it until the exchange, nothing is ever moved.
        errno = 0;
        if (::link(source.constData(), target.constData()) == 0)
            continue;
        setError(error, QStringLiteral("Não foi possível levar %1 para as novas páginas: %2")
                            .arg(old.filePath(name), FileErrorText::reason(errno)));
        return false;
    }
    return true;
}

bool PageFolder::replace(QString *error)
{
    const QByteArray folder = encoded(m_folder);
    const QByteArray staging = encoded(m_staging);
    struct stat old{};
    if (::stat(folder.constData(), &old) != 0) {
        errno = 0;
        if (::rename(staging.constData(), folder.constData()) == 0) {
            m_staging.clear();
            return true;
        }
        // Another run made the folder meanwhile: exchanged as any other.
        if ((errno != EEXIST && errno != ENOTEMPTY) || ::stat(folder.constData(), &old) != 0) {
            setError(error, QStringLiteral("Não foi possível criar a pasta %1: %2").arg(m_given, FileErrorText::reason(errno)));
            return false;
        }
    }
    if (!carryOver(m_folder, error))
        return false;
    ::chmod(staging.constData(), old.st_mode & 07777);
    errno = 0;
    if (::renameat2(AT_FDCWD, staging.constData(), AT_FDCWD, folder.constData(), RENAME_EXCHANGE) != 0) {
        setError(error, QStringLiteral("Não foi possível substituir a pasta %1: %2").arg(m_given, FileErrorText::reason(errno)));
        return false;
    }
    // The staging name now holds the old pages: removed with the object.
    return true;
}

} // namespace r209::engine
