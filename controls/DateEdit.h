#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace r209 {

// A date box that takes a date typed whole, as users of the forms type it:
// 01122026 or 01/12/2026 (also 1/12/2026, and two-digit years as 20yy),
// from the start of the box or over its selected text. Typing goes into a
// plain text until the date is complete; leaving the box, Enter or Tab end it.
// Clearing the box (Delete or Backspace over the whole text) leaves it empty:
// the minimum date, shown as the special value text. Text that makes no date
// also leaves it empty, so that a check on an empty date catches it instead of
// an old date staying in place unseen. Arrow keys, clicks inside a section and
// the calendar work as in any date box.
class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The day a form's date field holds while empty (its value 0, which no
    // check accepts).
    static inline const QDate EmptyDay = QDate(1899, 12, 30);
    // A form's date field: the library's locale and short date format, a
    // calendar, and EmptyDay shown blank; starts empty.
    void setUpAsFormField();

    // The minimum date stands for "no date" when a special value text is set.
    bool isEmpty() const;
    void clear() override;

    // The date that `typed` makes, or an invalid date while it makes none.
    static QDate parseTyped(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Tab and Backtab leave the box, as in every other field of a form,
    // instead of walking through the day, month and year.
    bool focusNextPrevChild(bool next) override;

private:
    bool startsTyping() const;
    bool wholeTextSelected() const;
    void beginTyping(const QString &text);
    void showTyped();
    void finishTyping();
    void showDate();

    QString m_typed;
    bool m_typing = false;
};

} // namespace r209
