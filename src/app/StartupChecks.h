#pragma once

#include <QtGlobal>

namespace qv {

// Turns the toolkit's failure to reach a graphical display, while the application object is
// being made, into one plain line and exit status 1 (instead of an abort). The toolkit's other
// messages of that time are held back and passed on once the display is open.
class DisplayCheck {
  public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // The application object exists: pass on what was held back, and stop watching.
    void opened();

  private:
    QtMessageHandler previous_ = nullptr;
    bool watching_ = false;
};

// Whether the resources were found; when not, says once on standard error which folders were
// searched.
bool resourcesFound();

} // namespace qv
