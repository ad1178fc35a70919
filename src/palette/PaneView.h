#pragma once

#include <QPointer>
#include <QWidget>

namespace qv {

// A pane's view: the pane owns it until the palette puts it in its box, and the box then owns
// it. Whichever goes first, the view is deleted once.
template <class View = QWidget> class PaneView {
  public:
    explicit PaneView(View* view) : view_(view) {}
    ~PaneView() {
        // Not yet handed to a window: still ours.
        if (view_ && !view_->parent()) delete view_;
    }
    PaneView(const PaneView&) = delete;
    PaneView& operator=(const PaneView&) = delete;

    View* get() const { return view_; }
    operator View*() const { return view_; }
    View* operator->() const { return view_; }

  private:
    QPointer<View> view_;
};

} // namespace qv
