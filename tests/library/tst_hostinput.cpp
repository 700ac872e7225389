// What a host hands the library, at its edges: company codes that are no
// 32-bit integer (SetEmpresa and "DEFAULT COMPANY"), the decimal separator of
// "DEFAULT COMPANY", the modal flag's byte, and a modeless report form still
// open when LibExit runs. On the embedded database and on the server.

#include "FixtureDatabase.h"
#include "PluginHost.h"
#include "library/LoadedLibrary.h"
#include "base/Error.h"
#include "session/SessionQueries.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

using namespace r209;

namespace {

int currentCompany()
{
    return GetEmpresaAtual(LoadedLibrary::instance().globalLibrary().DBXConnection()).toInt();
}

QWidget *reportForm()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("F_RRastreabilidadeExpedicao"))
            return w;
    }
    return nullptr;
}

} // namespace

class TestHostInput : public QObject
{
    Q_OBJECT

private slots:
    // Every case that touches a database runs on the embedded one and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void setEmpresaOutsideTheIntegerRange_data()
    {
        QTest::addColumn<double>("code");
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("1e10") << 1e10;
        QTest::newRow("-1e10") << -1e10;
        QTest::newRow("2^31") << 2147483648.0;
    }
    // Through the export, as the host calls it: an error the host sees, and
    // the session keeps its company.
    void setEmpresaOutsideTheIntegerRange()
    {
        QFETCH(double, code);
        FixtureDatabase db;
        PluginHost host;
        QVERIFY2(host.isLoaded(), qPrintable(host.loadError()));
        QCOMPARE(host.DBSyncXE(db.connectionText(QStringLiteral("3")).constData()), 0);
        QCOMPARE(host.SetEmpresa(code), 1);
        QVERIFY2(host.lastError().contains(QStringLiteral("Código de empresa inválido")), qPrintable(host.lastError()));
        QCOMPARE(host.SetEmpresa(2147483647.0), 0);
        QCOMPARE(host.SetEmpresa(-2147483648.0), 0);
        host.LibExit();
    }

    // In process, so that the session's company can be read back.
    void setEmpresaKeepsTheCompanyOnRefusal()
    {
        FixtureDatabase db;
        LoadedLibrary::load();
        LoadedLibrary &library = LoadedLibrary::instance();
        library.connect(db.connectionText(QStringLiteral("3")));
        for (double code : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e10}) {
            bool refused = false;
            try {
                library.setEmpresa(code);
            } catch (const Error &) {
                refused = true;
            }
            // Reading the company back converts the session's number to an
            // integer: a code let through trips the sanitizer build here.
            QCOMPARE(currentCompany(), 3);
            QVERIFY(refused);
        }
        library.setEmpresa(2147483647.0);
        QCOMPARE(currentCompany(), 2147483647);
        LoadedLibrary::unload();
    }

    void defaultCompanyText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("company");
        QTest::newRow("comma decimals") << QStringLiteral("12,5") << false << 12;
        QTest::newRow("a full stop is no decimal separator") << QStringLiteral("12.5") << false << 0;
        QTest::newRow("nor a thousands separator") << QStringLiteral("1.234") << false << 0;
        QTest::newRow("blanks around") << QStringLiteral(" 7 ") << false << 7;
        QTest::newRow("negative") << QStringLiteral("-3") << false << -3;
        QTest::newRow("NaN gives 0") << QStringLiteral("nan") << false << 0;
        QTest::newRow("1e10") << QStringLiteral("1e10") << true << 0;
        QTest::newRow("beyond 2^31") << QStringLiteral("2147483648") << true << 0;
        QTest::newRow("inf") << QStringLiteral("inf") << true << 0;
    }
    void defaultCompanyText()
    {
        QFETCH(QString, value);
        QFETCH(bool, refused);
        QFETCH(int, company);
        FixtureDatabase db;
        LoadedLibrary::load();
        LoadedLibrary &library = LoadedLibrary::instance();
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(Error, library.connect(db.connectionText(value)));
        } else {
            library.connect(db.connectionText(value));
            QCOMPARE(currentCompany(), company);
        }
        LoadedLibrary::unload();
    }

    void modalFlagIsTheLowByte_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("modal");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("256") << 256 << false;
        QTest::newRow("257") << 257 << true;
        QTest::newRow("0x7FFFFF00") << 0x7FFFFF00 << false;
        QTest::newRow("-256") << -256 << false;
        QTest::newRow("-1") << -1 << true;
    }
    void modalFlagIsTheLowByte()
    {
        QFETCH(int, flag);
        QFETCH(bool, modal);
        FixtureDatabase db;
        PluginHost host;
        QCOMPARE(host.DBSyncXE(db.connectionText().constData()), 0);
        bool shownModal = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shownModal = true;
                dialog->reject();
            }
        });
        poll.start();
        QCOMPARE(host.Ex_F_RRastreabilidadeExpedicao(flag), 0);
        poll.stop();
        QCOMPARE(shownModal, modal);
        QWidget *form = reportForm();
        QCOMPARE(form != nullptr && form->isVisible(), !modal);
        host.LibExit();
        QVERIFY(!reportForm());
    }

    // The modeless form refers to the search dialog and the data module:
    // LibExit closes and destroys it before them.
    void modelessFormOpenAtLibExit()
    {
        FixtureDatabase db;
        LoadedLibrary::load();
        LoadedLibrary &library = LoadedLibrary::instance();
        library.connect(db.connectionText(QStringLiteral("1")));
        library.launchReport(false);
        QPointer<QWidget> form = reportForm();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        library.exit();
        QVERIFY(form.isNull());
        LoadedLibrary::unload();
        QVERIFY(!reportForm());
    }
};

QTEST_MAIN(TestHostInput)
#include "tst_hostinput.moc"
