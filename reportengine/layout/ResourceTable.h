#pragma once

#include "reportengine/layout/PageResources.h"
#include "reportengine/layout/TextMeasurer.h"

#include <QHash>
#include <memory>

namespace r209::engine {

class Report;

// The styles and pictures of one run, numbered for the pages, with the
// metrics of each style. Styles and pictures are registered as they are
// met; numbers never change, so pages laid out earlier stay valid.
class ResourceTable
{
public:
    ResourceTable();

    // Registers every text style of the report's elements up front.
    void registerStyles(const Report &report);

    quint16 styleIndex(const TextStyle &style);
    quint16 imageIndex(const QImage &image);

    const TextMeasurer &measurer() const { return m_measurer; }
    std::shared_ptr<const PageResources> shared() const { return m_resources; }

private:
    std::shared_ptr<PageResources> m_resources;
    TextMeasurer m_measurer;
    QHash<qint64, quint16> m_imageByKey;
};

} // namespace r209::engine
