#pragma once

#include <QString>

#include <functional>

namespace r209::engine {

class PageTarget;
class ReportRun;

// Pages `from` to `to` of a run, counted from 1; `to` 0 means the last page.
struct PageRange
{
    int from = 1;
    int to = 0;
};

struct PaintRunResult
{
    enum class Outcome { Painted, Cancelled, Failed };

    Outcome outcome = Outcome::Painted;
    int pagesPainted = 0;
    QString error;     // why it failed (Failed only)

    bool ok() const { return outcome == Outcome::Painted; }
};

// Called after each page painted with the pages painted so far and the
// pages of the range (0 while the run is still laying out and the range
// runs to its end). Returning false cancels.
using PaintProgress = std::function<bool(int painted, int total)>;

// The one way pages of a run reach a paged device: printer, PDF writer,
// image files. Lays out pages as they are needed. A range that starts past
// the last page fails before the device is touched, so no empty job is
// started; a range that ends past it stops at the last page. Every step
// of the device is checked: a job that cannot start, advance or finish
// fails, and a failed or cancelled job is abandoned on the device.
PaintRunResult paintRun(ReportRun &run, PageTarget &target, PageRange range = {},
                        const PaintProgress &progress = {});

} // namespace r209::engine
