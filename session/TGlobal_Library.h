#pragma once

#include "session/DatabaseConnection.h"

#include <QString>

namespace r209 {

// The shared data module: the library's two connections, the session set-up
// of every new main session, the company switch and the notification log.
// One instance lives from load to LibExit.
class TGlobal_Library
{
public:
    TGlobal_Library();

    DatabaseConnection &DBXConnection() { return m_dbxConnection; }
    DatabaseConnection &SQLconectionThreads() { return m_sqlConectionThreads; }

    // Makes `codigoEmpresa` the session's current company on the server; a
    // code that is not finite or lies outside the 32-bit range is refused.
    void SetEmpresa(double codigoEmpresa);
    // Appends to the daily notification log beside the host program.
    void SaveLog(const QString &msg, const QString &Nome);

    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void setEPDVOFFLine(bool offline) { FePDVOFFLine = offline; }

    // Session set-up: role, language settings, then the default company.
    void DBXConnectionAfterConnect(DatabaseConnection &sender);
    // Parameters of the worker connection, copied from the main one.
    void SQLconectionThreadsBeforeConnect(DatabaseConnection &sender);

    // "DEFAULT COMPANY" as a number, read with the locale's decimal separator;
    // empty or not a number gives 0, a number outside the range is refused.
    static double defaultCompanyOf(const QString &value);

private:
    // The embedded database's role step, with the settings file's role password.
    static void enableEmbeddedRole(DatabaseConnection &sender);

    DatabaseConnection m_sqlConectionThreads;
    DatabaseConnection m_dbxConnection;
    bool FePDVOFFLine = false;
};

} // namespace r209
