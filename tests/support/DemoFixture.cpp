/*
 * Makes the demo database at the first request for a backend and returns the same DemoFixture from
 * then on. The embedded copy is made first in either case, because the server's database is filled
 * from its folder; both therefore hold the same data and user. Function-local statics keep the
 * folder and the results until the process ends.
 */
#include "DemoFixture.h"

#include "erpdb/DemoDatabase.h"
#include "erpdb/PostgresInstaller.h"
#include "session/LibrarySettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>

namespace {

QTemporaryDir &scratch()
{
    // Removed with its contents at exit, so no path into it outlives the process.
    static QTemporaryDir dir;
    return dir;
}

QString embeddedDemo(QString *user)
{
    static QString folder;
    static QString demoUser;
    if (folder.isEmpty()) {
        r209::DemoDatabase::Options options;
        options.orders = DemoFixture::Orders;
        options.today = DemoFixture::Today;
        options.password = DemoFixture::Password;
        options.rolePassword = r209::LibrarySettings::ensureRolePassword();
        const QString target = scratch().filePath(QStringLiteral("demo"));
        demoUser = r209::DemoDatabase::create(target, options).user;
        // Set last: when create() throws, the folder stays empty and the next call tries again.
        folder = target;
    }
    *user = demoUser;
    return folder;
}

} // namespace

const DemoFixture &DemoFixture::get(FixtureDatabase::Backend backend)
{
    static std::map<FixtureDatabase::Backend, DemoFixture> made;
    const auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    DemoFixture demo;
    const QString folder = embeddedDemo(&demo.user);
    if (backend == FixtureDatabase::Backend::Embedded) {
        demo.location = folder;
    } else {
        // The process id keeps test programs running side by side from dropping each other's
        // database.
        const QString database = QStringLiteral("r209_demo_%1").arg(QCoreApplication::applicationPid());
        FixtureDatabase::withServerLock([&] {
            FixtureDatabase::execOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
            FixtureDatabase::execOnServer(QStringLiteral("CREATE DATABASE %1").arg(database));
            r209::PostgresInstaller::createWithData(FixtureDatabase::serverUriFor(database, true), demo.user, Password,
                                                    folder, &r209::LibrarySettings::setRoleSecret);
        });
        demo.location = FixtureDatabase::serverUriFor(database, false);
    }
    return made.emplace(backend, demo).first->second;
}
