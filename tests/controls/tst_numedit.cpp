/*
 * Drives a numeric edit box by keys, clicks and focus changes, and checks its text, caret, beeps,
 * value and painted form. All tests but the picture build a BoxWindow, whose second edit gives the
 * focus somewhere else to go. Where keys or focus matter, the test waits in showActive for the
 * window to become active, brings the box to its starting state and only then attaches its
 * counters, so that the set-up is not counted.
 */
#include "ControlsTestSupport.h"

#include "controls/TNumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using r209::TNumEdit;
using namespace r209::test;

namespace {

// A window with the box under test and a plain line edit to move the focus to.
struct BoxWindow
{
    BoxWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        box = new TNumEdit(&window);
        // The name ends in a digit on purpose of textEqualToNameReadsZero, which sets this very
        // name as the text.
        box->setObjectName(QStringLiteral("NumEdit1"));
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.resize(240, 90);
    }

    // Focus in the box, then the given text and selection (length -1: all).
    void edit(const QString &text, int selectionStart, int selectionLength)
    {
        // The focus has to come first: entering the box rewrites its text and selects it, so a
        // text of 12,5 set earlier would become 12,50.
        box->setFocus(Qt::TabFocusReason);
        box->setText(text);
        if (selectionLength < 0)
            box->selectAll();
        else if (selectionLength > 0)
            box->setSelection(selectionStart, selectionLength);
        else
            box->setCursorPosition(selectionStart);
    }

    // Owns both edits as their parent and deletes them with the struct; the two pointers below own
    // nothing.
    QWidget window;
    TNumEdit *box = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

class NumEditTest : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void unfocusedPainting_data();
    void unfocusedPainting();
    void changingDecimalsRoundsTheText();
    void boxLoadedWithoutValueStartsAtZero();
    void textEqualToNameReadsZero();
    void enteringNormalisesAndSelectsAll();
    void rangeCheck_data();
    void rangeCheck();
    void clickSelectsAllOnlyWhenItBringsTheFocus();
    void windowShortcutsWinOverBoxKeys();
    void typingStopsWhenTheBoxIsFull();
    void picture();
};

