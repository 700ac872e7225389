#pragma once

#include "FixtureDatabase.h"
#include "erpdb/DemoDatabase.h"

#include <QDate>
#include <QString>

// The demo database of a small plant (r209 db demo's data, fixed seed and
// day), made once per test process and backend: in a temporary folder, and
// copied from there into a database of its own on the test server.
class DemoFixture
{
public:
    static inline const QString Password = QStringLiteral("senha-demo-de-teste");
    static constexpr int Orders = 300;
    static inline const QDate Today = QDate(2024, 6, 14);
    // The first day the demo may bill on.
    static inline const QDate FirstDay = r209::DemoDatabase::firstBillingDay(Today);

    static const DemoFixture &get(FixtureDatabase::Backend backend);

    QString location; // folder or server URI (no credentials)
    QString user;
};
