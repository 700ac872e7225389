// The R209 parameter form offscreen, on the embedded database and on the
// server: defaults, date checks, the order and manifest checks, F3 and the
// searches, preview and printing to a PDF file.

#include "ModalCatcher.h"
#include "PdfText.h"
#include "R209FormSession.h"
#include "WidgetPicture.h"
#include "viewer/TCF_Preview7.h"
#include "controls/TNumEdit.h"
#include "lookup/ResultSetModel.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "controls/LookupComboBox.h"
#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace r209;

namespace {

// The form with its print dialog answered: print to `pdfFile`.
class PrintingForm : public TF_RRastreabilidadeExpedicao
{
public:
    using TF_RRastreabilidadeExpedicao::TF_RRastreabilidadeExpedicao;
    // Must be set before B_Imprime is clicked, since choosePrinter() reads it at that moment.
    QString pdfFile;
    // A page range chosen in the dialog (0: all pages).
    int fromPage = 0;
    // Read only when fromPage is above 0.
    int toPage = 0;

protected:
    // Takes the place of the print dialog, so that printing runs without a user. Returning true
    // stands for a confirmed dialog; the printer then writes to pdfFile.
    bool choosePrinter(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        // With fromPage at 0 the printer's range is left untouched and the whole report is
        // printed.
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return true;
    }
};

} // namespace

// Drives the real form through its fields and buttons. init() opens a session with a fresh form
// before each case; a case that needs other data or another company opens it again, passing a
// function that changes the database first. Dialogs would block the test, so a ModalCatcher is set
// up before the click that opens them: it collects the message texts and hands other windows to
// the case's callback, which closes them.
class R209FormTest : public QObject
{
    Q_OBJECT

    R209FormSession<PrintingForm> session;
    // A reference to the session's own pointer, not a copy of it. After a case calls
    // session.open() again, form leads to the new form. It has to be declared after session,
    // because members are initialized in the order of their declaration.
    std::unique_ptr<PrintingForm> &form = session.form;

    void setDates(const QDate &from, const QDate &to)
    {
        form->edtDataInicial->setDate(from);
        form->edtDataFinal->setDate(to);
    }

    // Types `text` into a number field and leaves it (its Exit check runs).
    void typeAndLeave(TNumEdit *edit, const QString &text)
    {
        // The focus is what makes the later leaving real: if the field never had it, moving it
        // away would not run the Exit check. The QVERIFY below ends only this helper when it
        // fails, not the calling case.
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
        // Clears the old content first, so that "100" is not typed into an existing "0". With an
        // empty text the field is simply left blank.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        // Any other field would do to take the focus, but a check box has no number or date of its
        // own to check.
        form->ckbGeraUmaNovaPagina->setFocus(Qt::TabFocusReason);
    }

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init()
    {
        // The backend must be chosen before the session opens, because opening it sets up the
        // database.
        FixtureDatabase::takeBackendOfGlobalRow();
        session.open();
    }
    void cleanup() { session.close(); }

