#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace r209 {

// One traceability code as the R209 report prints it, checked and taken
// apart for the search of its lots. A lot's code is the text its production
// table item stores, or else one made from a SIF and a slaughter day: SIF
// digits, the day as ddmmyy and "øøøø" (the company SIF in four digits for a
// dated lot, the SIF as stored for a quartered one). Such a code stands for
// every lot of that day. The parts only narrow the search: lots are kept
// when the code the report works out for them equals the printed one.
class LotCode
{
public:
    // Throws r209::Error with a message for the user: an empty code, the
    // "-" of a lot without trace, a code whose SIF did not fit ("#####").
    // Blanks around the code are dropped.
    static LotCode parse(const QString &printed);
    // The message parse() would throw for `printed`; empty when it is a
    // code that can be traced.
    static QString refusal(const QString &printed);

    // The code as matched against the report's RASTREABILIDADE.
    const QString &text() const { return m_text; }
    // Whether the code has the form of one made from a SIF and a slaughter
    // day (it may still be a stored text of that form; both are searched).
    bool hasSlaughterDay() const { return !m_slaughterDays.isEmpty(); }
    // The SIF digits as printed ("0337", "12045"; empty for a company
    // without SIF).
    const QString &sifDigits() const { return m_sifDigits; }
    // The days ddmmyy stands for, one per century from 1900 to 2199 (the
    // code does not say which); empty when the code is no such code.
    const QList<QDate> &slaughterDays() const { return m_slaughterDays; }

private:
    QString m_text;
    QString m_sifDigits;
    QList<QDate> m_slaughterDays;
};

} // namespace r209