void NumEditTest::typing_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedCaret"); // -1: not checked
    QTest::addColumn<int>("beeps");

    auto s = [](const char *text) { return QString::fromUtf8(text); };

    // Digits and the decimal places.
    QTest::newRow("digits into an empty box") << 2 << s("") << 0 << 0 << s("12") << s("12") << 2 << 0;
    // Behind the last decimal there is no digit left to push out, so text and caret stay and the
    // box beeps.
    QTest::newRow("digit at the end of full decimals is refused")
        << 2 << s("12,34") << 5 << 0 << s("5") << s("12,34") << 5 << 1;
    // The caret stands between the 3 and the 4. The 5 goes in there, which makes three decimals,
    // and the last one, the 4, falls off: 12,35 with the caret behind the 5.
    QTest::newRow("digit between the decimals pushes the last out")
        << 2 << s("12,34") << 4 << 0 << s("5") << s("12,35") << 5 << 0;
    QTest::newRow("digit right behind the separator")
        << 2 << s("12,34") << 3 << 0 << s("5") << s("12,53") << 4 << 0;
    // Only the decimals are limited in number, so the integer part grows and nothing falls off.
    QTest::newRow("digit in the integer part of full decimals")
        << 2 << s("12,34") << 1 << 0 << s("7") << s("172,34") << 2 << 0;
    // The 9 takes the place of the selected 4, so there are still two decimals and none has to go.
    QTest::newRow("digit replaces a selection inside full decimals")
        << 2 << s("12,34") << 4 << 1 << s("9") << s("12,39") << 5 << 0;
    QTest::newRow("backspace inside full decimals deletes one")
        << 2 << s("12,34") << 4 << 0 << s("\b") << s("12,4") << 3 << 0;
    QTest::newRow("backspace at the end of full decimals")
        << 2 << s("12,34") << 5 << 0 << s("\b") << s("12,3") << 4 << 0;

    // The decimal separator.
    QTest::newRow("comma cuts to the decimal places behind the caret")
        << 2 << s("12345") << 1 << 0 << s(",") << s("1,23") << 2 << 0;
    // The separator goes in behind the 1, and of the 2345 that follows only two digits are kept:
    // 1,23. The result is the same as for the comma in the row before.
    QTest::newRow("full stop types the separator")
        << 2 << s("12345") << 1 << 0 << s(".") << s("1,23") << 2 << 0;
    // Just two digits follow the caret, which fit the two decimal places, so nothing is cut.
    QTest::newRow("separator with few digits behind the caret")
        << 2 << s("123") << 1 << 0 << s(",") << s("1,23") << 2 << 0;
    // A number has one separator. The key leaves 12,5 as it is and moves the caret from 1 to 3,
    // behind the comma, without a beep.
    QTest::newRow("second separator moves the caret behind the first")
        << 2 << s("12,5") << 1 << 0 << s(".") << s("12,5") << 3 << 0;
    // The old comma is part of the selection and goes with it, so the new one is typed instead of
    // only moving the caret.
    QTest::newRow("separator over the whole text is typed")
        << 2 << s("12,5") << 0 << -1 << s(",5") << s(",5") << 2 << 0;
    QTest::newRow("separator with no decimals is refused")
        << 0 << s("12") << 2 << 0 << s(",") << s("12") << 2 << 1;
    QTest::newRow("full stop with no decimals is refused")
        << 0 << s("12") << 2 << 0 << s(".") << s("12") << 2 << 1;
    QTest::newRow("number typed with its decimals")
        << 2 << s("") << 0 << 0 << s("1,5") << s("1,5") << 3 << 0;

    // The minus key.
    QTest::newRow("minus makes a positive number negative")
        << 2 << s("150") << 3 << 0 << s("-") << s("-150") << 4 << 0;
    // The key turns the sign rather than adding a character: 150, then -150, then 150 again, with
    // the caret at 3, 4 and 3.
    QTest::newRow("minus twice gives the number back")
        << 2 << s("150") << 3 << 0 << s("--") << s("150") << 3 << 0;
    QTest::newRow("minus keeps the caret beside its digit")
        << 2 << s("150") << 1 << 0 << s("-") << s("-150") << 2 << 0;
    // The caret is already in front of the sign, so it stays at 0 when the sign is removed instead
    // of moving one to the left.
    QTest::newRow("minus on a negative number at position 0")
        << 2 << s("-150") << 0 << 0 << s("-") << s("150") << 0 << 0;
    // Zero has no sign to turn, yet the key is not an error, so there is no beep.
    QTest::newRow("minus on zero does nothing")
        << 2 << s("0") << 1 << 0 << s("-") << s("0") << 1 << 0;
    // With everything selected, the key begins a new number, as a digit would, instead of turning
    // the sign of the old one.
    QTest::newRow("minus over the whole text replaces it")
        << 2 << s("150") << 0 << -1 << s("-") << s("-") << 1 << 0;
    QTest::newRow("digits after a lone minus give a negative number")
        << 2 << s("150") << 0 << -1 << s("-42") << s("-42") << 3 << 0;
    QTest::newRow("minus into an empty box")
        << 2 << s("") << 0 << 0 << s("-7") << s("-7") << 2 << 0;
    // Accepting it would give 7-150, with the sign inside the number.
    QTest::newRow("digit in front of the minus sign is refused")
        << 2 << s("-150") << 0 << 0 << s("7") << s("-150") << 0 << 1;
    QTest::newRow("separator in front of the minus sign is refused")
        << 2 << s("-150") << 0 << 0 << s(",") << s("-150") << 0 << 1;

    // Refused characters.
    QTest::newRow("letter") << 2 << s("12") << 2 << 0 << s("a") << s("12") << 2 << 1;
    QTest::newRow("blank") << 2 << s("12") << 2 << 0 << s(" ") << s("12") << 2 << 1;
    QTest::newRow("Enter") << 2 << s("12") << 2 << 0 << s("\r") << s("12") << 2 << 1;
    QTest::newRow("Escape") << 2 << s("12") << 2 << 0 << s("\x1b") << s("12") << 2 << 1;
    QTest::newRow("non-ASCII letter") << 2 << s("12") << 2 << 0 << s("ç") << s("12") << 2 << 1;
    // typeKeys sends these two codes as Ctrl+A and Ctrl+Z. A plain line edit acts on both; this
    // box refuses them with a beep.
    QTest::newRow("Ctrl+A") << 2 << s("12") << 2 << 0 << s("\x01") << s("12") << 2 << 1;
    QTest::newRow("Ctrl+Z") << 2 << s("12") << 2 << 0 << s("\x1a") << s("12") << 2 << 1;

    // Keys outside the filter.
    QTest::newRow("Delete is not filtered")
        << 2 << s("12,34") << 0 << 0 << s("\x7f") << s("2,34") << 0 << 0;
    // A digit typed at this caret position would beep, but copying enters nothing and must stay
    // silent.
    QTest::newRow("Ctrl+C at the end of full decimals copies without a beep")
        << 2 << s("12,34") << 5 << 0 << s("\x03") << s("12,34") << 5 << 0;
    // The clipboard holds "7" (see typing()).
    QTest::newRow("Ctrl+V at the end of full decimals is refused")
        << 2 << s("12,34") << 5 << 0 << s("\x16") << s("12,34") << 5 << 1;
    // The pasted 7 is treated like a typed digit: it goes in behind the 3 and the 4 is pushed out,
    // which leaves 12,37.
    QTest::newRow("Ctrl+V inside full decimals drops the last digit")
        << 2 << s("12,34") << 4 << 0 << s("\x16") << s("12,37") << 5 << 0;
    // There are no full decimals to protect here, so the 7 is simply added.
    QTest::newRow("Ctrl+V pastes without the filter")
        << 2 << s("12") << 2 << 0 << s("\x16") << s("127") << 3 << 0;
}

