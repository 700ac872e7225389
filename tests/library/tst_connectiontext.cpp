// Parsing of the host's connection text and the launch's clock check.

#include "library/ClockCheck.h"
#include "library/ConnectionText.h"

#include <QTest>

using namespace r209;

// Table-driven: Qt Test runs parse() and clock() once for each row that the slot of the same name
// plus _data adds. The cases need neither a plug-in nor a database.
class ConnectionTextTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("CR LF lines") << QByteArray("SERVER NAME=/db\r\nUSER NAME=ana\r\n") << ConnectionText::UserName << QStringLiteral("ana");
        QTest::newRow("LF lines") << QByteArray("SERVER NAME=/db\nUSER NAME=ana") << ConnectionText::UserName << QStringLiteral("ana");
        QTest::newRow("CR lines") << QByteArray("SERVER NAME=/db\rUSER NAME=ana\r") << ConnectionText::UserName << QStringLiteral("ana");
        QTest::newRow("other letter case") << QByteArray("user name=ana") << ConnectionText::UserName << QStringLiteral("ana");
        // The space counts as part of the name, so the line defines another key and USER NAME is
        // missing.
        QTest::newRow("space before the name") << QByteArray(" USER NAME=ana") << ConnectionText::UserName << QString();
        QTest::newRow("space before equals") << QByteArray("USER NAME =ana") << ConnectionText::UserName << QString();
        QTest::newRow("value not trimmed") << QByteArray("USER NAME= ana ") << ConnectionText::UserName << QStringLiteral(" ana ");
        QTest::newRow("equals inside value") << QByteArray("PASSWORD=a=b==c") << ConnectionText::Password << QStringLiteral("a=b==c");
        QTest::newRow("first occurrence wins") << QByteArray("PASSWORD=1\nPASSWORD=2") << ConnectionText::Password << QStringLiteral("1");
        // The first PASSWORD line wins even with nothing after its equals sign; the 2 must not
        // show through.
        QTest::newRow("empty value counts as first") << QByteArray("PASSWORD=\nPASSWORD=2") << ConnectionText::Password << QString();
        QTest::newRow("missing key") << QByteArray("SERVER NAME=/db") << ConnectionText::DefaultCompany << QString();
        // Without an equals sign the first line is no occurrence at all, so it does not block the
        // 4 below it.
        QTest::newRow("line without equals") << QByteArray("DEFAULT COMPANY\nDEFAULT COMPANY=4") << ConnectionText::DefaultCompany << QStringLiteral("4");
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n\nDEFAULT COMPANY=4\r\n\r\n") << ConnectionText::DefaultCompany << QStringLiteral("4");
        QTest::newRow("empty text") << QByteArray() << ConnectionText::ServerName << QString();
        QTest::newRow("accented value") << QByteArray("PASSWORD=ma\xc3\xa7\xc3\xa3") << ConnectionText::Password << QStringLiteral("maçã");
        QTest::newRow("Latin-1 byte reads as U+FFFD") << QByteArray("USER NAME=Jos\xe9") << ConnectionText::UserName
                                                      << QStringLiteral("Jos\uFFFD");
        QTest::newRow("other keys ignored") << QByteArray("HOST=x\nSERVER NAME=/db") << ConnectionText::ServerName << QStringLiteral("/db");
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // A null and an empty QString compare equal, so rows expecting QString() cannot tell a
        // missing key from an empty value.
        QCOMPARE(ConnectionText::parse(text).value(key), value);
    }

    // A value keeps the host's bytes, UTF-8 or not: a folder named in Latin-1
    // is refused by those bytes, never decoded into another name.
    void valueBytes()
    {
        // The byte E7 followed by "o" is not valid UTF-8, so bytes() must return it as given, and
        // the next line must still parse.
        const ConnectionText parsed = ConnectionText::parse("SERVER NAME=/dados/pre\xe7os\r\nUSER NAME=ana");
        QCOMPARE(parsed.bytes(ConnectionText::ServerName), QByteArray("/dados/pre\xe7os"));
        QCOMPARE(parsed.value(ConnectionText::UserName), QStringLiteral("ana"));
    }

    void garbageAndSize()
    {
        QByteArray garbage;
        // 7919 mod 256 is 239, an odd step, so each run of 256 bytes holds every byte value once,
        // including NUL, CR, LF and the equals sign.
        for (int i = 0; i < 65536; ++i)
            garbage.append(char((i * 7919) & 0xff));
        // Binary runs make no line named PASSWORD (consecutive bytes step by
        // 239), so only the line put between them counts.
        QCOMPARE(ConnectionText::parse(garbage).value(ConnectionText::Password), QString());
        // The line breaks on both sides cut the PASSWORD line off from the binary runs; without
        // them its name or value would take in garbage.
        const ConnectionText parsed = ConnectionText::parse(garbage + "\r\nPASSWORD=achada\r\n" + garbage);
        QCOMPARE(parsed.value(ConnectionText::Password), QStringLiteral("achada"));
        const QByteArray huge = "PASSWORD=" + QByteArray(1 << 20, 'x');
        QCOMPARE(ConnectionText::parse(huge).value(ConnectionText::Password).size(), 1 << 20);
    }

    void clock_data()
    {
        QTest::addColumn<qint64>("serverAheadMs");
        QTest::addColumn<int>("localMs");
        QTest::addColumn<bool>("tooFar");
        // The LL suffix is needed: the type streamed into a row must match the column's qint64
        // exactly.
        QTest::newRow("same time") << 0LL << 0 << false;
        // 3 x 3600 x 1000 = 10800000 ms; the limit itself is still accepted, one second more is
        // not.
        QTest::newRow("exactly 3 h ahead") << 10800000LL << 0 << false;
        QTest::newRow("exactly 3 h behind") << -10800000LL << 0 << false;
        QTest::newRow("3 h 1 s ahead") << 10801000LL << 0 << true;
        QTest::newRow("3 h 1 s behind") << -10801000LL << 0 << true;
        // Local 23:30:10.999 against server 20:30:10.000 is 10800999 ms apart, yet accepted: the
        // local milliseconds must not count.
        QTest::newRow("3 h behind, local has ms") << -10800000LL << 999 << false;
        QTest::newRow("a day apart") << 86400000LL << 0 << true;
    }
    void clock()
    {
        QFETCH(qint64, serverAheadMs);
        QFETCH(int, localMs);
        QFETCH(bool, tooFar);
        // So late in the day, three hours ahead is 02:30:10 on the 16th, so the check has to
        // compare dates along with times.
        const QDateTime local(QDate(2026, 12, 15), QTime(23, 30, 10, localMs));
        const QDateTime localSecond(QDate(2026, 12, 15), QTime(23, 30, 10));
        // The server time is built from the whole second, which keeps localMs out of the offset.
        QCOMPARE(serverClockTooFarApart(localSecond.addMSecs(serverAheadMs), local), tooFar);
    }
};

QTEST_GUILESS_MAIN(ConnectionTextTest)
#include "tst_connectiontext.moc"
