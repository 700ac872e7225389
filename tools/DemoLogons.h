#pragma once

#include <QString>

namespace r209 {

// The logons `r209 db demo` keeps in the client's settings file, one per
// database it made (a folder, or a database on a server), so that a demo
// made later somewhere else leaves the earlier ones usable with the saved
// logon. A database is named the way the user types it: a folder by any
// path to it, a server database by a URI with or without credentials.
class DemoLogons
{
public:
    struct Logon
    {
        QString user;
        QString password;
    };

    // Keeps the logon of the demo just made in `database`; it is also the
    // latest demo's logon. A server's login roles belong to the whole
    // server: the same user's logon kept for another database of that server
    // takes the new password too, as the server has just changed it.
    static void save(const QString &database, const QString &user, const QString &password);

    // The logon kept for `database`. For a database no demo was made in with
    // this settings file (a copied folder, a file from before logons were kept
    // per database), the latest demo's logon. Throws r209::Error naming the
    // settings file when there is none.
    static Logon find(const QString &database);

private:
    static void saveLocked(const QString &database, const QString &user, const QString &password);
};

} // namespace r209