void NumEditTest::typing()
{
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, keys);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedCaret);
    QFETCH(int, beeps);

    BoxWindow w;
    QVERIFY(showActive(&w.window));
    // The Ctrl+V rows paste this digit. It is set for each row, so that nothing left in the
    // clipboard from before can decide the result.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    // Has to come before the text, because changing the decimals rewrites what the box holds: at
    // no decimals, 2,50 becomes 3.
    w.box->setDecimals(decimals);
    w.edit(text, selectionStart, selectionLength);

    BeepCounter beepCounter;
    typeKeys(w.box, keys);

    QCOMPARE(w.box->text(), expectedText);
    if (expectedCaret >= 0)
        QCOMPARE(w.box->cursorPosition(), expectedCaret);
    QCOMPARE(beepCounter.count(), beeps);
}

void NumEditTest::unfocusedPainting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("showSeparator");
    QTest::addColumn<QString>("painted");
    QTest::addColumn<double>("value");

    QTest::newRow("no text, two decimals") << QString() << 2 << true << QStringLiteral("0,00") << 0.0;
    // The text has three decimals. The painted form rounds them to two, while the value still
    // reads all three.
    QTest::newRow("millions with separators")
        << QStringLiteral("1234567,891") << 2 << true << QStringLiteral("1.234.567,89") << 1234567.891;
    QTest::newRow("millions without separators")
        << QStringLiteral("1234567,891") << 2 << false << QStringLiteral("1234567,89") << 1234567.891;
    // The letter is skipped both for painting and for the value, but it stays in the stored text.
    QTest::newRow("raw text is not rewritten, only painted")
        << QStringLiteral("12a3") << 0 << true << QStringLiteral("123") << 123.0;
    QTest::newRow("page number 1000") << QStringLiteral("1000") << 0 << true << QStringLiteral("1.000") << 1000.0;
}

void NumEditTest::unfocusedPainting()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, showSeparator);
    QFETCH(QString, painted);
    QFETCH(double, value);

    BoxWindow w;
    w.box->setDecimals(decimals);
    w.box->setShowSeparator(showSeparator);
    w.box->setText(text);
    QCOMPARE(w.box->formattedText(), painted);
    QCOMPARE(w.box->text(), text);
    // Compared with a tolerance, since the box's long double need not narrow to exactly the double
    // in the table.
    QVERIFY(qAbs(double(w.box->value()) - value) < 1e-9);
}

void NumEditTest::changingDecimalsRoundsTheText()
{
    BoxWindow w;
    // No decimals were set before this, so the 2,50 below also shows that a new box has two.
    w.box->setValue(2.5L);
    QCOMPARE(w.box->text(), QStringLiteral("2,50"));
    // The rounding goes into the text itself, and the value is read from that text, so it becomes
    // 3 as well.
    w.box->setDecimals(0);
    QCOMPARE(w.box->text(), QStringLiteral("3"));
    QCOMPARE(double(w.box->value()), 3.0);

    w.box->setValue(1234567.891L);
    QCOMPARE(w.box->text(), QStringLiteral("1234568"));
    // Decimals that were rounded away do not come back: 1234568 gets ,00 and not ,89.
    w.box->setDecimals(2);
    QCOMPARE(w.box->text(), QStringLiteral("1234568,00"));
}

