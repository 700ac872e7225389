// The server's notices and warnings on a connection of ours take Qt's way
// (to the program's log), never libpq's own print on stderr.

#include "FixtureDatabase.h"
#include "erpdb/EmbeddedDatabase.h"
#include "erpdb/PostgresDatabase.h"
#include "erpdb/PostgresUri.h"

#include <QSqlQuery>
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
        const QString name = QStringLiteral("avisos");
        {
            QSqlDatabase db = PostgresDatabase::open(
                name, PostgresUri::parse(FixtureDatabase::serverUriFor(QStringLiteral("postgres"), true)), QString(), QString());
            QSqlQuery query(db);
            const QtMessageHandler testHandler = qInstallMessageHandler(capture);
            const bool ran = query.exec(QStringLiteral("DO $$BEGIN RAISE %1 'aviso do servidor'; END$$").arg(level));
            qInstallMessageHandler(testHandler);
            QVERIFY(ran);
        }
        EmbeddedDatabase::close(name);
        QCOMPARE(received, QStringList({QStringLiteral("r209.postgresql: %1:  aviso do servidor").arg(level)}));
    }
};

QTEST_GUILESS_MAIN(ServerNoticesTest)
#include "tst_servernotices.moc"
