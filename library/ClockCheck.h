#pragma once

#include <QDateTime>

namespace r209 {

// The report opens only when the server's clock and the local one are at
// most three hours apart (exactly three hours still opens). The server's
// clock has whole seconds, so the local one is compared to the second too;
// the comparison is made in whole milliseconds so that the boundary is exact.
bool serverClockTooFarApart(const QDateTime &server, const QDateTime &local);

} // namespace r209
