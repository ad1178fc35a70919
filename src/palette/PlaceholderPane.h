#pragma once

#include "palette/PalettePane.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace qv {

// An empty page standing for a pane that is not built yet; it answers the pane operations and
// does nothing.
class PlaceholderPane : public PalettePane {
  public:
    explicit PlaceholderPane(const QString& title);
    ~PlaceholderPane() override;
    PlaceholderPane(const PlaceholderPane&) = delete;
    PlaceholderPane& operator=(const PlaceholderPane&) = delete;

    // The pane's view; the palette takes it over when the view is put in its box.
    QWidget* view() const { return view_; }

    void preparePane() override {}
    void disposePane() override {}
    void paletteDidSelectPane(const Notification&) override {}

  private:
    QPointer<QWidget> view_;
};

} // namespace qv
