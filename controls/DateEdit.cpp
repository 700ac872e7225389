/*
 * Adds a plain-text typing mode on top of QDateEdit: keys collect in m_typed, which is copied into
 * the line edit with its signals blocked, and finishTyping() alone turns that text into a date.
 * keyPressEvent() decides whether a key starts or edits the typing, cancels it, or goes to the
 * base class. Until the typing ends, date() still returns the old date, so focus loss, Tab and
 * mouse presses finish it before the base class acts.
 */
#include "controls/DateEdit.h"

#include "base/FormatSettings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace r209 {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

// Whether `typed` holds every digit a date is written with: eight digits, or
// day and month with a four-digit year. Shorter forms count when typing ends.
bool typedInFull(const QString &typed)
{
    // 1/12/2026 has its last separator at index 4 of 9 characters, leaving 4 for the year, so it
    // is complete. 01/12/20 leaves 2 and must wait, since 2026 may still be coming.
    qsizetype separators = 0;
    qsizetype lastSeparator = -1;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (isSeparator(typed[i])) {
            ++separators;
            lastSeparator = i;
        }
    }
    if (separators == 0)
        return typed.size() == 8;
    return separators == 2 && typed.size() - lastSeparator - 1 == 4;
}

int yearOf(const QString &digits)
{
    // 26 gives 2026 and 99 gives 2099; a four-digit year is taken as it is.
    const int year = digits.toInt();
    return digits.size() == 2 ? 2000 + year : year;
}

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    // A date set from anywhere else (the calendar, the program, the arrows)
    // ends whatever was being typed.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // finishTyping() also lands here through setDate(), after it has taken its own copy of the
        // text.
        m_typing = false;
        m_typed.clear();
    });
}

void DateEdit::setUpAsFormField()
{
    setLocale(FormatSettings::locale());
    setDisplayFormat(FormatSettings::shortDateFormat());
    setCalendarPopup(true);
    // isEmpty() compares with the minimum, so EmptyDay has to be the minimum and not just the
    // current date.
    setMinimumDate(EmptyDay);
    // A single space, because an empty special value text would switch the feature off and
    // isEmpty() would never be true.
    setSpecialValueText(QStringLiteral(" "));
    setDate(EmptyDay);
}

bool DateEdit::isEmpty() const
{
    return !specialValueText().isEmpty() && date() == minimumDate();
}

void DateEdit::clear()
{
    // setDate() emits no dateChanged when the date is already the minimum, so the typing state is
    // reset here and showDate() replaces any partial text.
    m_typing = false;
    m_typed.clear();
    setDate(minimumDate());
    showDate();
}

QDate DateEdit::parseTyped(const QString &typed)
{
    QString digits;
    QStringList parts;
    bool separated = false;
    for (const QChar c : typed) {
        if (c.isDigit()) {
            digits.append(c);
        } else if (isSeparator(c)) {
            // Each separator closes a group, even an empty one: 1//2026 gives an empty month,
            // which the length checks below reject.
            separated = true;
            parts.append(digits);
            digits.clear();
        } else {
            return {};
        }
    }
    parts.append(digits);
    if (!separated) {
        // ddMMyyyy, or ddMMyy for this century.
        if (digits.size() != 8 && digits.size() != 6)
            return {};
        parts = {digits.left(2), digits.mid(2, 2), digits.mid(4)};
    }
    if (parts.size() != 3)
        return {};
    const QString &day = parts[0];
    const QString &month = parts[1];
    const QString &year = parts[2];
    if (day.isEmpty() || day.size() > 2 || month.isEmpty() || month.size() > 2
        || (year.size() != 4 && year.size() != 2))
        return {};
    // QDate itself rejects days that do not exist, such as 31/02/2026.
    const QDate date(yearOf(year), month.toInt(), day.toInt());
    return date.isValid() && date.year() >= 1 ? date : QDate();
}

bool DateEdit::wholeTextSelected() const
{
    const QLineEdit *edit = lineEdit();
    return edit->hasSelectedText() && edit->selectedText().size() >= edit->text().size();
}

bool DateEdit::startsTyping() const
{
    const QLineEdit *edit = lineEdit();
    if (isEmpty() || wholeTextSelected())
        return true;
    // The cursor at the start, or the first section selected (as focus by
    // Tab leaves it): a date typed from there replaces the whole text.
    return edit->hasSelectedText() ? edit->selectionStart() == 0 : edit->cursorPosition() == 0;
}

void DateEdit::beginTyping(const QString &text)
{
    // `text` is what the typing starts from: nothing for a new date, or the shown date less its
    // last character after a Backspace.
    m_typing = true;
    m_typed = text;
    showTyped();
}

void DateEdit::showTyped()
{
    // The box's own parsing must not see the partial text.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

void DateEdit::showDate()
{
    const QSignalBlocker blocker(lineEdit());
    // Written directly, so that partial text disappears even when the date did not change.
    lineEdit()->setText(isEmpty() ? specialValueText() : textFromDateTime(dateTime()));
    lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
}

void DateEdit::finishTyping()
{
    if (!m_typing)
        return;
    // Copied and reset before setDate(), whose dateChanged signal clears m_typed; a slot that
    // moves the focus then finds no typing left to finish.
    const QString typed = m_typed;
    m_typing = false;
    m_typed.clear();
    const QDate typedDate = parseTyped(typed);
    // Text that makes no date, or one out of range, empties the box if it has a special value
    // text; otherwise the previous date stays.
    if (typedDate.isValid() && typedDate >= minimumDate() && typedDate <= maximumDate())
        setDate(typedDate);
    else if (!specialValueText().isEmpty())
        setDate(minimumDate());
    showDate();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text.front() : QChar();
    const bool dateCharacter = c.isDigit() || isSeparator(c);
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();

    if (plain && dateCharacter && (m_typing || startsTyping())) {
        if (!m_typing)
            beginTyping(QString());
        // Ten characters hold the longest form, dd/MM/yyyy; further ones are swallowed here
        // instead of reaching the base class.
        if (m_typed.size() < 10) {
            m_typed.append(c);
            showTyped();
        }
        if (typedInFull(m_typed))
            finishTyping();
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (m_typing) {
            if (key == Qt::Key_Backspace)
                m_typed.chop(1);
            else
                m_typed.clear();
            showTyped();
            event->accept();
            return;
        }
        if (wholeTextSelected() || isEmpty()) {
            // Clearing: the box is empty until a new date is typed.
            beginTyping(QString());
            event->accept();
            return;
        }
        if (key == Qt::Key_Backspace && !lineEdit()->hasSelectedText()
            && lineEdit()->cursorPosition() == lineEdit()->text().size()) {
            // 01/12/2026 becomes the text 01/12/202, and one more digit completes it again.
            beginTyping(lineEdit()->text().chopped(1));
            event->accept();
            return;
        }
    }
    if (m_typing) {
        if (key == Qt::Key_Escape) {
            // The date was not touched while typing, so showing it again is enough to cancel.
            m_typing = false;
            m_typed.clear();
            showDate();
            event->accept();
            return;
        }
        // Commits first, so that Enter or an arrow key acts on the new date.
        finishTyping();
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    finishTyping();
    // Skips QDateTimeEdit's own version, which would move between the sections.
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    finishTyping();
    QDateEdit::mousePressEvent(event);
}

} // namespace r209
