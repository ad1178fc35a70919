#pragma once

#include "strip/ClockText.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace qv {

// One clock's text, written whole only when the minute of its wall clock, its zone abbreviation,
// its options or the locale change: within a minute a beat writes only the seconds.
class ClockTextCache {
  public:
    // The text clockTimeText gives.
    QString textAt(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                   const ClockOptions& options, const QLocale& locale = QLocale());

  private:
    // All that the text's parts come from.
    struct Minute {
        double minute = 0; // of the wall clock, from 1970
        QString zone;      // the abbreviation, when shown
        ClockOptions options;
        QLocale locale;
        friend bool operator==(const Minute&, const Minute&) = default;
    };

    std::optional<Minute> minute_;
    ClockTextParts parts_;
};

} // namespace qv
