/*
 * Reads the user, and on request the logo, into a Facts object and wraps that object in callbacks;
 * these capture it by reference, so a later read reaches callbacks already handed out.
 */
#include "reports/r209/R209SessionServices.h"

#include "session/SessionQueries.h"

namespace r209 {

void R209SessionServices::read(DatabaseConnection &connection, Facts &facts, bool withLogo)
{
    facts.user = GetUsuarioBanco(connection);
    // When skipped, the logo from an earlier read stays in place.
    if (withLogo)
        facts.logo = GetLogotipoEmpresa(connection);
}

R209SessionServices R209SessionServices::of(const Facts &facts)
{
    R209SessionServices services;
    services.logotipoEmpresa = [&facts] { return facts.logo; };
    services.usuarioBanco = [&facts] { return facts.user; };
    return services;
}

} // namespace r209
