/*
 * Draws each cell in colours supplied by a rule: the background is filled by hand, then the style
 * draws the content over it with selection and focus switched off.
 */
#include "lookup/RowColourDelegate.h"

#include <QApplication>
#include <QPainter>

namespace r209 {

RowColourDelegate::RowColourDelegate(Rule rule, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rule(std::move(rule))
{
}

void RowColourDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RowColours colours = m_rule(index);
    painter->fillRect(option.rect, colours.background);

    QStyleOptionViewItem item(option);
    // Fills the option from the index, the model's own brushes included, so the overrides below
    // must come after it or they could be lost.
    initStyleOption(&item, index);
    // The rule has decided the selection colours already.
    item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    item.backgroundBrush = Qt::NoBrush;
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::HighlightedText})
        item.palette.setColor(role, colours.font);
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
}

} // namespace r209
