#pragma once

#include "FixtureDatabase.h"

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
    // The first day the demo may bill on: its history is this month and the
    // twelve before it.
    static inline const QDate FirstDay = QDate(2023, 6, 1);

    static const DemoFixture &get(FixtureDatabase::Backend backend);

    QString location; // folder or server URI (no credentials)
    QString user;
};