void NumEditTest::boxLoadedWithoutValueStartsAtZero()
{
    BoxWindow w;
    QCOMPARE(w.box->text(), QString());
    // Setting the decimals writes the current value back as text. An empty box reads as zero, so a
    // 0 appears where there was nothing.
    w.box->setDecimals(0);
    QCOMPARE(w.box->text(), QStringLiteral("0"));
    QCOMPARE(double(w.box->value()), 0.0);
}

void NumEditTest::textEqualToNameReadsZero()
{
    BoxWindow w;
    // Read as an ordinary text, with its letters dropped, the name would give 1; a text equal to
    // the name counts as no value.
    w.box->setText(QStringLiteral("NumEdit1"));
    QCOMPARE(double(w.box->value()), 0.0);
    // One character more and it is no longer the name, so the usual reading applies: the letters
    // are dropped and 12 remains.
    w.box->setText(QStringLiteral("NumEdit12"));
    QCOMPARE(double(w.box->value()), 12.0);
}

void NumEditTest::enteringNormalisesAndSelectsAll()
{
    BoxWindow w;
    QVERIFY(showActive(&w.window));
    // With the focus elsewhere, the text can be set without entering the box, and the Backtab
    // below is a real entry.
    w.other->setFocus();
    w.box->setText(QStringLiteral("12,5"));

    QSignalSpy entered(w.box, &TNumEdit::entered);
    // The box was created before the other edit and so comes before it in the tab order.
    QTest::keyClick(w.other, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(w.box->hasFocus());
    QCOMPARE(w.box->text(), QStringLiteral("12,50"));
    QCOMPARE(w.box->selectedText(), QStringLiteral("12,50"));
    QCOMPARE(entered.count(), 1);

    // Leaving does not rewrite the text.
    w.box->setText(QStringLiteral("7,1"));
    QSignalSpy exited(w.box, &TNumEdit::exited);
    QTest::keyClick(w.box, Qt::Key_Tab);
    QVERIFY(w.other->hasFocus());
    QCOMPARE(w.box->text(), QStringLiteral("7,1"));
    // The second decimal is added in the painted form only; the stored text keeps the 7,1 it was
    // given.
    QCOMPARE(w.box->formattedText(), QStringLiteral("7,10"));
    QCOMPARE(exited.count(), 1);
}

void NumEditTest::rangeCheck_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<bool>("passes");

    QTest::newRow("above the maximum, handler set") << 1.0 << 10.0 << QStringLiteral("11") << true << false;
    QTest::newRow("above the maximum, no handler") << 1.0 << 10.0 << QStringLiteral("11") << false << false;
    QTest::newRow("below the minimum") << 1.0 << 10.0 << QStringLiteral("0") << true << false;
    QTest::newRow("on the maximum") << 1.0 << 10.0 << QStringLiteral("10") << true << true;
    // Two bounds of zero mean that no range was set, so even 99999 passes.
    QTest::newRow("both bounds zero: no check") << 0.0 << 0.0 << QStringLiteral("99999") << true << true;
    // The check is off only when both bounds are zero. Here the maximum of 0 still applies, and 5
    // is above it.
    QTest::newRow("minimum alone refuses positive values") << 1.0 << 0.0 << QStringLiteral("5") << true << false;
}

void NumEditTest::rangeCheck()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(QString, typed);
    QFETCH(bool, withHandler);
    QFETCH(bool, passes);

    BoxWindow w;
    w.box->setDecimals(0);
    w.box->setMinValue(minValue);
    w.box->setMaxValue(maxValue);
    QVERIFY(showActive(&w.window));
    w.box->setFocus(Qt::TabFocusReason);
    w.box->selectAll();
    typeKeys(w.box, typed);

    QSignalSpy exited(w.box, &TNumEdit::exited);
    int handlerCalls = 0;
    if (withHandler)
        connect(w.box, &TNumEdit::outOfRange, w.box, [&handlerCalls] { ++handlerCalls; });
    BeepCounter beeps;
    EventCounter otherFocusIn(w.other, QEvent::FocusIn);

    QTest::keyClick(w.box, Qt::Key_Tab);

    if (passes) {
        QVERIFY(w.other->hasFocus());
        QCOMPARE(exited.count(), 1);
        QCOMPARE(handlerCalls, 0);
        QCOMPARE(beeps.count(), 0);
        return;
    }
    QVERIFY(w.box->hasFocus());
    // The refused number stays in the box, wholly selected, so the next key typed replaces it.
    QCOMPARE(w.box->selectedText(), typed);
    QCOMPARE(exited.count(), 0);
    QCOMPARE(handlerCalls, withHandler ? 1 : 0);
    // The box beeps only when nobody listens to outOfRange; a connected handler takes the place of
    // the beep.
    QCOMPARE(beeps.count(), withHandler ? 0 : 1);
    QCOMPARE(QApplication::focusWidget(), w.box);
    // The focus must not even visit the other edit and come back, which the checks of the final
    // focus alone would not show.
    QCOMPARE(otherFocusIn.count(), 0);
}

