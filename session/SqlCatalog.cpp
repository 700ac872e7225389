#include "session/SqlCatalog.h"

#include "base/Error.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace r209 {

namespace {

QString folderOf(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::Sqlite:
        return QStringLiteral("sqlite");
    case SqlDialect::PostgreSql:
        return QStringLiteral("postgresql");
    }
    return {};
}

} // namespace

QString SqlCatalog::text(const QString &folder, SqlDialect dialect, const QString &name)
{
    // Tools and tests run sessions on several threads at once.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString path = QStringLiteral("%1/%2/%3.sql").arg(folder, folderOf(dialect), name);
    const QMutexLocker lock(&mutex);
    const auto cached = cache.constFind(path);
    if (cached != cache.constEnd())
        return *cached;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Comando SQL \"%1\" não encontrado.").arg(name));
    QString text = QString::fromUtf8(file.readAll());
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    cache.insert(path, text);
    return text;
}

QStringList SqlCatalog::lines(const QString &folder, SqlDialect dialect, const QString &name)
{
    return text(folder, dialect, name).split(QLatin1Char('\n'));
}

} // namespace r209
