#include "session/SqlCatalog.h"

#include "base/Error.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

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

QString assemble(const QStringList &folders, SqlDialect dialect, const QString &name, int depth)
{
    // Parts hold parts a level or two deep; more means a part names itself.
    if (depth > 8)
        throw Error(QStringLiteral("Comando SQL \"%1\" inclui a si mesmo.").arg(name));
    QString text;
    bool found = false;
    for (const QString &folder : folders) {
        if (QFile::exists(QStringLiteral("%1/%2/%3.sql").arg(folder, folderOf(dialect), name))) {
            text = SqlCatalog::text(folder, dialect, name);
            found = true;
            break;
        }
    }
    if (!found)
        throw Error(QStringLiteral("Comando SQL \"%1\" não encontrado.").arg(name));
    static const QRegularExpression partName(QStringLiteral("\\{\\{([a-z0-9_]+)\\}\\}"));
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = partName.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString part = match.captured(1);
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += assemble(folders, dialect, part, depth + 1);
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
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

QString SqlCatalog::assembled(const QStringList &folders, SqlDialect dialect, const QString &name)
{
    return assemble(folders, dialect, name, 0);
}

QStringList SqlCatalog::lines(const QString &folder, SqlDialect dialect, const QString &name)
{
    return text(folder, dialect, name).split(QLatin1Char('\n'));
}

} // namespace r209
