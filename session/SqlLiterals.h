#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace r209 {

// Values written into a statement's text as literals, for the search
// statements a form hands to the search dialogs (which take text, not
// parameters). Only numbers, dates and codes the form has checked go in.
class SqlLiterals
{
public:
    // `statement` with every "{NAME}" replaced by its literal.
    static QString fill(const QString &statement, const QList<QPair<QString, QString>> &values);
    // The day at midnight as the database's date-time text, quoted.
    static QString date(const QDate &day);
    static QString number(double value);
    // A quoted text, its quotes doubled.
    static QString text(const QString &value);
};

} // namespace r209
