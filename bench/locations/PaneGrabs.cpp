// Pictures of the palette window on the Locations pane as the window system shows it, for
// comparing two builds pixel for pixel (ImageMagick's `compare -metric AE`): the light and a dark
// palette, left to right and right to left, each at a run of sizes reached by resizes, then
// with a search's rows. The clock stands still, so the local time and the daylight graph do too.
//
// usage: locations_pane_grabs DIR   (on a real X server: xvfb-run, QT_QPA_PLATFORM=xcb)
// Writes DIR/<light|dark>-<ltr|rtl>-<width>x<height>.png and ...-search.png.
#include "LocationsPalette.h"
#include "calendar/Instant.h"
#include "support/KeyTiming.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>

#include <cstdio>

namespace {

// 2026-03-20 14:15:16 GMT.
qv::Instant standingClock() {
    return qv::instantFromUnix(1774016116);
}

QPalette darkPalette() {
    QPalette p(QColor(60, 60, 60), QColor(45, 45, 45));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(225, 225, 225));
    p.setColor(QPalette::WindowText, QColor(225, 225, 225));
    p.setColor(QPalette::ButtonText, QColor(225, 225, 225));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// What the window system shows of the window, once everything asked for is drawn (and, after
// `wait` ms, the search field's clear button faded in).
bool save(QWidget* window, const QString& path, int wait = 60) {
    QTest::qWait(wait);
    bench::settle();
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    if (shot.save(path)) return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    qv::setClockSource(standingClock);
    QApplication::setCursorFlashTime(0); // the search field's cursor stays drawn
    const QPalette light = QApplication::palette();
    const QSize sizes[] = {{760, 640}, {905, 700}, {640, 580}, {1000, 840}, {700, 860}};
    for (const bool dark : {false, true})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QApplication::setPalette(dark ? darkPalette() : light);
            QApplication::setLayoutDirection(direction);
            const QString name = QString::fromLatin1(dark ? "dark-" : "light-") +
                                 (direction == Qt::RightToLeft ? "rtl-" : "ltr-");
            LocationsPalette shown;
            if (!shown.show(sizes[0])) return 1;
            QMainWindow* window = shown.window();
            for (const QSize size : sizes) {
                window->resize(size);
                if (!save(window, dir.filePath(name + QString::asprintf("%dx%d.png", size.width(),
                                                                        size.height()))))
                    return 1;
            }
            shown.pane.searchField()->setText(QStringLiteral("san"));
            if (!save(window, dir.filePath(name + "search.png"), 600)) return 1;
        }
    return 0;
}
