#pragma once

#include "base/Progress.h"

namespace r209::engine {

class PageTarget;
class ReportRun;

// Pages `from` to `to` of a run, counted from 1; `to` 0 means the last page.
struct PageRange
{
    int from = 1;
    int to = 0;
};

// The one way pages of a run reach a paged device: printer, PDF writer,
// image files. Lays out pages as they are needed. A range that starts past
// the last page fails before the device is touched, so no empty job is
// started; a range that ends past it stops at the last page. Every step
// of the device is checked: a job that cannot start, advance or finish
// fails, and a failed or cancelled job is abandoned on the device.
// `progress` hears after each page the pages painted and the pages of the
// range (0 while the run is still laying out and the range runs to its
// end). False when `progress` cancelled; throws r209::Error when the job
// fails.
bool paintRun(ReportRun &run, PageTarget &target, PageRange range = {}, const Progress &progress = {});

} // namespace r209::engine
