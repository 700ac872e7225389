#pragma once

#include "erpdb/OutputGuard.h"
#include "reports/r209/R209Parameters.h"
#include "tools/ToolLogon.h"

#include <QSet>
#include <QString>

class ToolOptions;

namespace r209 {
class TGlobal_Library;
}

// What r209 rows and r209 pdf share: the logon, and the report's company,
// billing range and optional manifest and order, checked before anything
// connects.
class ReportRequest
{
public:
    // db, user, password, company, from, to, manifest, order.
    static QSet<QString> optionNames();

    // Throws r209::Error with a one-line message for a missing or bad option.
    explicit ReportRequest(const ToolOptions &options);

    const r209::R209Parameters &parameters() const { return m_parameters; }
    // The manifest and order as typed (empty when not given).
    const QString &manifestTyped() const { return m_manifestTyped; }
    const QString &orderTyped() const { return m_orderTyped; }

    // Logs on (see ToolLogon).
    void logOn(r209::TGlobal_Library &library) const { m_logon.logOn(library); }

    // The guard every output of the command passes: none may land on the
    // database being read.
    r209::OutputGuard outputGuard() const { return m_logon.outputGuard(); }

private:
    ToolLogon m_logon;
    QString m_manifestTyped;
    QString m_orderTyped;
    r209::R209Parameters m_parameters;
};
