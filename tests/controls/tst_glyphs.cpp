// The tool buttons' glyphs at the screen scales a user may have: painted at
// the pixels the screen has, not stretched from a small picture.

#include "controls/Glyphs.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <algorithm>

using namespace r209;

class GlyphsTest : public QObject
{
    Q_OBJECT

private slots:
    void paintedAtTheScreensPixels_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("form, 1x") << 12 << 1.0;
        QTest::newRow("preview, 1x") << 24 << 1.0;
        QTest::newRow("preview, 1.5x") << 24 << 1.5;
        QTest::newRow("preview, 2x") << 24 << 2.0;
        QTest::newRow("form, 2x") << 12 << 2.0;
    }
    void paintedAtTheScreensPixels()
    {
        QFETCH(int, size);
        QFETCH(qreal, scale);
        const QPixmap pixmap = Glyphs::print().pixmap(QSize(size, size), scale);
        const int pixels = qRound(size * scale);
        QCOMPARE(pixmap.size(), QSize(pixels, pixels));
        QCOMPARE(pixmap.devicePixelRatio(), scale);
        // The printer's outline crosses the picture: ink at every scale.
        const QImage image = pixmap.toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        QVERIFY2(inked > pixels * pixels / 10, qPrintable(QString::number(inked)));
    }

    // At the form's small size the page outline of the preview glyph would be
    // half a pixel wide and only smear grey; it keeps one full pixel of ink.
    void thinOutlinesKeepOnePixel()
    {
        const QImage image = Glyphs::preview().pixmap(QSize(12, 12), 1.0).toImage();
        // How dark the left edge of the page reads on a white tool bar.
        int darkest = 0;
        for (int x = 0; x < 3; ++x) {
            const QRgb pixel = image.pixel(x, 4);
            darkest = std::max(darkest, qAlpha(pixel) * (255 - qGray(pixel)) / 255);
        }
        QVERIFY2(darkest >= 140, qPrintable(QString::number(darkest)));
    }
};

QTEST_MAIN(GlyphsTest)
#include "tst_glyphs.moc"
