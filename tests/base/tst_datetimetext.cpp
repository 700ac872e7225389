// The database's date-time text, read the same from UTF-8 bytes and from
// UTF-16: the two shapes it has, and every way a text can miss them.

#include "base/DateTimeText.h"

#include <QTest>

using namespace r209;

// Each row sends one text through both overloads of read, which must either both refuse it or both
// return the same six fields.
class TestDateTimeText : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("fields"); // year, month, day, hour, minute, second
        QTest::newRow("date-time") << QStringLiteral("2026-12-15 23:59:58") << true << QList<int>{2026, 12, 15, 23, 59, 58};
        // 2024 is a leap year, so this day exists; the same day in 2023 is refused further down.
        QTest::newRow("date alone is midnight") << QStringLiteral("2024-02-29") << true << QList<int>{2024, 2, 29, 0, 0, 0};
        QTest::newRow("first day of the calendar") << QStringLiteral("0001-01-01 00:00:00") << true
                                                   << QList<int>{1, 1, 1, 0, 0, 0};
        QTest::newRow("last second of the calendar") << QStringLiteral("9999-12-31 23:59:59") << true
                                                     << QList<int>{9999, 12, 31, 23, 59, 59};
        // From here to second 60 the digits and separators are all in place, so these rows can
        // fail only on their values.
        QTest::newRow("year 0") << QStringLiteral("0000-01-01") << false << QList<int>{};
        QTest::newRow("no such day") << QStringLiteral("2023-02-29") << false << QList<int>{};
        QTest::newRow("month 13") << QStringLiteral("2023-13-01 00:00:00") << false << QList<int>{};
        QTest::newRow("day 0") << QStringLiteral("2023-01-00") << false << QList<int>{};
        QTest::newRow("hour 24") << QStringLiteral("2025-02-28 24:00:00") << false << QList<int>{};
        QTest::newRow("second 60") << QStringLiteral("2025-02-28 23:59:60") << false << QList<int>{};
        QTest::newRow("ISO T") << QStringLiteral("2026-12-15T10:00:00") << false << QList<int>{};
        QTest::newRow("fractions of a second") << QStringLiteral("2026-12-15 10:00:00.5") << false << QList<int>{};
        // Thirteen characters, between the ten of a date and the nineteen of a date-time: a time
        // has to be complete.
        QTest::newRow("date and hour only") << QStringLiteral("2026-12-15 10") << false << QList<int>{};
        QTest::newRow("slashes") << QStringLiteral("2026/12/15") << false << QList<int>{};
        QTest::newRow("letter in the year") << QStringLiteral("20x6-12-12 00:00:00") << false << QList<int>{};
        QTest::newRow("letter in the hour") << QStringLiteral("2026-12-12 0a:00:00") << false << QList<int>{};
        // Still ten characters long, so the length does not give it away; converting "-1" as a
        // signed number would accept the field's characters.
        QTest::newRow("sign in the month") << QStringLiteral("2026--1-12") << false << QList<int>{};
        QTest::newRow("blank in the day") << QStringLiteral("2026-12- 1") << false << QList<int>{};
        // U+0661 is the Arabic-Indic digit one. It is one unit in UTF-16 but two bytes in UTF-8,
        // so one overload sees ten units and the other eleven bytes, and both must refuse.
        QTest::newRow("non-ASCII digit") << QStringLiteral("2026-12-1\u0661") << false << QList<int>{};
        QTest::newRow("empty") << QString() << false << QList<int>{};
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QList<int>, fields);
        const QByteArray utf8 = text.toUtf8();
        const std::optional<DateTimeText::Fields> fromBytes =
            DateTimeText::read(std::string_view(utf8.constData(), std::size_t(utf8.size())));
        const std::optional<DateTimeText::Fields> fromString = DateTimeText::read(QStringView(text));
        QCOMPARE(fromBytes.has_value(), valid);
        QCOMPARE(fromString.has_value(), valid);
        // A refused text has no fields to compare, and dereferencing an empty optional is
        // undefined behaviour.
        if (!valid)
            return;
        for (const auto &read : {*fromBytes, *fromString}) {
            // The extra parentheses keep the commas of the braced list from splitting the macro's
            // arguments.
            QCOMPARE((QList<int>{read.year, read.month, read.day, read.hour, read.minute, read.second}), fields);
        }
    }
};

QTEST_APPLESS_MAIN(TestDateTimeText)
#include "tst_datetimetext.moc"
