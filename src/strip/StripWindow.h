#pragma once

#include <QWidget>

#include <functional>

namespace qv {

class StripWindowTitleView;
class StripWindowGrowView;

// What the strip window asks of its controller.
struct StripWindowDelegate {
    std::function<QSize(const QSize& proposed)> willResizeToSize; // the snapped size
    std::function<void()> didResize;                              // after a change of size
    std::function<void(bool)> setIsDragging; // a press in the title bar began or ended
    std::function<void(const QPoint& globalPos)> contextMenu;
};

// The borderless strip: a side title bar at the left end, the clocks, a grow box at the right.
class StripWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTitleBarSize = 12;
    static constexpr int kGrowBoxSize = 10;
    static constexpr int kHeight = 42;

    StripWindow();

    StripWindowDelegate& delegate() { return delegate_; }
    StripWindowTitleView* titleView() const { return titleView_; }
    StripWindowGrowView* growView() const { return growView_; }

    // Sets the frame and draws at once; tells the delegate when the size changed.
    void setFrame(const QRect& frame);

    // Keeps the title bar and the grow box above the clocks.
    void raiseChrome();

    // The window level: normal, or above normal windows.
    bool floats() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void setFloats(bool floats);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    StripWindowDelegate delegate_;
    StripWindowTitleView* titleView_;
    StripWindowGrowView* growView_;
};

} // namespace qv
