// The platform windows open on, chosen before any application object
// exists: the list Qt would try, each entry checked as its plug-in would
// connect, and one Portuguese line when none can open.

#include "controls/WindowPlatform.h"
#include "base/Error.h"

#include <QTest>

using namespace r209;

namespace {

// Checks how WindowPlatform turns the environment into a platform name, or into an Error whose
// message says why no window can open. These variables are state of the whole process, so their
// values are saved once, cleared and set again for each row of choose, and put back after each
// test. The order of the candidates is checked apart from whether any of them can connect.
const QList<QByteArray> Variables{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

} // namespace

class WindowPlatformTest : public QObject
{
    Q_OBJECT

    QList<QPair<QByteArray, QByteArray>> m_saved;

private slots:
    void initTestCase()
    {
        for (const QByteArray &name : Variables)
            m_saved.append({name, qgetenv(name.constData())});
    }
    // QTest calls this after each data row as well as after each test function, so no row sees
    // what another one set.
    void cleanup()
    {
        for (const auto &[name, value] : m_saved) {
            // True both for a variable that was not set and for one set to nothing; either comes
            // back as not set.
            if (value.isEmpty())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

    // A row expects either a platform or a refusal, with the other left empty. The refusal is only
    // the end of the message; choose() puts the common beginning before it.
    void choose_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("offscreen") << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QStringLiteral("offscreen")
                                   << QString();
        QTest::newRow("arguments kept") << QStringList{QStringLiteral("QT_QPA_PLATFORM=minimal:enable_fonts")}
                                        << QStringLiteral("minimal:enable_fonts") << QString();
        // The semicolon separates the entries: xcb is passed over because display 4242 does not
        // answer, and offscreen is taken. The row relies on the machine having no X server under
        // that number.
        QTest::newRow("the user's fallback after an X server nobody serves")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb;offscreen"), QStringLiteral("DISPLAY=:4242")}
            << QStringLiteral("offscreen") << QString();
        QTest::newRow("the user's fallback after a platform not installed")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=bogus;minimal")} << QStringLiteral("minimal") << QString();
        QTest::newRow("nothing set") << QStringList() << QString() << QStringLiteral("defina DISPLAY ou QT_QPA_PLATFORM.");
        QTest::newRow("X server nobody serves")
            << QStringList{QStringLiteral("DISPLAY=:4242")} << QString()
            << QStringLiteral("o servidor gráfico de DISPLAY=:4242 não responde.");
        // With the session type x11 the only candidate is xcb, so WAYLAND_DISPLAY does not help
        // and the message is about DISPLAY.
        QTest::newRow("X11 session without an X server")
            << QStringList{QStringLiteral("XDG_SESSION_TYPE=x11"), QStringLiteral("WAYLAND_DISPLAY=wayland-42")} << QString()
            << QStringLiteral("DISPLAY não está definida.");
        QTest::newRow("platform not installed") << QStringList{QStringLiteral("QT_QPA_PLATFORM=bogus")} << QString()
                                                << QStringLiteral("a plataforma gráfica \"bogus\" não está instalada.");
        QTest::newRow("an empty list") << QStringList{QStringLiteral("QT_QPA_PLATFORM=;")} << QString()
                                       << QStringLiteral("QT_QPA_PLATFORM não nomeia nenhuma plataforma.");
    }
    void choose()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, platform);
        QFETCH(QString, refusal);
        // Without this a DISPLAY of the machine running the tests would reach rows such as
        // "nothing set" and change their result.
        for (const QByteArray &name : Variables)
            qunsetenv(name.constData());
        // Splits at the first equals sign: DISPLAY=:4242 gives the name DISPLAY and the value
        // :4242.
        for (const QString &setting : environment)
            qputenv(setting.section(QLatin1Char('='), 0, 0).toLatin1().constData(), setting.section(QLatin1Char('='), 1).toLocal8Bit());
        QString chosen;
        QString message;
        // When an Error is thrown, chosen stays empty, which is what the refusal rows expect as
        // their platform.
        try {
            chosen = WindowPlatform::choose();
        } catch (const Error &error) {
            message = error.message();
        }
        QCOMPARE(chosen, platform);
        if (refusal.isEmpty())
            QCOMPARE(message, QString());
        else
            QCOMPARE(message, QStringLiteral("Nenhuma tela disponível: ") + refusal);
    }

    // A Wayland session tries wayland before xcb, as Qt does.
    void waylandSessionFirst()
    {
        qputenv("XDG_SESSION_TYPE", "wayland");
        qunsetenv("QT_QPA_PLATFORM");
        QCOMPARE(WindowPlatform::candidates(), QStringList({QStringLiteral("wayland"), QStringLiteral("xcb")}));
        qputenv("XDG_SESSION_TYPE", "x11");
        QCOMPARE(WindowPlatform::candidates(), QStringList({QStringLiteral("xcb")}));
    }
};

// A main without a GUI application, so Qt opens no platform of its own before the tests run, and
// they also work where there is no screen.
QTEST_GUILESS_MAIN(WindowPlatformTest)
#include "tst_windowplatform.moc"
