#pragma once

#include "app/StripInterface.h"

#include <memory>

class QWidget;

namespace qv {

// A plain "Clock Strip" window that keeps the application whole until the clock strip itself
// is wired in.
class StandInStrip : public StripInterface {
  public:
    StandInStrip();
    ~StandInStrip() override;

    QWidget* window() const override { return window_.get(); }
    void saveClocks() override {}
    void awakeFromNib() override {}
    void setSharedMenus(const QList<QMenu*>& menus) override;

  private:
    std::unique_ptr<QWidget> window_;
};

} // namespace qv
