/*
 * Keeps the caption, glyph and hints in the ordinary QToolButton properties and paints the whole
 * button from them, without calling the base class's paintEvent(). A property changed later
 * therefore shows at the next repaint.
 */
#include "controls/GlyphButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace r209 {

GlyphButton::GlyphButton(const QString &name, const QString &caption, const QString &hint,
                         const QIcon &glyph, const QSize &glyphSize, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setStatusTip(hint);
    setIcon(glyph);
    setIconSize(glyphSize);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // At rest no panel is drawn, which gives the flat look.
    if (option.state & (QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_On))
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);

    const int textHeight = fontMetrics().height();
    const QSize glyph = iconSize();
    // With height 26, a 16-pixel glyph and 13-pixel text this would be -1; the clamp to 0 keeps
    // the glyph's top visible and lets the caption lose its last pixels.
    const int top = std::max(0, (height() - glyph.height() - textHeight) / 2);
    // A pressed button moves glyph and caption together by one pixel.
    const int shift = isDown() ? 1 : 0;
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled
                             : underMouse() ? QIcon::Active
                                            : QIcon::Normal;
    icon().paint(&painter, QRect((width() - glyph.width()) / 2 + shift, top + shift, glyph.width(), glyph.height()),
                 Qt::AlignCenter, mode);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QRect(shift, top + glyph.height() + shift, width(), textHeight),
                     int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic), text());
}

} // namespace r209
