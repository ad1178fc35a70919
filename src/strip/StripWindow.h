#pragma once

#include <QWidget>

#include <functional>

namespace qv {

class StripWindowTitleView;
class StripWindowGrowView;

// The borderless strip: a side title bar at the left end, the clocks, a grow box at the right.
class StripWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTitleBarSize = 12;
    static constexpr int kGrowBoxSize = 10;
    static constexpr int kHeight = 42;
    // The narrowest the grow box makes the strip.
    static constexpr int kLeastWidth = kTitleBarSize + kGrowBoxSize + 100;

    StripWindow();

    // The size a drag of the grow box proposes, snapped as the controller wants it; unset, the
    // proposed size stands.
    using SizeSnapping = std::function<QSize(const QSize& proposed)>;
    void setSizeSnapping(SizeSnapping snapping) { sizeSnapping_ = std::move(snapping); }
    QSize snappedSize(const QSize& proposed) const {
        return sizeSnapping_ ? sizeSnapping_(proposed) : proposed;
    }
    StripWindowTitleView* titleView() const { return titleView_; }
    StripWindowGrowView* growView() const { return growView_; }

    // Sets the frame and draws at once; emits resized when the size changed.
    void setFrame(const QRect& frame);

    // Keeps the title bar and the grow box above the clocks.
    void raiseChrome();

    // The window level: normal, or above normal windows.
    bool floats() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void setFloats(bool floats);

  signals:
    // setFrame changed the window's size.
    void resized();
    // A press in the title bar began (true) or ended (false).
    void draggingChanged(bool dragging);
    // The strip's menu is asked for, at this global position.
    void contextMenuRequested(const QPoint& globalPos);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    SizeSnapping sizeSnapping_;
    StripWindowTitleView* titleView_;
    StripWindowGrowView* growView_;
};

} // namespace qv
