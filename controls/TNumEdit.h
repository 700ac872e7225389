#pragma once

#include <QLineEdit>

namespace r209 {

// A single-line box for one number.
//
// With the focus the user edits the raw number (digits, one decimal
// separator, a leading minus sign) under a key filter that keeps it well
// formed and limits the decimal places; without the focus the box paints the
// value with a fixed number of decimals and, optionally, thousands separators.
// The number is not stored apart from the text: value() always parses text().
// Separators come from FormatSettings::locale() (comma and full stop).
//
// Signals stand for the control's events: entered() / exited() are emitted
// when the focus moves into / out of the box inside its window (exited() is
// held back while the range check fails), keyDown() before any key is
// handled, keyPress() with the typed character before the filter (a handler
// may replace it, or set it to null to type nothing), outOfRange() when the
// range check fails. Without a connection to outOfRange() a failed check beeps.
//
// Clipboard keys: Ctrl+C and Ctrl+X insert nothing, so the rule that keeps the
// decimal places leaves them alone like Backspace; Ctrl+V inserts and is held
// to it.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double minValue READ minValueAsDouble WRITE setMinValueFromDouble)
    Q_PROPERTY(double maxValue READ maxValueAsDouble WRITE setMaxValueFromDouble)

public:
    explicit TNumEdit(QWidget *parent = nullptr);
    ~TNumEdit() override;

    long double value() const;
    void setValue(long double value);

    int decimals() const { return m_decimals; }
    // 0 to 255; re-writes the text from the current value with the new count
    // (rounding it), also when the count does not change.
    void setDecimals(int decimals);

    // Left, right (the default) or centred; placement of the text both while
    // editing and when painted.
    Qt::Alignment numberAlignment() const { return m_alignment; }
    void setNumberAlignment(Qt::Alignment alignment);

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // With both bounds 0 there is no range check; as soon as either is not 0
    // both apply (minValue 1 and maxValue 0 refuse every positive value).
    long double minValue() const { return m_minValue; }
    void setMinValue(long double value) { m_minValue = value; }
    long double maxValue() const { return m_maxValue; }
    void setMaxValue(long double value) { m_maxValue = value; }

    // The text painted while the box does not hold the focus.
    QString formattedText() const;

signals:
    void entered();
    void exited();
    void keyDown(QKeyEvent *event);
    void keyPress(QChar &key);
    void outOfRange(r209::TNumEdit *sender);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QChar decimalSeparator() const;
    QChar thousandsSeparator() const;
    QString fixedText(long double value) const;
    bool rangeCheckPasses();

    // The filter and edit rules of a typed character; each returns the
    // character left to type (null: nothing).
    QChar filterCharacter(QChar key);
    QChar toggleSign(QChar key);
    QChar placeDecimalSeparator(QChar key);
    QChar keepDecimalPlaces(QChar key);
    void typeCharacter(QChar key);
    void refuse(QChar &key);

    int selectionStartOrCaret() const;
    int selectionLength() const;
    bool wholeTextSelected() const;
    bool fitsInBox(const QString &candidate) const;
    QRect textRect() const;
    double minValueAsDouble() const { return static_cast<double>(m_minValue); }
    void setMinValueFromDouble(double value) { m_minValue = value; }
    double maxValueAsDouble() const { return static_cast<double>(m_maxValue); }
    void setMaxValueFromDouble(double value) { m_maxValue = value; }

    Qt::Alignment m_alignment = Qt::AlignRight;
    int m_decimals = 2;
    long double m_minValue = 0;
    long double m_maxValue = 0;
    bool m_showSeparator = true;
    bool m_clickFocused = false;
    bool m_hasFocus = false;
    bool m_returningAfterRangeFailure = false;
    bool m_parkedByWindowSwitch = false;
};

} // namespace r209
