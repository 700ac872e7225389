#include "session/LibrarySettings.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace r209 {

namespace {

const QString UpperAndDigits = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
const QString LowerAndDigits = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");

void restrictToOwner(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// How deep this process is inside locked(): the lock file is taken once.
int lockDepth = 0;

// A private folder for the settings file and its lock.
QString ensureFolder()
{
    const QString folder = QFileInfo(LibrarySettings::filePath()).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta de configuração %1.").arg(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

} // namespace

QString LibrarySettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/r209/r209.ini");
}

QString LibrarySettings::value(const QString &key)
{
    if (!QFileInfo::exists(filePath()))
        return {};
    QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(key).toString();
}

QString LibrarySettings::required(const QString &key)
{
    const QString v = value(key);
    if (v.isEmpty())
        throw Error(QStringLiteral("Configuração \"%1\" não encontrada no arquivo %2.").arg(key, filePath()));
    return v;
}

void LibrarySettings::setValue(const QString &key, const QString &value)
{
    setValues({{key, value}});
}

QStringList LibrarySettings::childGroups(const QString &group)
{
    if (!QFileInfo::exists(filePath()))
        return {};
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.childGroups();
}

void LibrarySettings::locked(const std::function<void()> &work)
{
    if (lockDepth > 0) {
        work();
        return;
    }
    ensureFolder();
    // Not QSettings' own "<file>.lock", which it takes while it writes.
    // A demo on a server holds the lock while it installs (minutes for the
    // largest): a lock is taken over when its process is gone, or after 15
    // minutes (another machine's, on a shared home folder).
    QLockFile lock(filePath() + QStringLiteral(".trava"));
    lock.setStaleLockTime(15 * 60 * 1000);
    if (!lock.tryLock(15 * 60 * 1000))
        throw Error(QStringLiteral("O arquivo de configuração %1 está bloqueado por outro processo.").arg(filePath()));
    ++lockDepth;
    try {
        work();
    } catch (...) {
        --lockDepth;
        throw;
    }
    --lockDepth;
}

void LibrarySettings::setValues(const QList<QPair<QString, QString>> &values)
{
    locked([&] {
        const QString path = filePath();
        if (!QFileInfo::exists(path)) {
            // Create the file empty and private before any secret is written to it.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw Error(QStringLiteral("Não foi possível criar o arquivo de configuração %1.").arg(path));
            file.close();
            restrictToOwner(path);
        }
        {
            QSettings settings(path, QSettings::IniFormat);
            for (const auto &[key, value] : values)
                settings.setValue(key, value);
            // QSettings reads the file as it is now and writes it whole through
            // a temporary file (its atomic sync, on by default).
            settings.sync();
            if (settings.status() != QSettings::NoError)
                throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(path));
        }
        restrictToOwner(path);
    });
}

QString LibrarySettings::ensureRolePassword()
{
    QString password;
    // Two processes making databases at once must not each write a password
    // of their own: the second would make the first one's database unusable.
    locked([&] {
        password = value(RolePasswordKey);
        QList<QPair<QString, QString>> made;
        if (password.isEmpty()) {
            password = randomText(29, UpperAndDigits);
            made.append({RolePasswordKey, password});
        }
        if (value(OfflinePasswordKey).isEmpty())
            made.append({OfflinePasswordKey, randomText(16, LowerAndDigits)});
        if (!made.isEmpty())
            setValues(made);
    });
    return password;
}

QString LibrarySettings::roleSecretKey(const QString &installId)
{
    return QStringLiteral("role-secrets/") + installId;
}

QString LibrarySettings::roleSecret(const QString &installId)
{
    static const QRegularExpression idForm(QStringLiteral("^[0-9a-f]{16}$"));
    if (!idForm.match(installId).hasMatch())
        throw Error(QStringLiteral("O banco de dados não tem uma identificação de instalação válida; atualize-o com r209 db upgrade."));
    return required(roleSecretKey(installId));
}

void LibrarySettings::setRoleSecret(const QString &installId, const QString &secret)
{
    setValue(roleSecretKey(installId), secret);
}

QString LibrarySettings::randomText(int length, const QString &alphabet)
{
    QString text;
    text.reserve(length);
    auto *generator = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(int(generator->bounded(quint32(alphabet.size())))));
    return text;
}

} // namespace r209
