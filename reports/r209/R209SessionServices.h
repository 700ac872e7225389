#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace r209 {

class DatabaseConnection;

// The session facts the report prints, as functions so that tests can run
// the report without a database.
struct R209SessionServices
{
    // The current company's logo, or a null image.
    std::function<QImage()> logotipoEmpresa;
    // The database user. May throw r209::Error.
    std::function<QString()> usuarioBanco;

    // GetLogotipoEmpresa and GetUsuarioBanco on `connection`, which must
    // outlive the returned functions.
    static R209SessionServices fromConnection(DatabaseConnection &connection);
};

} // namespace r209
