#pragma once

#include <locale.h>

namespace qv {

// The C numeric locale for the calling thread while the object lives, for libplist's XML parser,
// which reads numbers with the C library: under a German locale "0.1" would read as 0.
class CNumericLocale {
  public:
    CNumericLocale()
        : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))),
          previous_(c_ ? uselocale(c_) : static_cast<locale_t>(nullptr)) {}
    ~CNumericLocale() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

  private:
    locale_t c_;
    locale_t previous_;
};

} // namespace qv
