#pragma once

#include <QString>

namespace r209 {
class DatabaseConnection;
}

// The company as the parameter forms' company list shows it ("( 01) Nome"),
// for the headers of the reports the tool writes without a form.
class CompanyCaption
{
public:
    // Throws r209::Error when the company does not exist.
    static QString of(r209::DatabaseConnection &connection, double company);
};
