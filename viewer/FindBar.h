#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace r209 {

// The preview's find bar: the text to find, previous and next, whether
// accents matter, and where the search stands ("3 de 12"). It only asks;
// the window finds and tells it the outcome.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);

    QString text() const;
    bool accentSensitive() const;
    // Shows the bar with its text selected, ready for typing.
    void open();

    // "n de m", a notice (such as a wrap) after it, or "Não encontrado".
    void showPosition(int current, int count, const QString &notice = {});
    QString message() const;

    QLineEdit *edit() const { return m_edit; }
    QCheckBox *accents() const { return m_accents; }

signals:
    // The text or the accent setting changed: search again.
    void searchChanged();
    void nextRequested();
    void previousRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QCheckBox *m_accents = nullptr;
    QLabel *m_message = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace r209
