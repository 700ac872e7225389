// The server's notices and warnings on a connection of ours take Qt's way
// (to the program's log), never libpq's own print on stderr.

#include "FixtureDatabase.h"
#include "erpdb/PostgresConnection.h"
#include "erpdb/PostgresConnectionText.h"

#include <QTest>

using namespace r209;

namespace {

QStringList received;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    received.append(QString::fromUtf8(context.category) + QStringLiteral(": ") + message);
}

} // namespace

class ServerNoticesTest : public QObject
{
    Q_OBJECT

private slots:
    void noticesTakeQtsWay_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("notice") << QStringLiteral("NOTICE");
        QTest::newRow("warning") << QStringLiteral("WARNING");
    }
    void noticesTakeQtsWay()
    {
        QFETCH(QString, level);
        received.clear();
        const auto connection = PostgresConnection::openAdmin(
            PostgresConnectionText::parse(FixtureDatabase::serverUriFor(QStringLiteral("postgres"), true)));
        const QtMessageHandler testHandler = qInstallMessageHandler(capture);
        bool ran = true;
        try {
            connection->execute(QStringLiteral("DO $$BEGIN RAISE %1 'aviso do servidor'; END$$").arg(level));
        } catch (...) {
            ran = false;
        }
        qInstallMessageHandler(testHandler);
        QVERIFY(ran);
        QCOMPARE(received, QStringList({QStringLiteral("r209.postgresql: %1:  aviso do servidor").arg(level)}));
    }
};

QTEST_GUILESS_MAIN(ServerNoticesTest)
#include "tst_servernotices.moc"
