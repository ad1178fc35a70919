#pragma once

#include <functional>
#include <thread>

namespace qv {

// Work the start would otherwise do on the main thread where it is first needed, done on a
// thread of its own beside the main thread's work, so that it is found ready.
class WorkAhead {
  public:
    WorkAhead() = default;
    // Without a thread to be had, nothing is done ahead: whoever needs the work does it, as
    // without this.
    explicit WorkAhead(std::function<void()> work);
    // Waits for the thread, which has long ended by then.
    ~WorkAhead();
    WorkAhead(WorkAhead&&) = default;
    WorkAhead& operator=(WorkAhead&&) = delete;

  private:
    std::thread thread_;
};

// The desktop's session bus. Before the first window shows, the menu bar asks the bus whether
// the desktop shows menus itself, and the first widget to change asks for the accessibility
// bridge, which connects to it; each would wait for the connection on the main thread. Reached
// here first, it is made (or found missing) once, and they find it ready. Nothing is done for
// windows drawn off any screen (tests, benchmarks): they have no desktop that would ask.
WorkAhead sessionBusAhead();

// The font database: the first text drawn reads the font configuration and lists every font
// installed, several milliseconds that would fall between the first window's map and its first
// paint. The database may be used from any thread.
WorkAhead fontDatabaseAhead();

} // namespace qv
