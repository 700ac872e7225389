#pragma once

#include <QRectF>
#include <QString>

namespace r209::engine {

// Something printed in a band. Its box is in millimetres, from the left
// margin and from the top of its band. Event handlers may hide or show an
// element between bands; the layout reads visibility when it places the band.
class Element
{
public:
    enum class Kind {
        Label,
        DataText,
        RichDataText,
        Image,
        Line,
        Shape,
        Sum,
        SystemVariable,
    };

    virtual ~Element() = default;
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    const QRectF &box() const { return m_box; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

protected:
    Element(Kind kind, QString name, const QRectF &box)
        : m_kind(kind), m_name(std::move(name)), m_box(box) {}

private:
    Kind m_kind;
    QString m_name;
    QRectF m_box;
    bool m_visible = true;
};

} // namespace r209::engine
