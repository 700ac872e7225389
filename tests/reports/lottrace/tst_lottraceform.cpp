// The "Rastreio de Lote" form offscreen (and under a real X server), on the
// embedded database and on the server: defaults and a preset code, the
// required criteria, refused codes and date ranges with their messages and
// focus, and the two searches F3 opens, filled from the database.

#include "ErrorMessage.h"
#include "ModalCatcher.h"
#include "FormSession.h"
#include "controls/DateEdit.h"
#include "controls/LookupComboBox.h"
#include "controls/TNumEdit.h"
#include "lookup/ResultSetModel.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "reports/lottrace/LotCode.h"
#include "reports/lottrace/form/TF_RRastreioLote.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace r209;

namespace {

// Drives the trace form through a FormSession that init opens anew for each test row and cleanup
// closes. The tests fill the fields directly, then either call criteria() to see which search the
// fields stand for, or click Visualiza through visualize() and check the messages and the focus
// left behind. A modal window holds up the click or key press that opened it, so ModalCatcher
// callbacks answer it from inside and the results are compared afterwards. Tests that need another
// company or server clock open the session again before they touch the fields.
const QString Code = QStringLiteral("1234010326øøøø");
const QString Required = QStringLiteral("Atenção! Informe a Rastreabilidade, o período de Abate ou o período de Produção.");

// What the code search listed, row by row: code, product, description, SIF,
// slaughter, first and last billing day.
QStringList listed(const ResultSetModel &rows)
{
    QStringList lines;
    for (qsizetype row = 0; row < rows.recordCount(); ++row) {
        QStringList values;
        // Fields are read by position from 1 to 7, so another column order in the search changes
        // the line that codeSearch expects.
        for (int field = 1; field <= 7; ++field) {
            // Days as yyyy-MM-dd, whether the backend gives a time stamp or its text.
            const QVariant value = rows.value(row, field);
            const QString text = value.toString();
            // A day sent as text looks like "2026-03-01 00:00:00": 19 characters, '-' at index 4
            // and a blank at index 10. Both that text and the ISO text of a QDateTime begin with
            // the ten characters of the day, so one cut serves both.
            const bool day = value.typeId() == QMetaType::QDateTime
                || (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(10) == QLatin1Char(' '));
            values.append(day ? text.left(10) : text);
        }
        lines.append(values.join(QLatin1Char('|')));
    }
    return lines;
}

} // namespace

class LotTraceFormTest : public QObject
{
    Q_OBJECT

    FormSession<TF_RRastreioLote> session;
    // A reference to the session's own pointer, not a copy: after session.open puts a new form
    // there, form-> reaches the new one. It is initialised from session and so has to be declared
    // after it.
    std::unique_ptr<TF_RRastreioLote> &form = session.form;

    // Clicks Visualiza and returns the messages shown; fails on any other window.
    QStringList visualize()
    {
        QStringList others;
        // Closing the window lets click() return; the name kept in others then makes the test fail
        // instead of hang.
        ModalCatcher watcher([&](QWidget *w) {
            others.append(w->objectName());
            w->close();
        });
        form->B_Visualiza->click();
        // On a mismatch QCOMPARE executes a plain return, which does not compile in a function
        // that returns a QStringList; the lambda gives it a void function to leave. The failure is
        // recorded, and visualize() still returns its texts.
        [&] { QCOMPARE(others, QStringList()); }();
        return watcher.texts();
    }

private slots:
    // The rows added here are global data: each test below runs once per backend, multiplied by
    // its own rows.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init()
    {
        // The backend has to be chosen before the session opens on it.
        FixtureDatabase::takeBackendOfGlobalRow();
        session.open();
    }
    void cleanup() { session.close(); }

