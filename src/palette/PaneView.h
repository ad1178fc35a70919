#pragma once

#include <QPointer>
#include <QWidget>

namespace qv {

// A pane's view: the pane owns it until the palette puts it in its box, and the box then owns
// it. Whichever goes first, the view is deleted once. A pane that works unseen makes its view
// only when it is first shown: until then it holds none.
template <class View = QWidget> class PaneView {
  public:
    PaneView() = default;
    explicit PaneView(View* view) : view_(view) {}
    ~PaneView() { release(); }
    PaneView(const PaneView&) = delete;
    PaneView& operator=(const PaneView&) = delete;

    // Takes the view made now; one held before that is no window's yet is deleted.
    void reset(View* view) {
        release();
        view_ = view;
    }

    View* get() const { return view_; }
    operator View*() const { return view_; }
    View* operator->() const { return view_; }

  private:
    void release() {
        // Not yet handed to a window: still ours.
        if (view_ && !view_->parent()) delete view_;
    }

    QPointer<View> view_;
};

} // namespace qv
