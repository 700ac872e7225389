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

    // The facts as read from the database, before the report lays out any
    // page: no page waits on the database, nor holds a server transaction
    // open while it is laid out.
    struct Facts
    {
        QImage logo;
        QString user;
    };
    // GetUsuarioBanco and, when `withLogo`, GetLogotipoEmpresa on
    // `connection`, in the transaction running there (call it in the one
    // that reads the report's rows, so that they agree).
    static void read(DatabaseConnection &connection, Facts &facts, bool withLogo);
    // Functions that return what `facts` holds when they are called;
    // `facts` must outlive them.
    static R209SessionServices of(const Facts &facts);
};

} // namespace r209
