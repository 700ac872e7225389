#pragma once

#include "FixtureDatabase.h"

#include <QDate>

// A small company database for the parameter form: companies 1, 2 and 150
// (the user may see 1 and 150), manifests and orders with invoices.
//   manifest 10 (company 1): invoice issued 2026-03-10; orders 100 (billed
//     2026-03-10) and 101 (billed 2026-03-20)
//   manifest 11 (company 1): no invoice; order 102 (billed 2026-03-10)
//   manifest 12 (company 2): invoice; order 200
// Order 100 has two lots of product 55 "Picanha".
class R209FormFixture : public FixtureDatabase
{
public:
    R209FormFixture();
    static inline const QDate Day = QDate(2026, 3, 10);
};
