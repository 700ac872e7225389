/*
 * Turns a statement's name into SQL text ready for one dialect. A lookup tries the dialect's
 * subfolder, then common/, puts the dialect's routine names in, and keeps the result in a cache
 * shared by the threads of the process. Assembling sits on top of that: it takes each text from
 * the lookup and replaces its part markers recursively, so parts arrive with their routine names
 * already in place.
 */
#include "session/SqlCatalog.h"

#include "base/Error.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>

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

// The file of statement `name` in `folder`: the dialect's own, else the
// common one; empty when neither exists.
QString pathOf(const QString &folder, SqlDialect dialect, const QString &name)
{
    for (const QString &subfolder : {folderOf(dialect), QStringLiteral("common")}) {
        const QString path = QStringLiteral("%1/%2/%3.sql").arg(folder, subfolder, name);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

QString notFound(const QString &name)
{
    return QStringLiteral("Comando SQL \"%1\" não encontrado.").arg(name);
}

// `text` with every match of `pattern` replaced by what `replacement` makes
// of its first captured name.
template <typename Replacement>
QString replaced(const QString &text, const QRegularExpression &pattern, Replacement replacement)
{
    // `done` is the end of the last match, so the text between matches is copied as it stands. For
    // "a{{b}}c" the match spans 1 to 6: "a" is copied, the replacement added, then "c" from
    // position 6. Replacements are not scanned again for `pattern`.
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacement(match.captured(1));
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

QString assemble(const QStringList &folders, SqlDialect dialect, const QString &name, int depth)
{
    // Parts hold parts a level or two deep; more means a part names itself.
    if (depth > 8)
        throw Error(QStringLiteral("Comando SQL \"%1\" inclui a si mesmo.").arg(name));
    // The search starts again from the first folder for every part, so an earlier folder can
    // override a part used by a statement found in a later one.
    const auto folder = std::find_if(folders.begin(), folders.end(),
                                     [&](const QString &f) { return !pathOf(f, dialect, name).isEmpty(); });
    if (folder == folders.end())
        throw Error(notFound(name));
    static const QRegularExpression partName(QStringLiteral("\\{\\{([a-z0-9_]+)\\}\\}"));
    return replaced(SqlCatalog::text(*folder, dialect, name), partName,
                    [&](const QString &part) { return assemble(folders, dialect, part, depth + 1); });
}

} // namespace

QString SqlCatalog::text(const QString &folder, SqlDialect dialect, const QString &name)
{
    // Tools and tests run sessions on several threads at once.
    static QMutex mutex;
    // Keyed by dialect even for a file from common/, since the routine names put into it differ.
    // Entries are never dropped, so a changed file is not read again while the process runs.
    static QHash<QString, QString> cache;
    const QString key = QStringLiteral("%1/%2/%3").arg(folder, folderOf(dialect), name);
    // Held through the file read and the insertion, and released on a throw too. QMutex is not
    // recursive, so nothing called from here on may call text() again; routine() does not.
    const QMutexLocker lock(&mutex);
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    const QString path = pathOf(folder, dialect, name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw Error(notFound(name));
    QString text = QString::fromUtf8(file.readAll());
    // Without this, a file's final newline would give lines() an empty last entry and break the
    // line wherever a part is put in.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    static const QRegularExpression routineName(QStringLiteral("\\{\\{zovek\\.([a-z0-9_]+)\\}\\}"));
    text = replaced(text, routineName, [&](const QString &routine) { return SqlCatalog::routine(dialect, routine); });
    cache.insert(key, text);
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

QString SqlCatalog::routine(SqlDialect dialect, const QString &name)
{
    if (dialect == SqlDialect::PostgreSql)
        return QStringLiteral("zovek.") + name;
    // The server's usuario stands for Oracle's user, a word PostgreSQL keeps.
    if (name == QLatin1String("usuario"))
        return QStringLiteral("user");
    // So to_char stays to_char, while permissao_empresa becomes zovek_permissao_empresa.
    static const QStringList oracleNames{QStringLiteral("sysdate"), QStringLiteral("to_number"), QStringLiteral("to_char"),
                                         QStringLiteral("dual")};
    return oracleNames.contains(name) ? name : QStringLiteral("zovek_") + name;
}

} // namespace r209
