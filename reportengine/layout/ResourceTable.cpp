/*
 * Gives each distinct style and picture of a run a number, by appending it to a shared list on
 * first sight and returning the old position after that.
 */
#include "reportengine/layout/ResourceTable.h"

#include "reportengine/definition/Report.h"
#include "reportengine/definition/TextElement.h"

namespace r209::engine {

ResourceTable::ResourceTable()
    : m_resources(std::make_shared<PageResources>())
{
}

void ResourceTable::registerStyles(const Report &report)
{
    for (const Band *band : report.bands()) {
        for (const auto &element : band->elements()) {
            if (const auto *text = dynamic_cast<const TextElement *>(element.get()))
                styleIndex(text->style());
        }
    }
}

quint16 ResourceTable::styleIndex(const TextStyle &style)
{
    QList<TextStyle> &styles = m_resources->styles;
    // A report has a handful of styles; a linear search beats hashing them.
    for (qsizetype i = 0; i < styles.size(); ++i) {
        if (styles[i] == style)
            return quint16(i);
    }
    styles.append(style);
    const int index = int(styles.size() - 1);
    // The measurer is filled under the same index, so a style can be measured as soon as it has a
    // number.
    m_measurer.setStyle(index, style);
    return quint16(index);
}

quint16 ResourceTable::imageIndex(const QImage &image)
{
    // Copies of a QImage that share pixels have the same key and get one entry; equal pictures
    // loaded separately get two.
    const auto found = m_imageByKey.constFind(image.cacheKey());
    if (found != m_imageByKey.constEnd())
        return *found;
    m_resources->images.append(image);
    const auto index = quint16(m_resources->images.size() - 1);
    m_imageByKey.insert(image.cacheKey(), index);
    return index;
}

} // namespace r209::engine
