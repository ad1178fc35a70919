#include "palette/PaneTag.h"

namespace qv {

QString paneIdentifier(int tag) {
    switch (tag) {
    case AlmanacPaneTag:
        return QStringLiteral("Almanac");
    case SchedulesPaneTag:
        return QStringLiteral("Schedules");
    case AlarmsPaneTag:
        return QStringLiteral("Alarms");
    case DistancePaneTag:
        return QStringLiteral("Distance");
    case WeatherPaneTag:
        return QStringLiteral("Weather");
    case LocationsPaneTag:
        return QStringLiteral("Locations");
    case MapPaneTag:
        return QStringLiteral("Map");
    default:
        return {};
    }
}

int paneTagForIdentifier(const QString& identifier) {
    for (PaneTag tag : kPaneOrder)
        if (identifier == paneIdentifier(tag)) return tag;
    return NoPaneTag;
}

int neighbourPane(int tag, int step) {
    const int n = static_cast<int>(kPaneOrder.size());
    for (int i = 0; i < n; ++i)
        if (kPaneOrder[i] == tag) return kPaneOrder[((i + step) % n + n) % n];
    return NoPaneTag;
}

} // namespace qv