    void defaults()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Rastreio de Lote"));
        QCOMPARE(form->objectName(), QStringLiteral("F_RRastreioLote"));
        QCOMPARE(form->cmbEmpresa->keyValue().toInt(), 1);
        QCOMPARE(form->cmbEmpresa->currentText(), QStringLiteral("( 01) Frigorífico Boi Bom"));
        QCOMPARE(form->cmbEmpresa->count(), 2);
        QCOMPARE(form->edtRastreabilidade->text(), QString());
        for (DateEdit *edit : {form->edtAbateInicial, form->edtAbateFinal, form->edtProducaoInicial,
                               form->edtProducaoFinal, form->edtFaturamentoInicial, form->edtFaturamentoFinal})
            QVERIFY2(edit->isEmpty(), qPrintable(edit->objectName()));
        QVERIFY(!form->ckbSomenteValidos->isChecked());
        QVERIFY(!form->ckbNovaPaginaCliente->isChecked());
    }

    void presetCodeAndCompany()
    {
        // Replaces the session that init opened, this time presetting the form. Company 150
        // appears as ### in the caption, so the key value is what tells which company is selected.
        session.open(1, {}, [](TF_RRastreioLote &f) { f.preset(150, Code); });
        QCOMPARE(form->cmbEmpresa->keyValue().toInt(), 150);
        QCOMPARE(form->cmbEmpresa->currentText(), QStringLiteral("(###) Zeta Alimentos"));
        QCOMPARE(form->edtRastreabilidade->text(), Code);
        QCOMPARE(form->focusWidget(), form->edtRastreabilidade);
    }

    void codesAreSplitAndDeduplicated()
    {
        // Semicolons, commas and line breaks all separate. The second A1 is dropped and the first
        // keeps its place, and the empty pieces of ";; " yield no code.
        QCOMPARE(TF_RRastreioLote::splitCodes(QStringLiteral(" A1 ; B2,A1\n C3 ;; ")),
                 QStringList({QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}));
    }

    // Without a code, a slaughter window or a production window nothing is
    // searched: the message, and the focus on the code field.
    void requiredCriteria_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("only billing dates") << QStringLiteral("billing") << false;
        QTest::newRow("only SIF and product") << QStringLiteral("sif") << false;
        QTest::newRow("a code") << QStringLiteral("code") << true;
        QTest::newRow("slaughter from") << QStringLiteral("slaughter") << true;
        QTest::newRow("production to") << QStringLiteral("production") << true;
    }
    void requiredCriteria()
    {
        QFETCH(QString, fill);
        QFETCH(bool, accepted);
        // The row "nothing" matches no branch and leaves the form as it opened. The slaughter and
        // production rows set one end only, since a window open on one side is enough to search.
        if (fill == QLatin1String("billing")) {
            form->edtFaturamentoInicial->setDate(R209FormFixture::Day);
            form->edtFaturamentoFinal->setDate(R209FormFixture::Day);
        } else if (fill == QLatin1String("sif")) {
            form->edtSif->setValue(1234);
            form->edtProduto->setText(QStringLiteral("55"));
        } else if (fill == QLatin1String("code")) {
            form->edtRastreabilidade->setText(Code);
        } else if (fill == QLatin1String("slaughter")) {
            form->edtAbateInicial->setDate(QDate(2026, 3, 1));
        } else if (fill == QLatin1String("production")) {
            form->edtProducaoFinal->setDate(QDate(2026, 3, 2));
        }
        // Takes the focus off the code field, so that finding it there later proves that the
        // refusal moved it.
        form->ckbSomenteValidos->setFocus(Qt::TabFocusReason);
        if (accepted) {
            // criteria() reports a refusal by throwing; errorOf turns that into its message, and
            // an empty string means the fields were accepted.
            QCOMPARE(errorOf([&] { (void)form->criteria(); }), QString());
            return;
        }
        QCOMPARE(visualize(), QStringList{Required});
        QCOMPARE(form->focusWidget(), form->edtRastreabilidade);
        // The refusal must come before the search, so the report's data set holds no rows.
        QCOMPARE(form->cds_Relatorio().rowCount(), 0);
    }

    void refusedCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refused");
        QTest::newRow("the dash of a lot without trace") << QStringLiteral("-") << QStringLiteral("-");
        QTest::newRow("a SIF that did not fit") << QStringLiteral("#####010326øøøø") << QStringLiteral("#####010326øøøø");
        // The first code is good, so the form has to check each code by itself and show the
        // message for the "-" alone.
        QTest::newRow("second of two") << (Code + QStringLiteral("; -")) << QStringLiteral("-");
    }
    void refusedCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        // The expected message comes from LotCode::parse itself, so the form must pass its text on
        // unchanged. The check that follows keeps an empty message from counting as a match.
        const QString message = errorOf([&] { LotCode::parse(refused); });
        QVERIFY(!message.isEmpty());
        form->edtRastreabilidade->setText(typed);
        form->ckbSomenteValidos->setFocus(Qt::TabFocusReason);
        QCOMPARE(visualize(), QStringList{message});
        QCOMPARE(form->focusWidget(), form->edtRastreabilidade);
    }

    void dateRanges_data()
    {
        // Holds the common start of two object names: edtAbate becomes edtAbateInicial and
        // edtAbateFinal.
        QTest::addColumn<QString>("window");
        QTest::newRow("slaughter") << QStringLiteral("edtAbate");
        QTest::newRow("production") << QStringLiteral("edtProducao");
        QTest::newRow("billing") << QStringLiteral("edtFaturamento");
    }
    void dateRanges()
    {
        QFETCH(QString, window);
        // A code satisfies the required criteria, so only the date range is left to be refused,
        // even for the billing window, which is not enough by itself.
        form->edtRastreabilidade->setText(Code);
        auto *from = form->findChild<DateEdit *>(window + QStringLiteral("Inicial"));
        auto *to = form->findChild<DateEdit *>(window + QStringLiteral("Final"));
        QVERIFY(from && to);
        // Ten March to nine March is reversed by a single day, the closest case to a valid one-day
        // window. The focus must land on the end date, not on the code.
        from->setDate(QDate(2026, 3, 10));
        to->setDate(QDate(2026, 3, 9));
        QCOMPARE(visualize(), QStringList{QStringLiteral("Atenção! A Data Final não pode ser menor que a Data Inicial.")});
        QCOMPARE(form->focusWidget(), to);
        // One open end is a window of its own.
        to->clear();
        QCOMPARE(errorOf([&] { (void)form->criteria(); }), QString());
    }

    void criteriaFromTheFields()
    {
        form->edtRastreabilidade->setText(Code + QStringLiteral("; 1234020326øøøø"));
        form->edtSif->setValue(1234);
        form->edtProduto->setText(QStringLiteral(" 55 "));
        form->edtAbateInicial->setDate(QDate(2026, 3, 1));
        form->edtFaturamentoFinal->setDate(QDate(2026, 3, 31));
        form->ckbSomenteValidos->setChecked(true);
        const LotTraceCriteria criteria = form->criteria();
        QCOMPARE(criteria.company, 1);
        QCOMPARE(criteria.codes, QStringList({Code, QStringLiteral("1234020326øøøø")}));
        QCOMPARE(criteria.sif, 1234);
        QCOMPARE(criteria.product, QStringLiteral("55"));
        QCOMPARE(criteria.slaughterFrom, QDate(2026, 3, 1));
        // Ends left empty must come out as null dates, so that a half-open window is not closed
        // with some default day.
        QVERIFY(criteria.slaughterTo.isNull());
        QVERIFY(criteria.productionFrom.isNull() && criteria.productionTo.isNull());
        QVERIFY(criteria.billingFrom.isNull());
        QCOMPARE(criteria.billingTo, QDate(2026, 3, 31));
        QVERIFY(criteria.unexpiredOnly);
        // The server's day is read with the lines, in their transaction.
        QVERIFY(criteria.today.isNull());
    }

    // F3 on the code field: the codes shipped in the billing window (or the
    // last twelve months of the server's clock), marked rows taken back.
    void codeSearch_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<qint64>("serverAheadDays");
        QTest::addColumn<QStringList>("expected");
        // The code was billed on one day only, so the first and the last billing day are both 10
        // March.
        const QString line = Code + QStringLiteral("|55|Picanha|1234|2026-03-01|2026-03-10|2026-03-10");
        QTest::newRow("billing window") << R209FormFixture::Day << R209FormFixture::Day << qint64(0) << QStringList{line};
        QTest::newRow("window without shipments") << QDate(2026, 3, 11) << QDate(2026, 3, 19) << qint64(0) << QStringList();
        // Days from this machine's date to 15 March 2026, negative once that day is past. Added to
        // the clock, they put the server on 15 March 2026 whenever the test runs, so the billing
        // of 10 March lies within the last twelve months.
        const qint64 untilMarch = QDate::currentDate().daysTo(QDate(2026, 3, 15));
        QTest::newRow("last twelve months") << QDate() << QDate() << untilMarch << QStringList{line};
        // 366 days more put the server on 16 March 2027. Twelve months back from there end at 16
        // March 2026, after the billing of 10 March, so nothing is listed.
        QTest::newRow("more than a year ago") << QDate() << QDate() << untilMarch + 366 << QStringList();
    }
    void codeSearch()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(qint64, serverAheadDays);
        QFETCH(QStringList, expected);
        // The offset is in seconds, hence 86400 for each day.
        session.open(1, [&](R209FormFixture &db) { db.setClockOffset(serverAheadDays * 86400); });
        // Rows without dates leave the billing window empty, which makes the search fall back to
        // the last twelve months.
        if (from.isValid()) {
            form->edtFaturamentoInicial->setDate(from);
            form->edtFaturamentoFinal->setDate(to);
        }
        form->edtRastreabilidade->setText(QStringLiteral("OUTRO"));
        form->edtRastreabilidade->setFocus(Qt::TabFocusReason);
        QStringList shown;
        QStringList rows;
        ModalCatcher watcher([&](QWidget *w) {
            shown.append(w->objectName());
            // Read while the search window is still open, before its button and accept() act on
            // the choice.
            rows = listed(session.multipleSearch->resultSet());
            if (auto *all = w->findChild<QToolButton *>(QStringLiteral("b_SelecionarTodos")))
                all->click();
            // accept() ends the window as a confirmed choice, where close() would cancel it. With
            // no row to mark, the code field must keep what was typed.
            static_cast<QDialog *>(w)->accept();
        });
        QTest::keyClick(form->edtRastreabilidade, Qt::Key_F3);
        QCOMPARE(watcher.texts(), QStringList());
        QCOMPARE(shown, QStringList{QStringLiteral("F_PesquisaGlobal7Report")});
        QCOMPARE(rows, expected);
        // The chosen codes join what was typed.
        QCOMPARE(form->edtRastreabilidade->text(),
                 expected.isEmpty() ? QStringLiteral("OUTRO") : QStringLiteral("OUTRO; ") + Code);
    }

    // The product field opens the plain search window, not the one with marked rows used for
    // codes. It is accepted without picking a row, and the product of the fixture must arrive in
    // the field.
    void productSearch()
    {
        form->edtProduto->setFocus(Qt::TabFocusReason);
        QStringList shown;
        ModalCatcher watcher([&](QWidget *w) {
            shown.append(w->objectName());
            static_cast<QDialog *>(w)->accept();
        });
        QTest::keyClick(form->edtProduto, Qt::Key_F3);
        QCOMPARE(shown, QStringList{QStringLiteral("F_PesquisaGlobal7")});
        QCOMPARE(form->edtProduto->text(), QStringLiteral("55"));
    }

    void companyTheUserMayNotUse()
    {
        // The preset code is good, so the company is the only thing to refuse, and the focus must
        // go to the company box instead of the code field.
        session.open(1, {}, [](TF_RRastreioLote &f) { f.preset(2, Code); });
        QCOMPARE(visualize(), QStringList{QStringLiteral("Atenção! Informe uma Empresa que o usuário pode usar.")});
        QCOMPARE(form->focusWidget(), form->cmbEmpresa);
    }
};

QTEST_MAIN(LotTraceFormTest)
#include "tst_lottraceform.moc"
