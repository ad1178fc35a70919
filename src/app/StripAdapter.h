#pragma once

#include "app/StripInterface.h"

namespace qv {

class StripController;

// The clock strip's controller, as the application delegate sees it.
class StripAdapter : public StripInterface {
  public:
    explicit StripAdapter(StripController& strip) : strip_(strip) {}

    QWidget* window() const override;
    void saveClocks() override;
    void setUp() override;
    void setSharedMenus(const QList<QMenu*>& menus) override;

  private:
    StripController& strip_;
};

} // namespace qv
