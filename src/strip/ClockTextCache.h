#pragma once

#include "strip/ClockText.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace qv {

// One clock's text, written whole only when the minute of its wall clock, its zone abbreviation,
// its options or the locale change: within a minute a beat writes only the seconds, and the
// paint after the beat, in the same second, takes the beat's text.
class ClockTextCache {
  public:
    // The text clockTimeText gives.
    QString textAt(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                   const ClockOptions& options, const QLocale& locale = QLocale());

  private:
    // The text of another second: its seconds put into its minute's parts, made anew when needed.
    QString writeAt(const Gazetteer& gazetteer, const GeoLocation& place, Instant gmt,
                    const ClockOptions& options, const QLocale& locale);

    // All that the text's parts come from.
    struct Minute {
        double minute = 0; // of the wall clock, from 1970
        QString zone;      // the abbreviation, when shown
        ClockOptions options;
        QLocale locale;
        friend bool operator==(const Minute&, const Minute&) = default;
    };

    // What the last text was asked for: zones are whole minutes apart from GMT, so the text
    // holds for its whole GMT second.
    struct Second {
        double second = 0; // the GMT second
        const GeoLocation* place = nullptr;
        QString zoneKey;
        ClockOptions options;
        QLocale locale;
        friend bool operator==(const Second&, const Second&) = default;
    };

    std::optional<Minute> minute_;
    ClockTextParts parts_;
    std::optional<Second> second_;
    QString text_;
};

} // namespace qv
