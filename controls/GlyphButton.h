#pragma once

#include <QToolButton>

namespace r209 {

// A flat command button with its glyph centred above the caption, drawn
// without the style's padding so that both fit in a button only 26 pixels
// high. Takes no focus; the caption's "&" gives it an access key.
class GlyphButton : public QToolButton
{
    Q_OBJECT

public:
    GlyphButton(const QString &name, const QString &caption, const QString &hint,
                const QIcon &glyph, const QSize &glyphSize, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace r209
