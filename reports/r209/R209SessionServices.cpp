#include "reports/r209/R209SessionServices.h"

#include "session/SessionQueries.h"

namespace r209 {

R209SessionServices R209SessionServices::fromConnection(DatabaseConnection &connection)
{
    R209SessionServices services;
    services.logotipoEmpresa = [&connection] { return GetLogotipoEmpresa(connection); };
    services.usuarioBanco = [&connection] { return GetUsuarioBanco(connection); };
    return services;
}

} // namespace r209
