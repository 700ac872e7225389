#pragma once

#include "dataset/MemoryDataSet.h"

namespace r209 {

class DatabaseConnection;

// The companies a user may report on, shared by every report form: the list
// its company field offers and the permission check behind it.
class CompanyQueries
{
public:
    // The companies the user may choose: CODIGO_EMPRESA and the display
    // text RAZAO_SOCIAL ("( 01) Name"), sorted by the company's own name.
    static MemoryDataSet companies(DatabaseConnection &connection);
    // Whether the user may work with the company: the server's permission
    // routine that also filters companies().
    static bool companyAllowed(DatabaseConnection &connection, double company);
};

} // namespace r209
