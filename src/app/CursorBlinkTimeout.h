#pragma once

#include <QObject>
#include <QTimer>

namespace qv {

// The text cursor of every field of the program blinks while the user works and, as on the
// desktop (GNOME's cursor-blink-timeout), stops after some seconds without a key or the mouse: it
// stays shown, steady, until the next input. A blinking cursor repaints its field twice a second
// for as long as the field has the focus, in a window left alone for hours too.
class CursorBlinkTimeout : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultTimeoutMs = 10'000;

    // Watches the input of the whole application; the cursor blinks until the first timeout.
    explicit CursorBlinkTimeout(QObject* parent = nullptr, int timeoutMs = kDefaultTimeoutMs);
    // The cursor blinks as the desktop says again.
    ~CursorBlinkTimeout() override;

    // Whether the cursor stands still for want of input.
    bool isResting() const { return resting_; }
    // The wait since the last input, at whose end the cursor stops blinking.
    QTimer* timer() { return &timer_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rest();
    void wake();

    QTimer timer_;
    bool resting_ = false;
};

} // namespace qv
