#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace r209 {

struct RowColours
{
    QColor font;
    QColor background;
};

// Paints every cell of a grid in the colours a rule gives for its row: the
// background filled first, then the content in the font colour.
class RowColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Rule = std::function<RowColours(const QModelIndex &)>;

    RowColourDelegate(Rule rule, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Rule m_rule;
};

} // namespace r209
