#pragma once

#include <QString>

#include <functional>

namespace r209::exports {

// Called now and then with the rows written and the rows in all; false
// cancels the export.
using RowProgress = std::function<bool(qsizetype written, qsizetype total)>;

struct ExportResult
{
    enum class Outcome { Written, Cancelled, Failed };

    Outcome outcome = Outcome::Written;
    QString error;     // Failed only

    bool ok() const { return outcome == Outcome::Written; }
    static ExportResult written() { return {}; }
    static ExportResult cancelled() { return {Outcome::Cancelled, {}}; }
    static ExportResult failed(const QString &error) { return {Outcome::Failed, error}; }
};

} // namespace r209::exports
