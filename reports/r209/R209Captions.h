#pragma once

#include <QString>

namespace r209 {

// The parameter texts of the report header, built as the form shows them.
class R209Captions
{
public:
    // The company list text: "(" + code in the number model "09" + ") " +
    // name, so company 1 reads "( 01) Nome"; codes of three digits or more
    // do not fit the model and show "###".
    static QString company(qint64 company, const QString &name);
    // "dd/mm/yyyy à dd/mm/yyyy", of the two date edits' captions.
    static QString period(const QString &initialDateCaption, const QString &finalDateCaption);
    // "0 - < Todos >" for a value of zero or less, else the text as typed.
    static QString numberFilter(double value, const QString &typed);
};

} // namespace r209
