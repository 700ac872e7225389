/*
 * Runs one QPainter through a whole print job: the first beginPage opens it on the device, later
 * ones only advance the device, and finish, abandon or the destructor ends it.
 */
#include "reportengine/painting/PagedDeviceTarget.h"

#include <QPagedPaintDevice>

namespace r209::engine {

PagedDeviceTarget::PagedDeviceTarget(QPagedPaintDevice &device)
    : m_device(device)
{
}

PagedDeviceTarget::~PagedDeviceTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter *PagedDeviceTarget::beginPage()
{
    if (!m_started) {
        m_started = true;
        if (!m_painter.begin(&m_device)) {
            m_error = QStringLiteral("Não foi possível iniciar a impressão.");
            return nullptr;
        }
    } else if (!m_device.newPage()) {
        m_error = QStringLiteral("Não foi possível avançar a página da impressão.");
        return nullptr;
    }
    // The same painter stays active from page to page, so the scale the caller set for the last
    // page would otherwise multiply with the one it sets next.
    m_painter.resetTransform();
    return &m_painter;
}

bool PagedDeviceTarget::finish()
{
    if (m_painter.isActive() && !m_painter.end()) {
        m_error = QStringLiteral("A impressão não pôde ser concluída.");
        return false;
    }
    return true;
}

void PagedDeviceTarget::abandon()
{
    if (m_painter.isActive())
        m_painter.end();
}

double PagedDeviceTarget::dotsPerInch() const
{
    return m_device.logicalDpiY();
}

} // namespace r209::engine
