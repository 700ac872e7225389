/*
 * Splits a PostgreSQL URI into the fields of PostgresUri and fills gaps from the environment on
 * request. parse() stores only what the text says, with empty or 0 for what it leaves out; the
 * effective functions apply the defaults later, so a change of PGHOST, PGPORT or PGDATABASE shows
 * at the next call. describe() is built on them.
 */
#include "erpdb/PostgresUri.h"

#include "base/Error.h"

#include <QUrl>
#include <QUrlQuery>

namespace r209 {

bool PostgresUri::isUri(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

PostgresUri PostgresUri::parse(const QString &text)
{
    if (!isUri(text))
        throw Error(QStringLiteral("Endereço de servidor PostgreSQL inválido: use postgresql://[usuário@]host[:porta]/banco."));
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        throw Error(QStringLiteral("Endereço de servidor PostgreSQL inválido: use postgresql://[usuário@]host[:porta]/banco."));
    PostgresUri uri;
    uri.host = url.host(QUrl::FullyDecoded);
    uri.port = url.port(0);
    // The path keeps its leading slash: /erp becomes erp. Only one slash is removed.
    uri.database = url.path(QUrl::FullyDecoded);
    if (uri.database.startsWith(QLatin1Char('/')))
        uri.database.remove(0, 1);
    uri.user = url.userName(QUrl::FullyDecoded);
    uri.password = url.password(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        const QString name = item.first.toLower();
        if (name == QLatin1String("host") || name == QLatin1String("hostaddr")) {
            uri.host = item.second;
        } else if (name == QLatin1String("port")) {
            bool ok = false;
            uri.port = item.second.toInt(&ok);
            // A port of 0 means "not given" in this class, so an explicit port=0 is refused here
            // along with text and numbers above 65535.
            if (!ok || uri.port <= 0 || uri.port > 65535)
                throw Error(QStringLiteral("Porta inválida no endereço do servidor PostgreSQL."));
        } else if (name == QLatin1String("dbname")) {
            uri.database = item.second;
        } else if (name == QLatin1String("user")) {
            uri.user = item.second;
        } else if (name == QLatin1String("password")) {
            uri.password = item.second;
        } else {
            uri.options.append({item.first, item.second});
        }
    }
    return uri;
}

QString PostgresUri::option(const QString &name) const
{
    // The first match wins if a name is repeated, and a parameter that is absent looks the same as
    // one with an empty value.
    for (const auto &item : options) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return {};
}

QString PostgresUri::effectiveHost() const
{
    if (!host.isEmpty())
        return host;
    const QString fromEnvironment = qEnvironmentVariable("PGHOST");
    return fromEnvironment.isEmpty() ? QStringLiteral("/var/run/postgresql") : fromEnvironment;
}

int PostgresUri::effectivePort() const
{
    if (port > 0)
        return port;
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariable("PGPORT").toInt(&ok);
    // An unset PGPORT, or one that is not a positive number, gives PostgreSQL's usual 5432.
    return ok && fromEnvironment > 0 ? fromEnvironment : 5432;
}

QString PostgresUri::effectiveDatabase() const
{
    return database.isEmpty() ? qEnvironmentVariable("PGDATABASE") : database;
}

QString PostgresUri::describe() const
{
    return QStringLiteral("host %1, porta %2, banco %3").arg(effectiveHost(), QString::number(effectivePort()), effectiveDatabase());
}

} // namespace r209

namespace r209 {

QString PostgresUri::withoutCredentials(const QString &text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    url.setUserInfo(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    // Fully encoded, so that special characters survive when parse(), which reads strictly, gets
    // the saved text back.
    return url.toString(QUrl::FullyEncoded);
}

} // namespace r209
