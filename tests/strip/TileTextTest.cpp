#include "strip/TileText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// What a beat repaints must hold every pixel in which the old text and the new differ, whichever
// way the text runs: right to left, a changed digit's far edge is no boundary of the text, and a
// changed character may stand away from its neighbours in the text.
TEST(TileText, TheChangedPartHoldsEveryPixelThatChanged) {
    const QSize tile(175, 26);
    const struct {
        const char* before;
        const char* after;
    } beats[] = {
        {"9:05:21 PM", "9:05:22 PM"},
        {"9:59:59 PM", "10:00:00 PM"},
        {"Tue 21:05:09 GMT", "Tue 21:05:10 GMT"},
        {"午後9:05:21", "午後9:05:22"},
        {"٤:٠٥:٢١ م", "٤:٠٥:٢٢ م"},
        {"٤:٠٥:٢٩ م", "٤:٠٦:٠٠ م"},
        {"الثلاثاء ١٦:٠٥:٢١", "الثلاثاء ١٦:٠٥:٢٢"},
        {"ג׳ 21:05:21", "ג׳ 21:05:22"},
    };
    QFont font = QApplication::font();
    const auto drawn = [&](const TileTextLayout& layout) {
        QImage image(tile, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        drawTileText(p, layout);
        return image;
    };
    for (const auto& beat : beats) {
        const TileTextLayout before =
            layoutTileText(QString::fromUtf8(beat.before), font, 14, 0, tile.width(), 21);
        const TileTextLayout after =
            layoutTileText(QString::fromUtf8(beat.after), font, 14, 0, tile.width(), 21);
        const QRect changed = changedTextRect(before, after, tile.height());
        const QImage a = drawn(before), b = drawn(after);
        int outside = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                outside += a.pixel(x, y) != b.pixel(x, y) && !changed.contains(x, y);
        EXPECT_EQ(outside, 0) << beat.before << " to " << beat.after;
    }
}

} // namespace
