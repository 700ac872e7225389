#pragma once

#include "erpdb/OutputGuard.h"

#include <QSet>
#include <QString>

class ToolOptions;

namespace r209 {
class TGlobal_Library;
}

// The logon every reporting command takes (--db, --user, --password and the
// company), and the check that the user may work with that company.
class ToolLogon
{
public:
    // db, user, password, company.
    static QSet<QString> optionNames();

    // Reads the database, user and company; throws r209::Error with a
    // one-line message for a missing or bad option. The password is read
    // by readPassword, once the command's other options are checked (it
    // may be asked on the terminal).
    explicit ToolLogon(const ToolOptions &options);
    void readPassword(const ToolOptions &options);

    double company() const { return m_company; }

    // Logs on as a host does, makes the company current and checks that the
    // user may work with it, by the permission the form's company list uses.
    void logOn(r209::TGlobal_Library &library) const;

    // The guard every output of the command passes: none may land on the
    // database being read.
    r209::OutputGuard outputGuard() const;

private:
    QString m_folder;
    QString m_user;
    QString m_password;
    double m_company = 0;
};
