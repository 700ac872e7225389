#pragma once

#include "reports/r209/R209FormFields.h"

namespace r209 {

// Form fields held as plain values, for the command line and tests: the
// captions the form's controls would show, and the two numbers.
struct R209FormValues : R209FormFields
{
    QString companyCaption;     // "( 01) Nome", as the company list shows it
    QString initialDateCaption; // dd/mm/yyyy, as the date edits show them
    QString finalDateCaption;
    double manifest = 0;
    QString manifestTyped;
    double order = 0;
    QString orderTyped;
    bool newPage = false;

    QString companyText() const override { return companyCaption; }
    QString initialDateText() const override { return initialDateCaption; }
    QString finalDateText() const override { return finalDateCaption; }
    double manifestValue() const override { return manifest; }
    QString manifestText() const override { return manifestTyped; }
    double orderValue() const override { return order; }
    QString orderText() const override { return orderTyped; }
    bool newPagePerOrder() const override { return newPage; }
};

} // namespace r209
