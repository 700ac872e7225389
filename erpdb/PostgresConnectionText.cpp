/*
 * Tells a PostgreSQL address from a folder path and keeps it in two forms: the trimmed text and
 * the keyword values libpq reads from it. parse() fills both. Lookups, messages and the
 * keyword/value form without credentials work from the values, while a URI is stripped as text.
 * Nothing here connects to a server.
 */
#include "erpdb/PostgresConnectionText.h"

#include "base/Error.h"

#include <QStringList>
#include <QUrl>
#include <libpq-fe.h>

#include <memory>

namespace r209 {

namespace {

bool isUri(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The array and its strings go in one PQconninfoFree, so whatever must outlive an Options is
// copied first, as parse() does.
struct OptionsDeleter
{
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsDeleter>;

// libpq's own reading of `text`; null when it refuses it (an unknown
// keyword, a bad URI, unbalanced quotes).
Options parsed(const QString &text)
{
    char *error = nullptr;
    Options options(PQconninfoParse(text.toUtf8().constData(), &error));
    // Null on success, which PQfreemem accepts. On failure libpq's message goes unread, as callers
    // only test for null.
    PQfreemem(error);
    return options;
}

// A keyword/value string value, quoted as libpq reads it.
QString quoted(QString value)
{
    // Backslashes go first: done after the quotes, the ones just added would be doubled too. The
    // value d'or\x comes out as 'd\'or\\x'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// A URI without its user information and its user and password
// parameters; the rest byte for byte (host lists included, which a URL
// parser would refuse).
QString uriWithoutCredentials(const QString &uri)
{
    const qsizetype authorityStart = uri.indexOf(QStringLiteral("://")) + 3;
    qsizetype authorityEnd = uri.size();
    // The authority ends at the first / or ?, whichever is nearer, so an @ in the path or in a
    // parameter is not taken for the end of the credentials.
    for (const QChar end : {QLatin1Char('/'), QLatin1Char('?')}) {
        const qsizetype at = uri.indexOf(end, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    QString authority = uri.mid(authorityStart, authorityEnd - authorityStart);
    // ana:x@db1,db2:5433 is cut to db1,db2:5433.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority.remove(0, at + 1);
    QString rest = uri.mid(authorityEnd);
    const qsizetype queryStart = rest.indexOf(QLatin1Char('?'));
    if (queryStart >= 0) {
        QStringList kept;
        for (const QString &item : rest.mid(queryStart + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // Parameter names may be percent-encoded: p%61ssword has to be decoded to match.
            // ?user=ana&sslmode=require leaves ?sslmode=require, and ?user=ana alone leaves no ?
            // either.
            const QString name = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8()).toLower();
            if (name != QLatin1String("user") && name != QLatin1String("password"))
                kept.append(item);
        }
        rest = rest.left(queryStart) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
    }
    return uri.left(authorityStart) + authority + rest;
}

} // namespace

bool PostgresConnectionText::namesServer(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The prefix alone decides, so a malformed URI still counts as a server and is refused by
    // parse() instead of passing for a folder.
    if (isUri(trimmed))
        return true;
    // A keyword/value string has at least one "keyword=value"; libpq refuses
    // any keyword it does not know, so a path with "=" in it stays a folder.
    return trimmed.contains(QLatin1Char('=')) && parsed(trimmed) != nullptr;
}

PostgresConnectionText PostgresConnectionText::parse(const QString &text)
{
    if (!namesServer(text))
        throw Error(QStringLiteral("Endereço de servidor PostgreSQL inválido: use postgresql://[usuário@]host[:porta]/banco "
                                   "ou palavras-chave do libpq (host=... dbname=...)."));
    PostgresConnectionText result;
    result.m_text = text.trimmed();
    const Options options = parsed(result.m_text);
    if (!options)
        throw Error(QStringLiteral("Endereço de servidor PostgreSQL inválido: o libpq não o reconhece "
                                   "(veja a sintaxe de conexão do libpq)."));
    // The array ends at a null keyword, and a null val marks a keyword the text leaves out.
    // PQconninfoParse fills in no defaults, so m_values holds just what was given.
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (option->val)
            result.m_values.append({QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)});
    }
    return result;
}

QString PostgresConnectionText::value(const QString &keyword) const
{
    for (const auto &[name, value] : m_values) {
        if (name == keyword)
            return value;
    }
    return {};
}

QString PostgresConnectionText::describe() const
{
    const auto orDefault = [this](const char *keyword, const char *variable, const QString &fallback) {
        const QString given = value(QString::fromLatin1(keyword));
        if (!given.isEmpty())
            return given;
        const QString fromEnvironment = qEnvironmentVariable(variable);
        return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
    };
    QString host = value(QStringLiteral("host"));
    if (host.isEmpty())
        host = value(QStringLiteral("hostaddr"));
    if (host.isEmpty())
        host = orDefault("host", "PGHOST", QStringLiteral("/var/run/postgresql"));
    // A service can set host, port and database itself, so its name replaces the values worked out
    // below.
    const QString service = value(QStringLiteral("service"));
    const QString shown = QStringLiteral("host %1, porta %2, banco %3")
                              .arg(host, orDefault("port", "PGPORT", QStringLiteral("5432")),
                                   orDefault("dbname", "PGDATABASE", orDefault("user", "PGUSER", QString())));
    return service.isEmpty() ? shown : QStringLiteral("serviço %1").arg(service);
}

QString PostgresConnectionText::withoutCredentials() const
{
    if (isUri(m_text))
        return uriWithoutCredentials(m_text);
    // Rebuilt from the parsed values, each quoted again: dbname=erp comes out as dbname='erp'.
    QStringList pairs;
    for (const auto &[name, value] : m_values) {
        if (name != QLatin1String("user") && name != QLatin1String("password"))
            pairs.append(name + QLatin1Char('=') + quoted(value));
    }
    return pairs.join(QLatin1Char(' '));
}

} // namespace r209
