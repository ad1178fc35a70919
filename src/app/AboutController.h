#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace qv {

// The About window: the application's name, its version and a message from the strings table.
// One instance for the whole run; showing it again brings the same window back, centred.
class AboutController : public QObject {
    Q_OBJECT
  public:
    static AboutController& aboutController();

    // Shows the window, centred; the first call builds it.
    AboutController& showWindow();
    // Reads the message text again from the strings table.
    void initWindowLayout();
    static QString versionString();

    QWidget* window() const { return window_; }
    QLabel* messageField() const { return messageField_; }

  private:
    AboutController() = default;

    bool initialised_ = false;
    QWidget* window_ = nullptr; // lives until quit, like the controller
    QLabel* messageField_ = nullptr;
};

} // namespace qv
