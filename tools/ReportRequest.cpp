#include "tools/ReportRequest.h"

#include "reports/r209/R209FormQueries.h"
#include "session/ConnectionParams.h"
#include "erpdb/EmbeddedSchema.h"
#include "session/Error.h"
#include "session/TGlobal_Library.h"
#include "tools/ToolOptions.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using r209::Error;

namespace {

// The same file as `other` (device and inode), both existing.
bool sameFile(const QString &path, const QString &other)
{
    struct stat a{};
    struct stat b{};
    return ::stat(QFile::encodeName(path).constData(), &a) == 0 && ::stat(QFile::encodeName(other).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `path` with its folder resolved, also when the file does not exist yet.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

} // namespace

QSet<QString> ReportRequest::optionNames()
{
    return {QStringLiteral("db"),   QStringLiteral("user"), QStringLiteral("password"),
            QStringLiteral("company"), QStringLiteral("from"), QStringLiteral("to"),
            QStringLiteral("manifest"), QStringLiteral("order")};
}

ReportRequest::ReportRequest(const ToolOptions &options)
{
    if (!options.positional().isEmpty())
        throw Error(QStringLiteral("Argumento inesperado: %1").arg(options.positional().constFirst()));
    m_folder = options.required(QStringLiteral("db"));
    m_user = options.user();
    if (!options.has(QStringLiteral("company")))
        throw Error(QStringLiteral("Falta a opção --company."));
    m_parameters.codigoEmpresa = double(options.code(QStringLiteral("company")));
    m_parameters.dataInicial = options.date(QStringLiteral("from"));
    m_parameters.dataFinal = options.date(QStringLiteral("to"));
    if (m_parameters.dataInicial > m_parameters.dataFinal)
        throw Error(QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial."));
    m_parameters.sequencialRomaneio = double(options.code(QStringLiteral("manifest")));
    m_parameters.sequencialPedido = double(options.code(QStringLiteral("order")));
    m_manifestTyped = options.value(QStringLiteral("manifest")).trimmed();
    m_orderTyped = options.value(QStringLiteral("order")).trimmed();
    m_password = options.password();
}

void ReportRequest::logOn(r209::TGlobal_Library &library) const
{
    r209::DatabaseConnection &connection = library.DBXConnection();
    connection.setParam(r209::ConnectionParams::Database, m_folder);
    connection.setParam(r209::ConnectionParams::UserName, m_user);
    connection.setParam(r209::ConnectionParams::Password, m_password);
    library.SetEmpresa(m_parameters.codigoEmpresa);
    if (!r209::R209FormQueries(connection).companyAllowed(m_parameters.codigoEmpresa))
        throw Error(QStringLiteral("O usuário %1 não tem permissão para a empresa %2.")
                        .arg(m_user.toUpper(), QString::number(m_parameters.codigoEmpresa, 'g', 15)));
}

void ReportRequest::refuseDatabaseFile(const QString &path) const
{
    const QString target = resolvedPath(path);
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    static const QStringList companions{QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    for (const QString &schema : r209::EmbeddedSchema::schemaNames()) {
        const QString file = r209::EmbeddedSchema::fileOf(folder.isEmpty() ? m_folder : folder, schema);
        for (const QString &suffix : companions) {
            if (target == resolvedPath(file + suffix) || sameFile(path, file + suffix))
                throw Error(QStringLiteral("O arquivo de saída %1 é um arquivo do banco de dados que está sendo lido; "
                                           "escolha outro nome.")
                                .arg(path));
        }
    }
}
