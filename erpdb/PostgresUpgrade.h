#pragma once

#include "erpdb/PostgresInstaller.h"

#include <QString>
#include <QStringList>

namespace r209 {

// Brings a server database installed by an earlier version to this form, in
// one transaction (PostgresAdmin). The old group roles stay (other
// databases of the server may still use them) but lose every right here. A
// database of any form gets the lot trace's indexes it lacks. A database it
// does not recognise is refused, nothing changed.
class PostgresUpgrade
{
public:
    enum class Upgrade {
        // From the group roles zovek_user and zovek_logon and the role step
        // zovek.set_role: the install's own roles and id, a new role secret.
        FromGroupRoles,
        // From the role step whose challenge and proof were temporary
        // tables: the same roles, id and secret.
        FromTemporaryProof,
        // Of this form already, but without the lot trace's indexes.
        IndexesAdded,
        AlreadyCurrent,
    };
    struct Upgraded
    {
        Upgrade what;
        QString reached;
        // ERP logins that could escape row-level security, one line each.
        QStringList warnings;
    };
    // `keep` keeps a new role secret (group roles only).
    static Upgraded run(const QString &server, const PostgresInstaller::KeepSecret &keep);
    // Whether the database holds the install of this version.
    static bool isCurrent(const PostgresAdmin &admin);
};

} // namespace r209
