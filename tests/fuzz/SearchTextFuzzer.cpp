#include "searchtext/QueryText.h"
#include "searchtext/WordSearch.h"

#include <cstddef>
#include <cstdint>

// The search dialogs' statement rewriting on arbitrary statements, field
// names and words: the caller's statement is wrapped and never touched, the
// searched word never enters the text (only the date form of a date field
// depends on it), and every search and title click leaves one WHERE marker
// with at most one condition, and the ORDER BY marker after it.
//
// Input: statement, field name and word separated by NUL bytes, then a list
// of command bytes (search with an operator and case option, or sort).
namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QString piece(const char *&at, const char *end)
{
    const char *start = at;
    while (at < end && *at != '\0')
        ++at;
    const QString text = QString::fromUtf8(start, qsizetype(at - start));
    if (at < end)
        ++at;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *at = reinterpret_cast<const char *>(data);
    const char *end = at + size;
    const QString statement = piece(at, end);
    const QString field = piece(at, end);
    const QString word = piece(at, end);

    using r209::QueryText;
    using r209::WordSearch;
    QueryText query;
    const QStringList wrapped{QStringLiteral("SELECT * FROM ("), statement, QStringLiteral(")")};
    query.setLines(wrapped + QStringList{QueryText::WhereMarker, QueryText::OrderByMarker});

    for (int step = 0; at < end && step < 64; ++at, ++step) {
        const auto command = static_cast<unsigned char>(*at);
        if (command & 0x80) {
            query.setOrdering(QStringLiteral("ORDER BY ") + WordSearch::quotedName(field));
        } else {
            const QString &operador = WordSearch::operators().at((command & 0x0F) % 9);
            const auto option = static_cast<r209::CaseOption>(((command >> 4) & 0x03) % 3);
            const bool dateField = command & 0x40;
            const r209::SqlComparison condition = WordSearch::condition(field, option, operador, word, dateField);
            const r209::SqlComparison other = WordSearch::condition(field, option, operador, QStringLiteral("x"),
                                                                   dateField);
            if (!dateField)
                check(condition.text == other.text);
            check(condition.text.startsWith(QStringLiteral("WHERE ")) && condition.text.endsWith(QLatin1Char(' ')));
            check(condition.text.contains(WordSearch::quotedName(field)));
            check(condition.text.contains(QLatin1Char(':') + QueryText::WordParameter));
            query.setCondition(condition.text, condition.value);
            check(query.bindings().size() == 1);
        }
        const QStringList &lines = query.lines();
        check(lines.mid(0, 3) == wrapped);
        const qsizetype where = query.lastMarkerLine(QueryText::WhereMarker);
        const qsizetype orderBy = query.lastMarkerLine(QueryText::OrderByMarker);
        check(where >= 3 && orderBy > where);
        check(orderBy - where <= 2);
        for (qsizetype i = 3; i < lines.size(); ++i) {
            const QString &line = lines[i];
            check(line == QueryText::WhereMarker || line == QueryText::OrderByMarker
                  || line.startsWith(QStringLiteral("WHERE ")) || line.startsWith(QStringLiteral("ORDER BY ")));
        }
    }
    return 0;
}
