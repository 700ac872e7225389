// The R209 form and its searches used from the keyboard, offscreen on the
// embedded database and on the server: dates typed into the "Faturamento" boxes with key clicks, a box
// cleared by hand, and the search grids showing and searching dates as the
// user reads them.

#include "ModalCatcher.h"
#include "R209FormSession.h"
#include "controls/DateEdit.h"
#include "controls/TNumEdit.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "controls/LookupComboBox.h"
#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace r209;

namespace {

// A name much wider than a default column. init() writes it over every customer, so the last
// column of the order search has a text that fits only when the column gets extra room.
const QString LongName = QStringLiteral("Casa de Carnes e Frigorífico Boi Bom Comércio de Alimentos Ltda");

// What the grid of the search dialog shows when it opens.
struct GridSeen
{
    // titles, widths and contentWidths share one index, the model column, and each entry of rows
    // holds its texts in the same column order.
    QStringList titles;
    QList<QStringList> rows;
    QList<int> widths;
    int viewportWidth = 0;
    QList<int> contentWidths; // the widest text of each column, title included
};

// Copies everything the checks need out of the grid while its dialog is still open, so that the
// test can compare after the dialog has closed. The texts come from the model's display role, so a
// date arrives formatted as the user reads it, not as a QDate.
GridSeen seeGrid(QTableView *grid)
{
    GridSeen seen;
    QAbstractItemModel *model = grid->model();
    const QFontMetrics cells(grid->font());
    // The header can have a font of its own, so titles are measured with it and cells with the
    // grid's font.
    const QFontMetrics titles(grid->horizontalHeader()->font());
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        seen.titles.append(title);
        seen.widths.append(grid->columnWidth(column));
        // Pure text widths in pixels, without cell margins: a column narrower than this surely
        // cuts its longest text.
        int widest = titles.horizontalAdvance(title);
        for (int row = 0; row < model->rowCount(); ++row)
            widest = std::max(widest, cells.horizontalAdvance(model->index(row, column).data().toString()));
        seen.contentWidths.append(widest);
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts.append(model->index(row, column).data().toString());
        seen.rows.append(texts);
    }
    seen.viewportWidth = grid->viewport()->width();
    return seen;
}

} // namespace

// Each case works on a form that init() has just opened and cleanup() closes again, so dates and
// orders left in the boxes by one case never reach the next.
class TestR209Keyboard : public QObject
{
    Q_OBJECT

    R209FormSession<> session;
    // A reference to the session's own pointer, not a copy: after every open() it shows the new
    // form. It has to be declared after session, because members are initialised in the order of
    // their declaration.
    std::unique_ptr<TF_RRastreabilidadeExpedicao> &form = session.form;

private slots:
    // Every case runs on the embedded database and on the server.
    void initTestCase_data() { FixtureDatabase::addBackendRows(); }
    void init()
    {
        // The global data row names the backend, so it is taken before the session opens anything
        // on it.
        FixtureDatabase::takeBackendOfGlobalRow();
        session.open(1, [](R209FormFixture &db) {
            // Without a WHERE every manifest gets the same exit date, which is why the manifest
            // search below expects 11/03/2026.
            db.exec(QStringLiteral("UPDATE zovek_ven.romaneio SET data_saida = '2026-03-11 00:00:00'"));
            db.exec(QStringLiteral("UPDATE zovek_fin.cliente SET razao_social = ?"), {LongName});
        });
    }
    void cleanup() { session.close(); }

    // Three ways of entering the box times two ways of typing give six rows for the same date,
    // then four rows follow for short, impossible and unfinished input. 01/12 tells day from
    // month: read the other way round it would give 12 January instead of 1 December.
    void typedDates_data()
    {
        QTest::addColumn<QString>("start"); // where the typing starts
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid: the box is empty
        const QDate first(2026, 12, 1);
        for (const QString &start : {QStringLiteral("select all"), QStringLiteral("home"), QStringLiteral("tab")}) {
            QTest::addRow("%s, digits only", qPrintable(start)) << start << QStringLiteral("01122026") << first;
            QTest::addRow("%s, with slashes", qPrintable(start)) << start << QStringLiteral("01/12/2026") << first;
        }
        // Here the slash has to end the one-digit day and month: 1/2/2027 becomes 1 February,
        // shown as 01/02/2027.
        QTest::newRow("one-digit day and month") << QStringLiteral("select all") << QStringLiteral("1/2/2027")
                                                 << QDate(2027, 2, 1);
        // Six digits split as 31, 12 and 26, and the short year lands in this century.
        QTest::newRow("two-digit year") << QStringLiteral("select all") << QStringLiteral("311226") << QDate(2026, 12, 31);
        // February has no 31st, so the box must end up empty rather than roll over to 3 March.
        QTest::newRow("no such day") << QStringLiteral("select all") << QStringLiteral("31022026") << QDate();
        QTest::newRow("too few digits") << QStringLiteral("select all") << QStringLiteral("0112") << QDate();
    }
    void typedDates()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        DateEdit *edit = form->edtDataInicial;
        if (start == QStringLiteral("tab")) {
            // The Tab key is sent to the widget that really has the focus after setFocus, so the
            // case also covers the tab order from the company box to the initial date.
            form->cmbEmpresa->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            edit->setFocus(Qt::OtherFocusReason);
            if (start == QStringLiteral("select all"))
                edit->selectAll();
            else
                QTest::keyClick(edit, Qt::Key_Home);
        }
        // Guards the rest of the case: without the focus the typed keys would prove nothing about
        // entering the box this way.
        QVERIFY(edit->hasFocus());
        QTest::keyClicks(edit, typed);
        // Leaving the box ends the edit, so date and text are compared only after the Tab.
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        if (expected.isValid()) {
            QCOMPARE(edit->date(), expected);
            // The text is compared as well as the date, since short input must be rewritten in
            // full: 311226 has to read 31/12/2026.
            QCOMPARE(edit->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            QVERIFY(edit->isEmpty());
            QCOMPARE(edit->text().trimmed(), QString());
        }
    }

