#pragma once

#include "reportengine/painting/PageTarget.h"

#include <QPainter>

class QPagedPaintDevice;

namespace r209::engine {

// Pages on a paged paint device: a QPrinter or a QPdfWriter. The device's
// origin must be the paper's corner (full-page mode on a printer). Each
// step's result is checked: a device that cannot begin, advance a page or
// end its job fails the run instead of passing for printed.
class PagedDeviceTarget : public PageTarget
{
public:
    explicit PagedDeviceTarget(QPagedPaintDevice &device);
    ~PagedDeviceTarget() override;

    QPainter *beginPage() override;
    bool endPage() override { return true; }
    bool finish() override;
    void abandon() override;
    double dotsPerInch() const override;
    QString errorString() const override { return m_error; }

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    bool m_started = false;
    QString m_error;
};

} // namespace r209::engine
