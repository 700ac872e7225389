#pragma once

#include "reports/r209/R209FormFields.h"

namespace r209 {

// Form fields held as plain values, for the command line and tests.
struct R209FormValues : R209FormFields
{
    QString company;
    QString initialDate;
    QString finalDate;
    double manifest = 0;
    QString manifestTyped;
    double order = 0;
    QString orderTyped;
    bool newPage = false;

    QString companyText() const override { return company; }
    QString initialDateText() const override { return initialDate; }
    QString finalDateText() const override { return finalDate; }
    double manifestValue() const override { return manifest; }
    QString manifestText() const override { return manifestTyped; }
    double orderValue() const override { return order; }
    QString orderText() const override { return orderTyped; }
    bool newPagePerOrder() const override { return newPage; }
};

} // namespace r209
