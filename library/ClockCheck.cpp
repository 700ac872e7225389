/*
 * Measures the signed gap from local to server time and tests it against a limit in both
 * directions.
 */
#include "library/ClockCheck.h"

namespace r209 {

bool serverClockTooFarApart(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 ThreeHours = 3LL * 60 * 60 * 1000;
    QDateTime localToTheSecond = local;
    // Local 12:00:00.900 against server 09:00:00 gives -10,800,000, just within the limit; keeping
    // the 900 ms would exceed it.
    localToTheSecond.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    const qint64 difference = localToTheSecond.msecsTo(server);
    return difference > ThreeHours || difference < -ThreeHours;
}

} // namespace r209