void NumEditTest::clickSelectsAllOnlyWhenItBringsTheFocus()
{
    BoxWindow w;
    w.box->setDecimals(0);
    w.box->setValue(12345);
    QVERIFY(showActive(&w.window));
    w.other->setFocus();

    // This click brings the focus, and the whole text is selected. The second click finds the box
    // focused already and acts as in a plain line edit: it places the caret and clears the
    // selection.
    QTest::mouseClick(w.box, Qt::LeftButton, {}, w.box->rect().center());
    QVERIFY(w.box->hasFocus());
    QCOMPARE(w.box->selectedText(), QStringLiteral("12345"));

    QTest::mouseClick(w.box, Qt::LeftButton, {}, w.box->rect().center());
    QVERIFY(!w.box->hasSelectedText());
}

void NumEditTest::windowShortcutsWinOverBoxKeys()
{
    BoxWindow w;
    int zoomCalls = 0;
    auto *zoom = new QAction(&w.window);
    // In the typing table the box refuses Ctrl+Z with a beep. With a window action on the same
    // keys, the action must run and the box must neither beep nor change.
    zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(zoom, &QAction::triggered, &w.window, [&zoomCalls] { ++zoomCalls; });
    w.window.addAction(zoom);
    QVERIFY(showActive(&w.window));
    w.edit(QStringLiteral("12"), 2, 0);

    BeepCounter beeps;
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(zoomCalls, 1);
    QCOMPARE(beeps.count(), 0);
    QCOMPARE(w.box->text(), QStringLiteral("12"));
}

void NumEditTest::typingStopsWhenTheBoxIsFull()
{
    BoxWindow w;
    w.box->setDecimals(0);
    // The width is the limit here, not a count of characters. How many digits fit depends on the
    // font, so the test asks only that some, but fewer than all twenty, are kept.
    w.box->setFixedWidth(40);
    QVERIFY(showActive(&w.window));
    w.edit(QString(), 0, 0);
    typeKeys(w.box, QStringLiteral("12345678901234567890"));
    const QString kept = w.box->text();
    QVERIFY(!kept.isEmpty());
    QVERIFY2(kept.size() < 20, qPrintable(kept));
    // The kept text must be the beginning of what was typed: once the box is full, new digits are
    // refused and the earlier ones stay.
    QVERIFY(QStringLiteral("12345678901234567890").startsWith(kept));
}

// Puts boxes of different alignment, decimals, separators and state into one picture to be looked
// at; the test itself checks only that the window became active and the picture was saved.
void NumEditTest::picture()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto add = [&](Qt::Alignment alignment, int decimals, double value, bool separator,
                   bool enabled) {
        auto *box = new TNumEdit(&window);
        box->setNumberAlignment(alignment);
        // Set before the value, which is written out with the decimals in force at that moment.
        box->setDecimals(decimals);
        box->setValue(value);
        box->setShowSeparator(separator);
        box->setEnabled(enabled);
        layout->addWidget(box);
        return box;
    };
    add(Qt::AlignRight, 2, 1234567.891, true, true);
    add(Qt::AlignLeft, 2, 1234567.891, false, true);
    add(Qt::AlignHCenter, 0, 1000, true, true);
    add(Qt::AlignRight, 2, -42.5, true, false);
    // Has the same settings as the first box but gets the focus, so the picture shows the painted
    // and the editing form of one number.
    auto *focused = add(Qt::AlignRight, 2, 1234567.891, true, true);
    window.resize(220, 170);
    QVERIFY(showActive(&window));
    focused->setFocus();
    QVERIFY(savePicture(&window, QStringLiteral("numedit")));
}

QTEST_MAIN(NumEditTest)
#include "tst_numedit.moc"
