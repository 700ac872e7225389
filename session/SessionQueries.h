#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace r209 {

class DatabaseConnection;

// Facts about the current session, each read by one query on the connection
// (which connects and sets the session up first when it is closed).

// The first row's `column` of the session statement `statement` (under
// session/sql/, in the connection's dialect), with the named `values` bound.
// Throws r209::Error, also when the statement returns no row.
QVariant SessionValue(DatabaseConnection &connection, const QString &statement, const QString &column,
                      const QList<QPair<QString, QVariant>> &values = {});

// The server's date and time, to the second. Throws r209::Error.
QDateTime GetDataHoraServidor(DatabaseConnection &connection);
// The database user. Throws r209::Error.
QString GetUsuarioBanco(DatabaseConnection &connection);
// The session's current company as a 32-bit integer. Throws r209::Error.
QVariant GetEmpresaAtual(DatabaseConnection &connection);
// The current company's logo when it is a Windows bitmap; a null image for
// anything else (no row, null, another format, garbage, a database error).
QImage GetLogotipoEmpresa(DatabaseConnection &connection) noexcept;

} // namespace r209
