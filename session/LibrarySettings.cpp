#include "session/LibrarySettings.h"

#include "session/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

void LibrarySettings::setValues(const QList<QPair<QString, QString>> &values)
{
    const QString path = filePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta de configuração %1.").arg(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração %1.").arg(path));
    }
    restrictToOwner(path);
}

QString LibrarySettings::ensureRolePassword()
{
    QString password = value(RolePasswordKey);
    if (password.isEmpty()) {
        password = randomText(29, UpperAndDigits);
        setValue(RolePasswordKey, password);
    }
    if (value(OfflinePasswordKey).isEmpty())
        setValue(OfflinePasswordKey, randomText(16, LowerAndDigits));
    return password;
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
