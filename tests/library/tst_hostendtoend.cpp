// A host's whole report request: load the plug-in, connect, launch the form
// modally, fill it in, preview and page, print to a PDF file, close, LibExit;
// then read the PDF back. On the embedded database and on the server.

#include "PdfText.h"
#include "PluginHost.h"
#include "R209FormFixture.h"
#include "WidgetPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

template<typename T>
T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class HostEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case that touches a database runs on the embedded one and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init() { FixtureDatabase::takeBackendOfGlobalRow(); }

    void reportRequest()
    {
        R209FormFixture db;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r209.pdf"));
        PluginHost host;
        QVERIFY2(host.isLoaded(), qPrintable(host.loadError()));
        QCOMPARE(host.DBSyncXE(db.connectionText(QStringLiteral("1")).constData()), 0);

        // The user's side, one modal window at a time.
        QStringList steps;
        QString pageShown;
        bool pictureTaken = false;
        QString printedTo; // the file, or the printer the dialog chose
        QSet<QWidget *> handled;
        QTimer user; // answers the windows as they open
        user.setInterval(10);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || handled.contains(modal))
                return;
            handled.insert(modal);
            const QString kind = QString::fromLatin1(modal->metaObject()->className());
            if (modal->objectName() == QStringLiteral("F_RRastreabilidadeExpedicao")) {
                steps.append(QStringLiteral("form"));
                // Each button opens a modal window; the poll timer must stay free
                // to answer it, and Qt does not re-enter a timer's own slot.
                QTimer::singleShot(0, modal, [modal] {
                    child<QDateEdit>(modal, "edtDataInicial")->setDate(R209FormFixture::Day);
                    child<QDateEdit>(modal, "edtDataFinal")->setDate(R209FormFixture::Day.addDays(10));
                    child<QAbstractButton>(modal, "B_Visualiza")->click();
                    child<QAbstractButton>(modal, "B_Imprime")->click();
                    modal->close();
                });
            } else if (modal->objectName() == QStringLiteral("CF_Preview7")) {
                steps.append(QStringLiteral("preview"));
                child<QAbstractButton>(modal, "SpeedButton6")->click();
                child<QAbstractButton>(modal, "SpeedButton3")->click();
                pageShown = child<QLineEdit>(modal, "NumEdit1")->text();
                pictureTaken = savePicture(modal, QStringLiteral("host-preview"));
                modal->close();
            } else if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
                // The dialog's own choice of a PDF file, the last of its
                // printers, into our folder: what it sets on accepting is
                // what prints, whatever printers the machine has.
                auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
                auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                if (!printers || !fileName) {
                    steps.append(QStringLiteral("print dialog without a file to print to"));
                    dialog->reject();
                    return;
                }
                steps.append(QStringLiteral("print dialog"));
                printers->setCurrentIndex(printers->count() - 1);
                fileName->setText(pdf);
                dialog->accept();
                printedTo = dialog->printer()->outputFormat() == QPrinter::PdfFormat ? dialog->printer()->outputFileName()
                                                                                      : dialog->printer()->printerName();
            } else {
                steps.append(kind);
                modal->close();
            }
        });
        user.start();
        QCOMPARE(host.Ex_F_RRastreabilidadeExpedicao(1), 0);
        user.stop();
        QCOMPARE(host.lastError(), QString());
        QCOMPARE(steps, QStringList({QStringLiteral("form"), QStringLiteral("preview"), QStringLiteral("print dialog")}));
        QCOMPARE(printedTo, pdf);
        QCOMPARE(pageShown, QStringLiteral("1"));
        QVERIFY(pictureTaken);
        host.LibExit();

        const QString text = PdfText::extract(pdf, PdfText::Layout::Columns);
        QVERIFY2(text.contains(QStringLiteral("Rastreabilidade Expedição")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("10/03/2026 à 20/03/2026")));
        QVERIFY(text.contains(QStringLiteral("0 - < Todos >")));
        QVERIFY(text.contains(QStringLiteral("Picanha")));
        QVERIFY(text.contains(QStringLiteral("1234010326øøøø")));
        QVERIFY(text.contains(QStringLiteral("Total Geral")));
        QVERIFY(text.contains(FixtureDatabase::User.toUpper()));
    }
};

QTEST_MAIN(HostEndToEndTest)
#include "tst_hostendtoend.moc"