    // From 15/12/2026, End and Backspace take away the final 6 and the typed 5 completes
    // 15/12/2025. Day and month must survive, which they would not if the key cleared the whole
    // box or the typing restarted at the day.
    void backspaceAtTheEndEditsTheYear()
    {
        DateEdit *edit = form->edtDataFinal;
        edit->setDate(QDate(2026, 12, 15));
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->date(), QDate(2025, 12, 15));
    }

    // Each row names a date box by its object name and the message that btnPedido must give while
    // that box is empty.
    void clearedBoxesReachTheDateChecks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("initial") << QStringLiteral("edtDataInicial")
                                 << QStringLiteral("Atenção! Informe a Data Inicial do Faturamento.");
        QTest::newRow("final") << QStringLiteral("edtDataFinal")
                               << QStringLiteral("Atenção! Informe a Data Final do Faturamento.");
    }
    void clearedBoxesReachTheDateChecks()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        auto *edit = form->findChild<DateEdit *>(box);
        QVERIFY(edit);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(edit->isEmpty());
        // The catcher must exist before the click, because click() returns only after the modal
        // dialog has been closed. The cast relies on each modal window here being a QDialog.
        ModalCatcher watcher([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        form->btnPedido->click();
        // The whole list is compared, so a second message or an opened search with texts of its
        // own would fail too.
        QCOMPARE(watcher.texts(), QStringList{message});
        // Asks the form which child holds its focus, which works even when the offscreen window is
        // not the active one.
        QCOMPARE(form->focusWidget(), edit);
        // A date typed again into the cleared box counts.
        edit->selectAll();
        QTest::keyClicks(edit, R209FormFixture::Day.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->date(), R209FormFixture::Day);
    }

    // Both searches show their date column as dd/MM/yyyy, and the last
    // column takes the free width while the others fit their texts.
    void searchGridsShowDates_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dateTitle");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("manifests") << QStringLiteral("btnRomaneio") << QStringLiteral("Data Saída")
                                   << QStringList{QStringLiteral("11/03/2026")};
        // The 9th appears twice because two orders share that date. The comparison sorts both
        // lists, so row order is free but the number of repeats counts.
        QTest::newRow("orders") << QStringLiteral("btnPedido") << QStringLiteral("Data Emissão")
                                << QStringList{QStringLiteral("09/03/2026"), QStringLiteral("19/03/2026"),
                                               QStringLiteral("09/03/2026")};
    }
    void searchGridsShowDates()
    {
        QFETCH(QString, button);
        QFETCH(QString, dateTitle);
        QFETCH(QStringList, dates);
        // Both dates are filled because an empty one makes the order button stop with a message
        // instead of opening the search. The ten days reach from the 9th to the 19th of March.
        form->edtDataInicial->setDate(R209FormFixture::Day);
        form->edtDataFinal->setDate(R209FormFixture::Day.addDays(10));
        GridSeen seen;
        ModalCatcher watcher([&](QWidget *w) {
            // If the dialog has no such grid, seen stays empty and the title check after the click
            // fails with a clear message.
            if (auto *grid = w->findChild<QTableView *>(QStringLiteral("DBGrid1")))
                seen = seeGrid(grid);
            static_cast<QDialog *>(w)->reject();
        });
        form->findChild<QToolButton *>(button)->click();
        QVERIFY(watcher.texts().isEmpty());
        const int column = int(seen.titles.indexOf(dateTitle));
        QVERIFY2(column >= 0, qPrintable(seen.titles.join(QLatin1Char(','))));
        QStringList shown;
        for (const QStringList &row : std::as_const(seen.rows))
            shown.append(row[column]);
        std::sort(shown.begin(), shown.end());
        std::sort(dates.begin(), dates.end());
        QCOMPARE(shown, dates);
        int total = 0;
        // The last column is left out of the text check: it takes whatever width remains, and in
        // the order search it holds LongName, which may not fit at the opening size.
        for (int i = 0; i < seen.widths.size(); ++i) {
            total += seen.widths[i];
            if (i + 1 < seen.widths.size())
                QVERIFY2(seen.widths[i] >= seen.contentWidths[i], qPrintable(seen.titles[i]));
        }
        // Together the columns must cover the viewport, leaving no empty strip at the right. A
        // larger total is fine, as the grid can scroll.
        QVERIFY2(total >= seen.viewportWidth, qPrintable(QStringLiteral("%1 < %2").arg(total).arg(seen.viewportWidth)));
    }

    void customerNameIsReadable()
    {
        form->edtDataInicial->setDate(R209FormFixture::Day);
        form->edtDataFinal->setDate(R209FormFixture::Day.addDays(10));
        GridSeen seen;
        bool fitted = false;
        ModalCatcher watcher([&](QWidget *w) {
            auto *grid = w->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            // The dialog as wide as a long name needs: the name column gets the
            // room once the new width has reached the grid's header (queued).
            w->resize(900, w->height());
            // qWaitFor keeps the event loop running, so the queued resize can reach the header,
            // and it gives up after its time limit. Each try reads the grid again, so seen holds
            // the latest widths for the failure message.
            fitted = QTest::qWaitFor([&] {
                seen = seeGrid(grid);
                return !seen.widths.isEmpty() && seen.widths.constLast() >= seen.contentWidths.constLast();
            });
            static_cast<QDialog *>(w)->reject();
        });
        form->btnPedido->click();
        const int column = int(seen.titles.indexOf(QStringLiteral("Cliente")));
        // The wait above measures the last column, so this makes sure that the last column is
        // indeed the customer's.
        QCOMPARE(column, seen.titles.size() - 1);
        QVERIFY2(fitted, qPrintable(QStringLiteral("%1 < %2").arg(seen.widths[column]).arg(seen.contentWidths[column])));
    }

    // A word search on a date column matches the text the grid shows.
    void wordSearchOnADate_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("chosen"); // the order taken back, empty when several rows remain
        QTest::addColumn<int>("rows");
        QTest::newRow("=") << QStringLiteral("=") << QStringLiteral("19/03/2026") << QStringLiteral("101") << 1;
        QTest::newRow(">") << QStringLiteral(">") << QStringLiteral("10/03/2026") << QStringLiteral("101") << 1;
        QTest::newRow("<=") << QStringLiteral("<=") << QStringLiteral("09/03/2026") << QString() << 2;
        QTest::newRow("Iniciado") << QStringLiteral("Iniciado") << QStringLiteral("19/03") << QStringLiteral("101") << 1;
        QTest::newRow("Contendo") << QStringLiteral("Contendo") << QStringLiteral("/03/2026") << QString() << 3;
        QTest::newRow("Finalizado") << QStringLiteral("Finalizado") << QStringLiteral("2025") << QString() << 0;
    }
    void wordSearchOnADate()
    {
        QFETCH(QString, operador);
        QFETCH(QString, word);
        QFETCH(QString, chosen);
        QFETCH(int, rows);
        form->edtDataInicial->setDate(R209FormFixture::Day);
        form->edtDataFinal->setDate(R209FormFixture::Day.addDays(10));
        // Stays -1 when the search closes the dialog by itself, so it cannot be mistaken for a
        // grid with zero rows.
        int rowsLeft = -1;
        ModalCatcher watcher([&](QWidget *w) {
            w->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("Data Emissão"));
            w->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->setCurrentText(operador);
            w->findChild<QLineEdit *>(QStringLiteral("Word_Search"))->setText(word);
            w->findChild<QToolButton *>(QStringLiteral("B_Localiza"))->click();
            // A single match is taken at once and hides the dialog, so there is nothing left to
            // count or reject. With several rows or none it stays open and has to be rejected
            // here, or the click on btnPedido would never return.
            if (w->isVisible()) {
                rowsLeft = w->findChild<QTableView *>(QStringLiteral("DBGrid1"))->model()->rowCount();
                static_cast<QDialog *>(w)->reject();
            }
        });
        form->btnPedido->click();
        QVERIFY(watcher.texts().isEmpty());
        if (!chosen.isEmpty()) {
            QCOMPARE(form->edtPedido->text(), chosen);
        } else {
            QCOMPARE(rowsLeft, rows);
            // Rejecting the dialog must leave the order box at its starting 0.
            QCOMPARE(form->edtPedido->text(), QStringLiteral("0"));
        }
    }
};

QTEST_MAIN(TestR209Keyboard)
#include "tst_r209keyboard.moc"
