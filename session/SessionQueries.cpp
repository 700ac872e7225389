/*
 * Reads single facts about the session, each through a named statement in the connection's SQL
 * dialect. SessionValue() binds the values, runs the statement through SessionTransaction::read()
 * and returns one cell of the first row; the other functions call it and convert that cell to a
 * date, text, company number or image. Errors travel as exceptions, except in
 * GetLogotipoEmpresa(), which answers them with a null image.
 */
#include "session/SessionQueries.h"

#include "session/CompanyCode.h"
#include "session/DatabaseConnection.h"
#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "session/SessionTransaction.h"
#include "session/SqlCatalog.h"

namespace r209 {

QVariant SessionValue(DatabaseConnection &connection, const QString &statement, const QString &column,
                      const QList<QPair<QString, QVariant>> &values)
{
    QList<StatementBinding> bindings;
    // Callers give names without the colon: "id" is bound as ":id".
    for (const auto &[name, value] : values)
        bindings.append({QLatin1Char(':') + name, value});
    const MemoryDataSet rows =
        SessionTransaction::read(connection, SqlCatalog::text(SqlCatalog::SessionFolder, connection.dialect(), statement), bindings);
    // Row 0 is read next, so an empty result must stop here. A null cell is not an error and is
    // returned as it is.
    if (rows.rowCount() == 0)
        throw Error(QStringLiteral("A consulta \"%1\" não retornou linhas.").arg(statement));
    return rows.value(0, column);
}

QDateTime GetDataHoraServidor(DatabaseConnection &connection)
{
    const QVariant value = SessionValue(connection, QStringLiteral("data_hora_servidor"), QStringLiteral("Data"));
    // The embedded database answers with text, a server with a time stamp.
    const QDateTime stamp = value.metaType().id() == QMetaType::QDateTime
        ? value.toDateTime()
        : DateTimeValue::fromDatabaseText(value.toString());
    // Covers a null time stamp as well as text that gave no valid date.
    if (!stamp.isValid())
        throw Error(QStringLiteral("Data/hora do servidor inválida: \"%1\".").arg(value.toString()));
    return stamp;
}

QString GetUsuarioBanco(DatabaseConnection &connection)
{
    return SessionValue(connection, QStringLiteral("usuario_banco"), QStringLiteral("USER")).toString();
}

QVariant GetEmpresaAtual(DatabaseConnection &connection)
{
    const QVariant value = SessionValue(connection, QStringLiteral("empresa_atual"), QStringLiteral("EMPRESA"));
    return QVariant(CompanyCode::toInt(value.toDouble()));
}

QImage GetLogotipoEmpresa(DatabaseConnection &connection) noexcept
{
    // The function is noexcept, so an exception leaving it would end the process; SessionValue()
    // throws even when there is merely no row.
    try {
        const QVariant value = SessionValue(connection, QStringLiteral("logotipo_empresa"), QStringLiteral("LOGOTIPO"));
        if (value.isNull())
            return {};
        QImage image;
        if (!image.loadFromData(value.toByteArray(), "BMP"))
            return {};
        return image;
    } catch (...) {
        return {};
    }
}

} // namespace r209
