/*
 * Feeds byte sequences to EscapedText and compares both its verdict on whether they are UTF-8 and
 * the text it shows for them. Rows of valid UTF-8 go a second time through the function for
 * strings, which must show the same.
 */
#include "base/EscapedText.h"

#include <QTest>

using r209::EscapedText;

// What a message repeats of given bytes: UTF-8 kept, except what would act
// on a terminal; every byte of a malformed sequence as \xNN.
class EscapedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void ofBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("/dados/pre\xc3\xa7os") << true << QStringLiteral("/dados/preços");
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x90\x82") << true << QStringLiteral("\U0001F402");
        QTest::newRow("Latin-1") << QByteArray("pre\xe7os") << false << QStringLiteral("pre\\xE7os");
        // Valid UTF-8 can still need escaping: only the ESC and the carriage return are replaced,
        // and the printable [2J between them stays.
        QTest::newRow("escape and carriage return") << QByteArray("a\x1b[2J\r") << true << QStringLiteral("a\\x1B[2J\\x0D");
        // The bytes c2 9b decode to U+009B, shown with two hex digits, and e2 80 ae to U+202E,
        // shown in braces.
        QTest::newRow("C1 control and right-to-left override") << QByteArray("\xc2\x9b\xe2\x80\xae") << true
                                                               << QStringLiteral("\\x9B\\u{202E}");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false << QStringLiteral("\\xC0\\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false << QStringLiteral("\\xE0\\x80\\xAF");
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false << QStringLiteral("\\xED\\xA0\\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false << QStringLiteral("\\xF4\\x90\\x80\\x80");
        QTest::newRow("cut short") << QByteArray("ok\xc3") << false << QStringLiteral("ok\\xC3");
    }
    void ofBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(QString, shown);
        QCOMPARE(EscapedText::isUtf8(bytes), utf8);
        QCOMPARE(EscapedText::ofBytes(bytes), shown);
        // Malformed rows are left out, since fromUtf8 would put replacement characters where the
        // bytes were.
        if (utf8)
            QCOMPARE(EscapedText::of(QString::fromUtf8(bytes)), shown);
    }
};

QTEST_GUILESS_MAIN(EscapedTextTest)
#include "tst_escapedtext.moc"
