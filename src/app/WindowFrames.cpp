#include "app/WindowFrames.h"

#include "app/WindowOrdering.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace qv {

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The area that holds most of the frame, or the first one when it overlaps none. Not empty.
const QRect& areaOverlappingMost(const QList<QRect>& areas, const QRect& frame) {
    const auto most =
        std::max_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
            return overlap(a, frame) < overlap(b, frame);
        });
    return overlap(*most, frame) > 0 ? *most : areas.first();
}

// The stored text: "x y width height", whole numbers, the position of the window's frame and
// the size of its inside.
QString frameText(const QPoint& topLeft, const QSize& size) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(topLeft.x())
        .arg(topLeft.y())
        .arg(size.width())
        .arg(size.height());
}

std::optional<QRect> frameFromText(const QString& text) {
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        // Far beyond any screen is damage, not a place.
        if (!ok || values[i] < -1000000 || values[i] > 1000000) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

QRect frameKeptOnScreens(const QRect& frame, const QList<QRect>& areas) {
    if (areas.isEmpty()) return frame;
    for (const QRect& area : areas)
        if (area.contains(frame)) return frame;
    const QRect& area = areaOverlappingMost(areas, frame);
    QRect kept(frame.topLeft(), frame.size().boundedTo(area.size()));
    kept.moveTopLeft(insideTopLeft(kept, area));
    return kept;
}

namespace {
// Room above a window's inside for a window manager's title bar, which is not known before the
// window shows.
constexpr int kTitleBarRoom = 32;
constexpr int kGap = 4;
} // namespace

MainFrames mainFramesClearOfEachOther(MainFrames f, const QRect& area,
                                      const QSize& paletteMinimum) {
    const QRect behind = f.palette.adjusted(0, -kTitleBarRoom, 0, 0);
    if (!behind.contains(f.strip)) return f;
    const int h = f.strip.height();
    for (const int y : {behind.top() - kGap - h, f.palette.bottom() + 1 + kGap}) {
        const QRect tried(f.strip.x(), y, f.strip.width(), h);
        if (area.contains(tried)) {
            f.strip = tried;
            return f;
        }
    }
    f.strip.moveTop(area.top());
    const int top = f.strip.bottom() + 1 + kGap + kTitleBarRoom;
    const int height = std::max(paletteMinimum.height(), area.bottom() + 1 - top);
    f.palette = QRect(f.palette.x(), top, f.palette.width(), height);
    return f;
}

void keepMainWindowsClearOfEachOther(QWidget* strip, QWidget* palette) {
    if (!strip || !palette) return;
    const QList<QRect> areas = availableScreenAreas();
    if (areas.isEmpty()) return;
    const MainFrames kept = mainFramesClearOfEachOther(
        {strip->geometry(), palette->geometry()}, areaOverlappingMost(areas, palette->geometry()),
        palette->minimumSize());
    if (kept.strip != strip->geometry()) strip->move(kept.strip.topLeft());
    if (kept.palette != palette->geometry()) palette->setGeometry(kept.palette);
}

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.append(screen->availableGeometry());
    return areas;
}

void storeWindowFrame(const QWidget* window, const QString& key) {
    if (!window) return;
    UserDefaults::standard().setObject(key, frameText(window->pos(), window->size()));
}

bool hasStoredWindowFrame(const QString& key) {
    return frameFromText(UserDefaults::standard().objectForKey(key).toString()).has_value();
}

bool restoreWindowFrame(QWidget* window, const QString& key, bool withSize) {
    const QVariant stored = UserDefaults::standard().objectForKey(key);
    if (!window || !stored.isValid()) return false;
    const std::optional<QRect> frame = frameFromText(stored.toString());
    if (!frame) {
        qCWarning(lcApp).noquote() << "unusable window frame" << logExcerpt(stored) << "under"
                                   << key << "; the window keeps its first place";
        return false;
    }
    if (withSize) window->resize(frame->size().expandedTo(window->minimumSize()));
    // The frame of a window manager is not known yet: the window's own size stands for it until
    // the window is on screen, when it is fitted once more.
    const QRect kept =
        frameKeptOnScreens(QRect(frame->topLeft(), window->size()), availableScreenAreas());
    if (kept.size() != window->size())
        window->resize(kept.size().expandedTo(window->minimumSize()));
    window->move(kept.topLeft());
    fitWhenFramed(window);
    return true;
}

} // namespace qv
