/*
 * Runs handlers that throw, abort or return under guarded and connectGuarded, and checks what the
 * user sees and what the caller gets back. An exception must give a message box and false, a
 * silent abort false without a box, and a plain return true. The ModalCatcher is created before
 * the handler runs, so that it can record the boxes.
 */
#include "ControlsTestSupport.h"

#include "controls/HandlerGuard.h"
#include "controls/SilentAbort.h"
#include "base/Error.h"

#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <stdexcept>

using namespace r209;
using namespace r209::test;

class HandlerGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void errorsBecomeMessageBoxes_data();
    void errorsBecomeMessageBoxes();
    void silentAbortShowsNothing();
    void handlerThatReturnsReportsSuccess();
    void connectedHandlerRunsGuarded();
};

namespace {

// A receiver whose handlers throw or record what the signal carried.
class Receiver : public QWidget
{
public:
    QList<int> values;
    void take(int value) { values.append(value); }
    void fail() { throw Error(QStringLiteral("Falhou.")); }
};

class Sender : public QObject
{
    Q_OBJECT
signals:
    // Carries two arguments while the connected handlers take one or none, so the test also covers
    // dropped arguments.
    void fired(int value, const QString &text);
};

} // namespace

void HandlerGuardTest::errorsBecomeMessageBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("library error") << 0 << QStringLiteral("Atenção! Data inicial inválida.");
    QTest::newRow("standard exception") << 1 << QStringLiteral("out of range");
    QTest::newRow("anything else") << 2 << QStringLiteral("Erro desconhecido.");
}

void HandlerGuardTest::errorsBecomeMessageBoxes()
{
    QFETCH(int, kind);
    QFETCH(QString, message);

    QWidget parent;
    ModalCatcher boxes;
    const bool finished = guarded(&parent, [&] {
        if (kind == 0)
            throw Error(message);
        if (kind == 1)
            throw std::out_of_range("out of range");
        // An int has no what() to show, so the row expects a fixed message.
        throw 42;
    });
    QVERIFY(!finished);
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.icons(), QList<int>{int(QMessageBox::Critical)});
}

void HandlerGuardTest::silentAbortShowsNothing()
{
    ModalCatcher boxes;
    bool after = false;
    const bool finished = guarded(nullptr, [&] {
        abortSilently();
        after = true;
    });
    QVERIFY(!finished);
    QVERIFY(!after);
    // Runs the event loop briefly, so that a box queued for later would also be caught.
    QTest::qWait(20);
    QVERIFY(boxes.texts().isEmpty());
}

void HandlerGuardTest::handlerThatReturnsReportsSuccess()
{
    int calls = 0;
    QVERIFY(guarded(nullptr, [&] { ++calls; }));
    QCOMPARE(calls, 1);
}

void HandlerGuardTest::connectedHandlerRunsGuarded()
{
    Sender sender;
    Receiver receiver;
    ModalCatcher boxes;
    int plainCalls = 0;
    connectGuarded(&sender, &Sender::fired, &receiver, &Receiver::take);
    connectGuarded(&sender, &Sender::fired, &receiver, &Receiver::fail);
    connectGuarded(&sender, &Sender::fired, &receiver, [&] { ++plainCalls; });

    emit sender.fired(7, QStringLiteral("sete"));
    QCOMPARE(receiver.values, QList<int>{7});
    // This handler was connected after the one that throws, so its call shows that the exception
    // stayed inside its own handler and the signal went on to the next.
    QCOMPARE(plainCalls, 1);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Falhou.")});
}

QTEST_MAIN(HandlerGuardTest)
#include "tst_handlerguard.moc"
