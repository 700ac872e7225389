#pragma once

#include <QString>

namespace r209 {

// What the report's print-time handlers read from the parameter form, as
// the form shows it at that moment: the texts of its controls, which become
// the header's captions, and the two numbers. The form implements it over its
// controls; the command line and tests over plain values (R209FormValues).
class R209FormFields
{
public:
    virtual ~R209FormFields() = default;

    // The text the company list shows, code prefix included: "( 01) Nome".
    virtual QString companyText() const = 0;
    // The two billing dates as the date edits display them (dd/mm/yyyy).
    virtual QString initialDateText() const = 0;
    virtual QString finalDateText() const = 0;
    // The manifest and order edits: value and text as typed.
    virtual double manifestValue() const = 0;
    virtual QString manifestText() const = 0;
    virtual double orderValue() const = 0;
    virtual QString orderText() const = 0;
    // The "new page per order" check box.
    virtual bool newPagePerOrder() const = 0;
};

} // namespace r209
