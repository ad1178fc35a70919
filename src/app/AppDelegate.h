#pragma once

#include <QObject>

namespace qv {

// The application's delegate: the start-up order (GMT as the process's time zone, the shared
// gazetteer, first values of the window settings) and the quit order.
class AppDelegate : public QObject {
    Q_OBJECT
  public:
    explicit AppDelegate(QObject* parent = nullptr);

    // Gives "OpenClockStrip" and "OpenQUorvane" their first values; both back to YES when both
    // are NO, so that a launch never shows nothing.
    static void loadDefaults();

    // The quit sequence.
    void saveDefaults();
    void applicationWillTerminate() { saveDefaults(); }
};

} // namespace qv
