#pragma once

#include <thread>

namespace qv {

// The desktop's session bus, reached on a thread while the interface is made. Before the first
// window shows, the menu bar asks the bus whether the desktop shows menus itself, and the first
// widget to change asks for the accessibility bridge, which connects to it; each would wait for
// the connection on the main thread. Reached here first, it is made (or found missing) once,
// beside the main thread's work, and they find it ready.
class SessionBusAhead {
  public:
    SessionBusAhead();
    // Waits for the thread, which has long ended by then.
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

  private:
    std::thread thread_;
};

} // namespace qv
