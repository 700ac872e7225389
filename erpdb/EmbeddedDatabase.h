#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace r209 {

// Opens and creates the embedded (SQLite) ERP database folder.
class EmbeddedDatabase
{
public:
    // A logged-on session: the folder's seven files attached read-only under
    // their schema names, the user checked against zovek.db, the server
    // routines registered. Nothing is created or changed in the folder: a
    // file in WAL journal mode is refused. Throws r209::Error.
    static QSqlDatabase openSession(const QString &connectionName, const QString &folder,
                                    const QString &user, const QString &password);

    // A writable connection with every schema attached and no logon, for the
    // tools that build databases (create, demo data, test fixtures).
    static QSqlDatabase openAdmin(const QString &connectionName, const QString &folder);

    // Makes a new database folder with one user and the hash of the role's
    // password (the caller keeps that password in the client's settings).
    // Refuses a folder that already holds any schema file. The database is
    // built in a temporary folder beside `folder`, filled by `fill` (given
    // that folder) and moved into place only when complete: a failure leaves
    // nothing. A new folder gets mode 0700, the files 0600; an existing
    // (empty) folder keeps its mode.
    static void create(const QString &folder, const QString &user, const QString &password,
                       const QString &rolePassword, int hashIterations = -1,
                       const std::function<void(const QString &folder)> &fill = {});

    // Adds or replaces a user of an existing database.
    static void setUser(QSqlDatabase &admin, const QString &user, const QString &password,
                        int hashIterations = -1);

    // Checks, reading only, that `folder` holds an embedded database of the
    // form this version makes; throws r209::Error saying what it is not.
    static void recognize(const QString &folder);

    // Closes and removes a connection made by openSession or openAdmin.
    static void close(const QString &connectionName);
};

} // namespace r209
