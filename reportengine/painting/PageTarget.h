#pragma once

#include <QString>

class QPainter;

namespace r209::engine {

// Where paintRun draws pages: a printer, a PDF writer, image files. A
// target hands out one painter per page, scaled by paintRun to its
// resolution, and says why when it cannot go on.
class PageTarget
{
public:
    virtual ~PageTarget() = default;

    // Starts the next page (the first one starts the job). Null when the
    // device refuses; errorString() then says why.
    virtual QPainter *beginPage() = 0;
    // The page is painted. False when it could not be stored.
    virtual bool endPage() = 0;
    // Ends the job. False when the device reports a failure.
    virtual bool finish() = 0;
    // Ends a job that failed or was cancelled, keeping nothing that can be
    // dropped.
    virtual void abandon() = 0;

    virtual double dotsPerInch() const = 0;
    virtual QString errorString() const = 0;
};

} // namespace r209::engine