    void defaults()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("R209 - Rastreabilidade Expedição"));
        QCOMPARE(form->cmbEmpresa->keyValue().toInt(), 1);
        // The code is padded to two places within the brackets, so 1 shows as 01.
        QCOMPARE(form->cmbEmpresa->currentText(), QStringLiteral("( 01) Frigorífico Boi Bom"));
        // Only the user's companies, by name; a code of three digits does not fit "09".
        QCOMPARE(form->cmbEmpresa->count(), 2);
        QCOMPARE(form->cmbEmpresa->itemText(1), QStringLiteral("(###) Zeta Alimentos"));
        QCOMPARE(form->edtDataInicial->date(), QDate::currentDate());
        QCOMPARE(form->edtDataFinal->date(), QDate::currentDate());
        QCOMPARE(form->edtDataInicial->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(form->edtRomaneio->text(), QStringLiteral("0"));
        QCOMPARE(form->edtPedido->text(), QStringLiteral("0"));
        QCOMPARE(form->txtRomaneio->text(), QStringLiteral("< Todos >"));
        QCOMPARE(form->txtPedido->text(), QStringLiteral("< Todos >"));
        QVERIFY(!form->ckbGeraUmaNovaPagina->isChecked());
        QVERIFY(savePicture(form.get(), QStringLiteral("r209-form")));
    }

    void sessionCompanyMissingFromTheList()
    {
        // Replaces the session that init() opened with one for company 2, which is not in the
        // user's list. The box keeps the key 2 but has no text to show for it.
        session.open(2);
        QCOMPARE(form->cmbEmpresa->keyValue().toInt(), 2);
        QCOMPARE(form->cmbEmpresa->currentText(), QString());

        // Nothing is read for a company the user may not use: no report, no search.
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        QStringList opened;
        // The callback notes the windows that are not message boxes. The two refusals arrive in
        // texts(), and the list of opened windows has to stay empty.
        ModalCatcher watcher([&](QWidget *w) {
            opened.append(QString::fromLatin1(w->metaObject()->className()));
            w->close();
        });
        form->B_Visualiza->click();
        form->btnPedido->click();
        const QString refused = QStringLiteral("Atenção! Informe uma Empresa que o usuário pode usar.");
        // One message for the preview button and one for the order search: each stops at the
        // company check by itself.
        QCOMPARE(watcher.texts(), (QStringList{refused, refused}));
        QCOMPARE(opened, QStringList());
        QCOMPARE(form->focusWidget(), form->cmbEmpresa);
    }

    void serverDateIsTheDefault()
    {
        // Moves the database clock three days back (3 * 86400 seconds). The form must take its
        // default date from there and not from the local clock.
        session.open(1, [](R209FormFixture &db) { db.setClockOffset(-3 * 86400); });
        QCOMPARE(form->edtDataFinal->date(), QDateTime::currentDateTime().addSecs(-3 * 86400).date());
    }

    void dateChecks_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The form treats this day as a date left empty.
        const QDate empty(1899, 12, 30);
        const QDate day = R209FormFixture::Day;
        // A range of one day is valid; only an end before the start is refused. An empty message
        // in the table stands for a case that passes.
        QTest::newRow("equal dates pass") << day << day << QString() << QString();
        QTest::newRow("initial empty") << empty << day << QStringLiteral("Atenção! Informe a Data Inicial do Faturamento.")
                                       << QStringLiteral("edtDataInicial");
        QTest::newRow("final empty") << day << empty << QStringLiteral("Atenção! Informe a Data Final do Faturamento.")
                                     << QStringLiteral("edtDataFinal");
        QTest::newRow("initial after final") << day.addDays(1) << day
                                             << QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial.")
                                             << QStringLiteral("edtDataFinal");
    }
    void dateChecks()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        setDates(from, to);
        bool searchOpened = false;
        // Set only when the window really is the search, so any other dialog would leave the flag
        // false and fail the case. Rejecting it lets click() return.
        ModalCatcher watcher([&](QWidget *w) {
            searchOpened = qobject_cast<TF_PesquisaGlobal7 *>(w) != nullptr;
            static_cast<QDialog *>(w)->reject();
        });
        form->btnPedido->click();
        // The search opens exactly when no message is expected: a failed date check must stop
        // before it.
        QCOMPARE(searchOpened, message.isEmpty());
        QCOMPARE(watcher.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(watcher.iconNames(), QStringList{QStringLiteral("information")});
            // The focus goes to the date that has to be corrected. When the order is wrong, that
            // is the final date.
            QCOMPARE(form->focusWidget()->objectName(), focus);
        }
    }

    void orderCheck_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("found");
        const QDate day = R209FormFixture::Day;
        // Order 100 belongs to manifest 10 and is billed on the fixture's day. Order 101 is billed
        // later but within ten days, so only the wider range finds it. An order must fit the
        // company, the dates and, if one is given, the manifest.
        QTest::newRow("found") << QString() << QStringLiteral("100") << day << true;
        QTest::newRow("billed after the range") << QString() << QStringLiteral("101") << day << false;
        QTest::newRow("billed inside a wider range") << QString() << QStringLiteral("101") << day.addDays(10) << true;
        QTest::newRow("on another manifest") << QStringLiteral("11") << QStringLiteral("100") << day << false;
        QTest::newRow("on the typed manifest") << QStringLiteral("10") << QStringLiteral("100") << day << true;
        QTest::newRow("another company's order") << QString() << QStringLiteral("200") << day << false;
    }
    void orderCheck()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, order);
        QFETCH(QDate, to);
        QFETCH(bool, found);
        setDates(R209FormFixture::Day, to);
        // Set directly instead of typed: the field never gets the focus, so its own Exit check
        // does not add a message to those counted below.
        if (!manifest.isEmpty())
            form->edtRomaneio->setValue(manifest.toDouble());
        ModalCatcher watcher;
        typeAndLeave(form->edtPedido, order);
        if (found) {
            QCOMPARE(watcher.texts(), QStringList());
            QCOMPARE(form->txtPedido->text(), QString());
        } else {
            QCOMPARE(watcher.texts(), QStringList{QStringLiteral("ATENÇÃO! Pedido não localizado. Por favor verifique.")});
            QCOMPARE(watcher.iconNames(), QStringList{QStringLiteral("warning")});
            QCOMPARE(form->txtPedido->text(), QStringLiteral("< Todos >"));
            // The focus returns to the order, although typeAndLeave() had already moved it to the
            // check box.
            QCOMPARE(form->focusWidget(), form->edtPedido);
        }
    }

    void manifestCheck_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<bool>("found");
        // A manifest counts as found only with an invoice and in the session's company. Numbers 11
        // and 12 fail on one of these each and give the same message as the unknown 99.
        QTest::newRow("with invoice") << QStringLiteral("10") << true;
        QTest::newRow("without invoice") << QStringLiteral("11") << false;
        QTest::newRow("another company's") << QStringLiteral("12") << false;
        QTest::newRow("unknown") << QStringLiteral("99") << false;
    }
    void manifestCheck()
    {
        QFETCH(QString, manifest);
        QFETCH(bool, found);
        // The manifest check ignores the dates, even empty ones.
        setDates(QDate(1899, 12, 30), QDate(1899, 12, 30));
        ModalCatcher watcher;
        typeAndLeave(form->edtRomaneio, manifest);
        QCOMPARE(watcher.texts().isEmpty(), found);
        QCOMPARE(form->txtRomaneio->text(), found ? QString() : QStringLiteral("< Todos >"));
        if (!found)
            QCOMPARE(watcher.texts(), QStringList{QStringLiteral("ATENÇÃO! Romaneio não localizado. Por favor verifique.")});
    }

    void emptyNumberBecomesZero()
    {
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        ModalCatcher watcher;
        typeAndLeave(form->edtPedido, QStringLiteral("100"));
        QCOMPARE(form->txtPedido->text(), QString());
        typeAndLeave(form->edtPedido, QString());
        // A field left blank becomes 0, which means all orders. It is not looked up, so no message
        // appears.
        QCOMPARE(form->edtPedido->text(), QStringLiteral("0"));
        QCOMPARE(form->txtPedido->text(), QStringLiteral("< Todos >"));
        QCOMPARE(watcher.texts(), QStringList());
    }

    void leavingTheOrderChecksTheDatesFirst()
    {
        setDates(QDate(1899, 12, 30), R209FormFixture::Day);
        ModalCatcher watcher;
        // The order is left blank and would pass on its own. The message can therefore only come
        // from the dates, and the focus goes to the missing date instead of the order.
        typeAndLeave(form->edtPedido, QString());
        QCOMPARE(watcher.texts(), QStringList{QStringLiteral("Atenção! Informe a Data Inicial do Faturamento.")});
        QCOMPARE(form->focusWidget(), form->edtDataInicial);
    }

    void f3OpensTheSearch_data()
    {
        // The modifiers are stored as int to keep the column type plain, and are turned back into
        // flags when the key is sent.
        QTest::addColumn<int>("modifiers");
        QTest::newRow("plain") << int(Qt::NoModifier);
        QTest::newRow("shift") << int(Qt::ShiftModifier);
        QTest::newRow("ctrl") << int(Qt::ControlModifier);
    }
    void f3OpensTheSearch()
    {
        QFETCH(int, modifiers);
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        form->edtPedido->setFocus(Qt::TabFocusReason);
        QStringList shown;
        ModalCatcher watcher([&](QWidget *w) {
            shown.append(w->objectName());
            static_cast<QDialog *>(w)->reject();
        });
        QTest::keyClick(form->edtPedido, Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
        // Exactly one search window, whichever modifier is held.
        QCOMPARE(shown, QStringList{QStringLiteral("F_PesquisaGlobal7")});
        // Cancelling leaves the field unchanged.
        QCOMPARE(form->edtPedido->text(), QStringLiteral("0"));
    }

    void searchesFillTheField()
    {
        setDates(R209FormFixture::Day, R209FormFixture::Day.addDays(10));
        // Accepts at once without choosing, so the field receives the row the search opens on. The
        // results below therefore also test the order of the lists.
        ModalCatcher watcher([&](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
        form->btnRomaneio->click();
        // Only manifest 10 has an invoice issued in the range.
        QCOMPARE(form->edtRomaneio->text(), QStringLiteral("10"));
        // The indicator changes only when the field is left.
        QCOMPARE(form->txtRomaneio->text(), QStringLiteral("< Todos >"));
        // The manifest field now holds 10, so this search is narrowed to that manifest. Orders 100
        // and 101 both qualify within the ten days.
        form->btnPedido->click();
        // Newest order first among those of manifest 10.
        QCOMPARE(form->edtPedido->text(), QStringLiteral("101"));
    }

    void companyWithoutNameComesLast()
    {
        // The function runs on the database before the form reads it; a company added later would
        // be missing from the list. The company must also be allowed to the user to be listed.
        session.open(1, [](R209FormFixture &db) {
            db.exec(QStringLiteral("INSERT INTO zovek_fis.empresa(codigo_empresa, razao_social, sif) VALUES (3, NULL, 9)"));
            db.allowCompany(3);
        });
        QCOMPARE(form->cmbEmpresa->count(), 3);
        QCOMPARE(form->cmbEmpresa->itemText(0), QStringLiteral("( 01) Frigorífico Boi Bom"));
        QCOMPARE(form->cmbEmpresa->itemText(1), QStringLiteral("(###) Zeta Alimentos"));
        // Without a name only the code is left, followed by the blank that separates the two.
        QCOMPARE(form->cmbEmpresa->itemText(2), QStringLiteral("( 03) "));
    }

    void manifestsWithoutADateComeFirst()
    {
        session.open(1, [](R209FormFixture &db) {
            db.exec(QStringLiteral("INSERT INTO zovek_ven.romaneio(sequencial_romaneio, codigo_empresa, observacoes, data, "
                                   "placa_veiculo) VALUES (13, 1, 'Sem data', NULL, 'DDD1234'), "
                                   "(14, 1, 'Mais nova', '2026-03-12 00:00:00', 'EEE5678')"));
            // Both new manifests need an invoice issued within the range, otherwise the search
            // would not list them and their order could not be seen.
            db.exec(QStringLiteral("INSERT INTO zovek_mat.nota_saida VALUES "
                                   "(4, 100, 13, 5003, '2026-03-10 08:00:00', '2026-03-10 09:00:00'), "
                                   "(5, 100, 14, 5004, '2026-03-10 08:00:00', '2026-03-10 09:00:00')"));
        });
        setDates(R209FormFixture::Day, R209FormFixture::Day.addDays(1));
        QList<int> listed;
        ModalCatcher watcher([&](QWidget *w) {
            // Read inside the callback, while the search is still open; the dialog is rejected
            // only afterwards.
            const ResultSetModel &manifests = session.search->resultSet();
            for (qsizetype row = 0; row < manifests.recordCount(); ++row)
                listed.append(manifests.value(row, 0).toInt());
            static_cast<QDialog *>(w)->reject();
        });
        form->btnRomaneio->click();
        QCOMPARE(watcher.texts(), QStringList());
        // 13 has no date and leads, then the dated ones follow from newest to oldest: 14 of 12
        // March before 10. Backends differ in where they sort NULL by default, so this holds on
        // both only if the query settles it.
        QCOMPARE(listed, QList<int>({13, 14, 10}));
    }

    void previewOpensAndIsReleased()
    {
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        QStringList shown;
        bool pictureTaken = false;
        ModalCatcher watcher([&](QWidget *w) {
            shown.append(QString::fromLatin1(w->metaObject()->className()));
            if (auto *preview = qobject_cast<TCF_Preview7 *>(w)) {
                // The global pointer names the open preview. After the window is closed it must be
                // null again, which is checked below the click.
                QCOMPARE(CF_Preview7, preview);
                pictureTaken = savePicture(preview, QStringLiteral("r209-preview"));
            }
            w->close();
        });
        form->B_Visualiza->click();
        QCOMPARE(shown, QStringList{QStringLiteral("r209::TCF_Preview7")});
        QVERIFY(pictureTaken);
        QCOMPARE(CF_Preview7, nullptr);
        // The form keeps the report's rows after the preview is gone, so they can still be counted
        // here.
        QCOMPARE(form->cds_Relatorio().rowCount(), 1);
        QCOMPARE(watcher.texts(), QStringList());
    }

    void printsToAPdfFile()
    {
        QTemporaryDir dir;
        // The directory is temporary and is removed with its content when the case ends, so the
        // file must be read before that.
        form->pdfFile = dir.filePath(QStringLiteral("r209.pdf"));
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        form->edtRomaneio->setValue(10);
        ModalCatcher watcher;
        form->B_Imprime->click();
        QCOMPARE(watcher.texts(), QStringList());
        // Columns layout is asked for when the text is extracted; the checks below look for
        // captions, the period and values of the row.
        const QString text = PdfText::extract(form->pdfFile, PdfText::Layout::Columns);
        QVERIFY2(text.contains(QStringLiteral("Rastreabilidade Expedição")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("( 01) Frigorífico Boi Bom")));
        QVERIFY(text.contains(QStringLiteral("10/03/2026 à 10/03/2026")));
        QVERIFY(text.contains(QStringLiteral("Picanha")));
        QVERIFY(text.contains(QStringLiteral("74,750")));
        QVERIFY(text.contains(QStringLiteral("1234010326øøøø")));

        // The print job is named after the report, not "Report".
        QProcess pdfinfo;
        // Needs the pdfinfo program on the path. If it cannot be started its output is empty, and
        // the check below fails.
        pdfinfo.start(QStringLiteral("pdfinfo"), {form->pdfFile});
        pdfinfo.waitForFinished();
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        QVERIFY2(info.contains(QStringLiteral("R209 - Rastreabilidade Expedição")), qPrintable(info));
    }

    // A print job that fails, or a range with no page in it, is reported
    // as an error; nothing passes for printed.
    void failedPrintJobsAreErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("message");
        // The directory does not exist, so the file cannot be created. From page 0 means all
        // pages, which leaves the path as the only cause of the failure.
        QTest::newRow("printer cannot start") << "nao/existe/r209.pdf" << 0 << "Não foi possível iniciar a impressão.";
        // Asks for pages 5 to 7 of a report that ends before page 5. The file name is valid, so
        // the printer itself could start.
        QTest::newRow("range past the last page") << "r209.pdf" << 5 << "Nada foi impresso";
    }

    void failedPrintJobsAreErrors()
    {
        QFETCH(QString, file);
        QFETCH(int, from);
        QFETCH(QString, message);
        QTemporaryDir dir;
        form->pdfFile = dir.filePath(file);
        form->fromPage = from;
        // For a start of 0 this gives 2, which choosePrinter() ignores.
        form->toPage = from + 2;
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        ModalCatcher watcher;
        form->B_Imprime->click();
        QCOMPARE(watcher.texts().size(), 1);
        QVERIFY2(watcher.texts().constFirst().contains(message), qPrintable(watcher.texts().constFirst()));
        // A failed job must not leave a file behind that could pass for a printed report.
        QVERIFY(!QFile::exists(form->pdfFile));
    }

    // The toolbar ends the edit of the focused field first: its check
    // complains, and the request still runs (with no rows).
    void toolbarEndsTheEditFirst()
    {
        setDates(R209FormFixture::Day, R209FormFixture::Day);
        form->edtPedido->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form->edtPedido, QStringLiteral("999"));
        QStringList shown;
        ModalCatcher watcher([&](QWidget *w) {
            shown.append(QString::fromLatin1(w->metaObject()->className()));
            w->close();
        });
        // click() does not move the focus by itself, so the order field is still being edited at
        // this point. The form has to end the edit on its own before it reads the fields.
        form->B_Visualiza->click();
        QCOMPARE(watcher.texts(), QStringList{QStringLiteral("ATENÇÃO! Pedido não localizado. Por favor verifique.")});
        QCOMPARE(shown, QStringList{QStringLiteral("r209::TCF_Preview7")});
        // The unknown order 999 stays in the request, so the preview opens without rows; the same
        // day without an order gives one row in previewOpensAndIsReleased().
        QCOMPARE(form->cds_Relatorio().rowCount(), 0);
    }
};

// Widgets need a full QApplication, which this macro creates, unlike the guiless one used for
// tests without windows.
QTEST_MAIN(R209FormTest)
#include "tst_r209form.moc"
