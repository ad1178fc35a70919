#pragma once

#include <QString>

#include <array>

namespace qv {

// The number of a palette pane: its toolbar item's tag, the value kept under
// "PaletteSelectedTab" and the tag of its View-menu item.
enum PaneTag : int {
    NoPaneTag = 0,
    AlmanacPaneTag = 1,
    SchedulesPaneTag = 2,
    AlarmsPaneTag = 3,
    DistancePaneTag = 4,
    WeatherPaneTag = 5,
    LocationsPaneTag = 6,
    MapPaneTag = 7,
};

// The pane order: how the panes are prepared and disposed of, how identifiers are compared and
// the cycle the step-to-neighbour actions walk.
inline constexpr std::array<PaneTag, 7> kPaneOrder = {
    AlmanacPaneTag,  MapPaneTag,     SchedulesPaneTag, AlarmsPaneTag,
    DistancePaneTag, WeatherPaneTag, LocationsPaneTag};

inline bool isPaneTag(int tag) {
    return tag >= AlmanacPaneTag && tag <= MapPaneTag;
}

// The toolbar item identifier of a pane ("Almanac" for 1); empty for any other tag.
QString paneIdentifier(int tag);
// The tag of an identifier, compared in the pane order; 0 when none is equal.
int paneTagForIdentifier(const QString& identifier);
// The pane after (step +1) or before (step -1) the given one in the pane order; 0 for 0.
int neighbourPane(int tag, int step);

} // namespace qv
