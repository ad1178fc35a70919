#include "strip/GlyphCache.h"

#include "strip/ShapedLine.h"
#include "strip/TileText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fonts a tile may be drawn in: the application's, and others with their own kerning, ligatures
// and glyphs that lean past their place.
QList<QFont> tileFonts() {
    QFont app = QApplication::font();
    app.setPixelSize(14);
    QFont bold = app;
    bold.setBold(true);
    bold.setPixelSize(11);
    QFont italic(QStringLiteral("Serif"));
    italic.setItalic(true);
    italic.setPixelSize(20);
    return {app, bold, italic};
}

// Beats' texts in order: a clock's, whose forms become put together, and texts that must keep
// their whole shaping or that break the sums of advances and kerning.
TEST(GlyphCache, PutsTextsTogetherAsShapingDoes) {
    const char* const texts[] = {
        "9:05:21 PM", "9:05:22 PM", "9:05:23 PM", "9:05:59 PM", "9:06:00 PM", "10:00:00 PM",
        "10:00:01 PM", "11:11:11 AM", "Tue 21:05:09 GMT", "Tue 21:05:10 GMT", "Wed 0:00:00 JST",
        "Wed 0:00:01 JST",
        // kerned pairs and ligatures
        "AVATAR 7:47", "AVATAR 7:48", "To 1:11", "To 1:12", "fi 1:11", "fi 2:22", "ffi 3:33",
        "ffi 3:34",
        // blanks at the ends or two together
        " 9:05 ", " 9:06 ", "9:05  PM", "9:06  PM",
        // outside ASCII: other scripts and digits, the ellipsis; and nothing
        "Di., 21:05:09", "午後9:05:09", "午後9:05:10", "الثلاثاء ١٦:٠٥:٢١", "الثلاثاء ١٦:٠٥:٢٢",
        "9:05…", ""};
    for (const QFont& font : tileFonts()) {
        GlyphCache cache(font);
        for (int round = 1; round <= 2; ++round)
            for (const char* text : texts) {
                const QString t = QString::fromUtf8(text);
                EXPECT_TRUE(cache.shape(t) == shapeLine(t, font))
                    << text << " in " << font.toString().toStdString() << ", round " << round;
            }
    }
}

// The point of the cache: once a clock's text was seen twice, a beat that changes its digits
// shapes nothing (the application's font has no contextual forms among digits).
TEST(GlyphCache, ABeatThatChangesDigitsShapesNothing) {
    GlyphCache cache(tileFonts().front());
    const QString beats[] = {"21:05:09", "21:05:10", "21:06:00", "23:59:59", "10:00:00"};
    cache.shape(beats[0]);
    EXPECT_FALSE(cache.putsTogether(beats[0])); // a text seen once may be all there is
    cache.shape(beats[1]);
    for (const QString& beat : beats)
        EXPECT_TRUE(cache.putsTogether(beat)) << beat.toStdString();
    EXPECT_FALSE(cache.putsTogether("Di., 21:05:09"));
}

// A beat's paint draws only the glyphs near the digits it repaints: whatever part it repaints
// must look as when the whole text is drawn, though a neighbour's ink leans into it.
TEST(TileText, APartDrawnLooksAsTheWholeTextDrawn) {
    const QSize tile(220, 40);
    const struct {
        const char* beats[3]; // the last is drawn
        bool putTogether;     // whether it must be: a text with a ligature may be shaped whole
    } lines[] = {{{"Tue 9:05:19 PM", "Tue 9:05:20 PM", "Tue 9:05:21 PM"}, true},
                 {{"fjord 7:45 fff", "fjord 7:46 fff", "fjord 7:47 fff"}, false}};
    for (const QFont& font : tileFonts())
        for (const auto& l : lines) {
            TileTextLayout line;
            for (const char* beat : l.beats)
                line = layoutTileText(QString::fromUtf8(beat), font, font.pixelSize(), 0,
                                      tile.width(), 30);
            const char* text = l.beats[2];
            if (l.putTogether) {
                EXPECT_GE(line.inkReach, 0) << font.toString().toStdString();
            }
            const auto drawn = [&](const QRect& exposed) {
                QImage image(tile, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter p(&image);
                if (!exposed.isEmpty()) p.setClipRect(exposed);
                drawTileText(p, line, exposed);
                return image;
            };
            const QImage whole = drawn({});
            for (int x = 0; x < tile.width(); ++x) {
                const QRect column(x, 0, 1, tile.height());
                EXPECT_EQ(drawn(column).copy(column), whole.copy(column))
                    << text << " at x " << x << " in " << font.toString().toStdString();
            }
        }
}

} // namespace
