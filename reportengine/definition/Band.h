#pragma once

#include "reportengine/definition/Element.h"

#include <memory>
#include <vector>

namespace r209::engine {

// A horizontal strip of the page with its elements. A band that grows gets
// taller when a stretching text inside it needs more room; it never shrinks
// below its design height. An invisible band is skipped entirely.
class Band
{
public:
    enum class Kind { PageHeader, PageFooter, GroupHeader, GroupFooter, Detail, Summary };

    Band(Kind kind, double heightMm = 0.0, bool grows = false) : m_kind(kind), m_height(heightMm), m_grows(grows) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Kind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double heightMm) { m_height = heightMm; }
    bool grows() const { return m_grows; }
    void setGrows(bool grows) { m_grows = grows; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Adds an element in print order and returns it for further settings.
    template<typename T, typename... Args>
    T &add(Args &&...args)
    {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T &added = *element;
        m_elements.push_back(std::move(element));
        return added;
    }

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    Element *element(const QString &name) const;

private:
    Kind m_kind;
    double m_height;
    bool m_grows;
    bool m_visible = true;
    std::vector<std::unique_ptr<Element>> m_elements;
};

} // namespace r209::engine
