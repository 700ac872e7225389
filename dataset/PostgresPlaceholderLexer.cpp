#include "dataset/PostgresPlaceholderLexer.h"

namespace r209 {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return isNamePart(c) || c == u'$';
}

// End (one past) of the quoted text that starts at `begin` with `quote`; a
// doubled quote stands for itself, and in E'' strings a backslash escapes
// the next character. An unterminated quote runs to the end.
qsizetype endOfQuoted(const QString &text, qsizetype begin, QChar quote, bool backslashEscapes)
{
    qsizetype i = begin + 1;
    while (i < text.size()) {
        const QChar c = text[i];
        if (backslashEscapes && c == u'\\') {
            i += 2;
        } else if (c == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

// End of the block comment at `begin`; block comments nest in PostgreSQL.
qsizetype endOfBlockComment(const QString &text, qsizetype begin)
{
    int depth = 0;
    qsizetype i = begin;
    while (i < text.size()) {
        if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (text[i] == u'*' && i + 1 < text.size() && text[i + 1] == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return text.size();
}

// The dollar-quote tag ("$$", "$body$") that starts at `begin`, or empty.
QStringView dollarTag(const QString &text, qsizetype begin)
{
    qsizetype i = begin + 1;
    if (i < text.size() && isNameStart(text[i])) {
        while (i < text.size() && isNamePart(text[i]))
            ++i;
    }
    if (i < text.size() && text[i] == u'$')
        return QStringView(text).mid(begin, i - begin + 1);
    return {};
}

} // namespace

PostgresPlaceholderLexer::NumberedStatement PostgresPlaceholderLexer::numbered(const QString &statement)
{
    NumberedStatement numbered;
    QString &text = numbered.text;
    text.reserve(statement.size());
    const qsizetype size = statement.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = statement[i];
        const QChar next = i + 1 < size ? statement[i + 1] : QChar();
        qsizetype end = i + 1;
        if (c == u'\'') {
            // E'...' takes backslash escapes; the E must start a word.
            const bool escapes = i > 0 && (statement[i - 1] == u'E' || statement[i - 1] == u'e')
                                 && (i < 2 || !isIdentifierPart(statement[i - 2]));
            end = endOfQuoted(statement, i, c, escapes);
        } else if (c == u'"') {
            end = endOfQuoted(statement, i, c, false);
        } else if (c == u'-' && next == u'-') {
            end = statement.indexOf(u'\n', i);
            if (end < 0)
                end = size;
        } else if (c == u'/' && next == u'*') {
            end = endOfBlockComment(statement, i);
        } else if (c == u'$' && (i == 0 || !isIdentifierPart(statement[i - 1]))) {
            const QStringView tag = dollarTag(statement, i);
            if (!tag.isEmpty()) {
                const qsizetype close = statement.indexOf(tag, i + tag.size());
                end = close < 0 ? size : close + tag.size();
            }
        } else if (c == u':' && next == u':') {
            // A cast; a run of colons is never a placeholder.
            while (end < size && statement[end] == u':')
                ++end;
        } else if (c == u':' && isNameStart(next)) {
            end = i + 2;
            while (end < size && isNamePart(statement[end]))
                ++end;
            const QString name = statement.mid(i, end - i);
            qsizetype number = numbered.names.indexOf(name);
            if (number < 0) {
                numbered.names.append(name);
                number = numbered.names.size() - 1;
            }
            text += u'$' + QString::number(number + 1);
            i = end;
            continue;
        }
        text += QStringView(statement).mid(i, end - i);
        i = end;
    }
    return numbered;
}

} // namespace r209
