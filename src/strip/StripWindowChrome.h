#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace qv {

class StripWindow;

// The strip's title bar, standing on its side at the left end: moves the window, minimises it on
// a double click and closes it through the close box at its top, which shows while hovered.
class StripWindowTitleView : public QWidget {
    Q_OBJECT
  public:
    explicit StripWindowTitleView(StripWindow* window);

    QRect closeRect() const { return {0, 0, width(), 16}; }
    bool hoveringCloseBox() const { return hoveringCloseBox_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void press(QMouseEvent* event, int clickCount);
    void setHovering(bool hovering);
    void setDragging(bool dragging);

    StripWindow* window_;
    QPoint initialPoint_;
    bool hoveringCloseBox_ = false;
    bool trackingCloseBoxHit_ = false;
    bool mouseInCloseBox_ = false;
};

// The grow box at the right end: resizes the strip in width only, in whole clock widths.
class StripWindowGrowView : public QWidget {
    Q_OBJECT
  public:
    explicit StripWindowGrowView(StripWindow* window);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    StripWindow* window_;
    QRect origFrame_;
    QPoint mouseLoc_;
};

} // namespace qv
