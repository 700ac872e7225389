#include "tools/DemoLogons.h"

#include "erpdb/PostgresConnectionText.h"
#include "session/LibrarySettings.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QList>
#include <QPair>

namespace r209 {

namespace {

const QString LogonsGroup = QStringLiteral("demo-logons");

struct Place
{
    QString database; // the database, the same text for every way of naming it
    QString server;   // host and port of a server database; empty for a folder
};

Place placeOf(const QString &database)
{
    if (PostgresConnectionText::namesServer(database)) {
        // The same server and database however the text names them (a URI
        // or keywords, with or without credentials): "host H, porta P,
        // banco D" with libpq's defaults filled in.
        const QString described = PostgresConnectionText::parse(database).describe();
        return {described, described.section(QStringLiteral(", banco "), 0, 0)};
    }
    const QFileInfo folder(database);
    const QString canonical = folder.canonicalFilePath();
    return {canonical.isEmpty() ? folder.absoluteFilePath() : canonical, QString()};
}

// The settings group of one database: a digest, as paths and URIs hold the
// characters (/, ?, &) that the settings file gives meanings of its own.
QString groupOf(const Place &place)
{
    const QByteArray digest = QCryptographicHash::hash(place.database.toUtf8(), QCryptographicHash::Sha256);
    return LogonsGroup + QLatin1Char('/') + QString::fromLatin1(digest.toHex().left(32));
}

QString key(const QString &group, const char *name)
{
    return group + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

void DemoLogons::save(const QString &database, const QString &user, const QString &password)
{
    // The other databases' logons are read and the new one written with no
    // other process's change in between.
    LibrarySettings::locked([&] { saveLocked(database, user, password); });
}

void DemoLogons::saveLocked(const QString &database, const QString &user, const QString &password)
{
    const Place place = placeOf(database);
    const QString group = groupOf(place);
    QList<QPair<QString, QString>> values{
        {key(group, "database"), place.database},
        {key(group, "server"), place.server},
        {key(group, "user"), user},
        {key(group, "password"), password},
        {LibrarySettings::DemoUserKey, user},
        {LibrarySettings::DemoPasswordKey, password},
        {LibrarySettings::DemoDatabaseKey,
         PostgresConnectionText::namesServer(database) ? PostgresConnectionText::parse(database).withoutCredentials()
                                                       : QFileInfo(database).absoluteFilePath()},
    };
    if (!place.server.isEmpty()) {
        for (const QString &name : LibrarySettings::childGroups(LogonsGroup)) {
            const QString other = LogonsGroup + QLatin1Char('/') + name;
            if (other != group && LibrarySettings::value(key(other, "server")) == place.server
                && LibrarySettings::value(key(other, "user")).compare(user, Qt::CaseInsensitive) == 0)
                values.append({key(other, "password"), password});
        }
    }
    LibrarySettings::setValues(values);
}

DemoLogons::Logon DemoLogons::find(const QString &database)
{
    if (!database.trimmed().isEmpty()) {
        const QString group = groupOf(placeOf(database));
        Logon kept{LibrarySettings::value(key(group, "user")), LibrarySettings::value(key(group, "password"))};
        if (!kept.user.isEmpty() && !kept.password.isEmpty())
            return kept;
    }
    return {LibrarySettings::required(LibrarySettings::DemoUserKey), LibrarySettings::required(LibrarySettings::DemoPasswordKey)};
}

} // namespace r209
