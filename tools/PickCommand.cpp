/*
 * Runs a search dialog over the SELECT read from a file and prints what the user picked on stdout,
 * one value per line. Options, statement and password are read before the application object is
 * made, and the connection parameters are set before a dialog that shares the library opens. The
 * exit status is 1 when the dialog gives back no value, else 0.
 */
#include "controls/ApplicationObject.h"
#include "lookup/FieldText.h"
#include "lookup/ResultSetModel.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "session/ConnectionParams.h"
#include "base/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/Commands.h"
#include "tools/ToolOptions.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

QString statementFrom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw r209::Error(QStringLiteral("Não foi possível ler %1: %2").arg(path, file.errorString()));
    // The dialogs wrap the statement in parentheses: a closing semicolon
    // would end it early.
    QString sql = QString::fromUtf8(file.readAll()).trimmed();
    // Trimming after each cut lets the loop reach semicolons set apart by blanks: "SELECT 1 ; ;"
    // ends as "SELECT 1". A file of semicolons alone ends empty and is refused below.
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    if (sql.isEmpty())
        throw r209::Error(QStringLiteral("O arquivo %1 não tem uma instrução SELECT.").arg(path));
    return sql;
}

void printLine(const QString &value)
{
    std::printf("%s\n", value.toUtf8().constData());
}

} // namespace

int runPick(const QStringList &arguments)
{
    const ToolOptions options(arguments,
                              {QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("password"),
                               QStringLiteral("sql")},
                              {QStringLiteral("multiple")});
    if (!options.positional().isEmpty())
        throw r209::Error(QStringLiteral("Argumento inesperado: %1").arg(options.positional().constFirst()));
    const QString folder = options.required(QStringLiteral("db"));
    const QString user = options.user();
    const QString sql = statementFrom(options.required(QStringLiteral("sql")));
    const QString password = options.password();
    // Declared ahead of the library and the dialogs so that it is destroyed after them: Qt widgets
    // need a living QApplication.
    const std::unique_ptr<QApplication> application(r209::ApplicationObject::newForWindows("r209"));

    r209::TGlobal_Library library;
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, folder);
    connection.setParam(r209::ConnectionParams::UserName, user);
    connection.setParam(r209::ConnectionParams::Password, password);

    if (!options.flag(QStringLiteral("multiple"))) {
        r209::TF_PesquisaGlobal7 dialog(&library);
        const QVariant value = dialog.Open(sql, 1, 1, 1, r209::pgWordSearch, QString());
        // A null value counts as no choice: nothing is printed.
        if (value.isNull())
            return 1;
        printLine(r209::FieldText::of(value));
        return 0;
    }

    // The dialog keeps its failures to itself; a statement the database
    // rejects is worth a message here, so it is tried once first.
    r209::ResultSetModel(nullptr).open(connection, sql);
    r209::TF_PesquisaGlobal7Report dialog(&library);
    dialog.parametrosPesquisa.Sql = sql;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> values = dialog.Open();
    // Only a missing list gives 1; an empty one prints nothing and still returns 0.
    if (!values)
        return 1;
    for (const QString &value : *values)
        printLine(value);
    return 0;
}
