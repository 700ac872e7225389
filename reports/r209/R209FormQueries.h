#pragma once

#include "dataset/MemoryDataSet.h"

#include <QDate>
#include <QString>

namespace r209 {

class DatabaseConnection;

// The parameter form's own statements: the company list, the checks of a
// typed order or manifest, and the two search statements handed to the
// search dialog.
class R209FormQueries
{
public:
    explicit R209FormQueries(DatabaseConnection &connection);

    // Whether the order exists for the company, billed within the range
    // and, when `manifest` is not 0, on that manifest.
    bool orderExists(double company, double manifest, const QDate &from, const QDate &to, double order);
    // Whether the manifest exists for the company with at least one
    // outgoing invoice, whatever its dates.
    bool manifestExists(double company, double manifest);

    // Search statements: the values are written into the text as literals
    // (numbers and dates only, never typed text).
    QString manifestSearch(double company, const QDate &from, const QDate &to) const;
    QString orderSearch(double company, double manifest, const QDate &from, const QDate &to) const;

private:
    DatabaseConnection &m_connection;
};

} // namespace r209
