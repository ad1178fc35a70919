#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace qv {

// The number of a palette pane: its toolbar item's tag, the value kept under
// "PaletteSelectedTab" and the tag of its View-menu item. The tags count in reading order, the
// order in which the toolbar and the View menu show the panes.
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

// What the palette and the View menu know of a pane.
struct PaneInfo {
    PaneTag tag;
    const char* identifier; // the toolbar item's identifier, also the shown name
    const char* icon;       // the toolbar item's picture, in the resources
    char mnemonic;          // the name's letter that chooses the pane from the open View menu
};

// Every pane, in the pane order: how the panes are prepared and disposed of, how identifiers are
// compared and the cycle the step-to-neighbour actions walk. The only list of the panes: the
// palette, its toolbar and the View menu take their number and their tags from it.
inline constexpr auto kPanes = std::to_array<PaneInfo>({
    {AlmanacPaneTag, "Almanac", "Toolbar/Almanac.png", 'A'},
    {MapPaneTag, "Map", "Toolbar/Map.png", 'M'},
    {SchedulesPaneTag, "Schedules", "Toolbar/Schedules.png", 'S'},
    // Alarms and Locations share their first letter; Alarms takes its "r".
    {AlarmsPaneTag, "Alarms", "Toolbar/Alarms.png", 'r'},
    {DistancePaneTag, "Distance", "Toolbar/Distance.png", 'D'},
    {WeatherPaneTag, "Weather", "Toolbar/Weather.png", 'W'},
    {LocationsPaneTag, "Locations", "Toolbar/Locations.png", 'L'},
});

// The panes' tags are 1 to kPaneCount, each once.
inline constexpr int kPaneCount = static_cast<int>(kPanes.size());
static_assert([] {
    std::array<bool, kPanes.size() + 1> seen{};
    for (const PaneInfo& info : kPanes) {
        if (info.tag <= NoPaneTag || info.tag > kPaneCount || seen[info.tag]) return false;
        seen[info.tag] = true;
    }
    return true;
}());

// The tags alone, in the pane order.
inline constexpr std::array<PaneTag, kPanes.size()> kPaneOrder = [] {
    std::array<PaneTag, kPanes.size()> order{};
    for (std::size_t i = 0; i < kPanes.size(); ++i)
        order[i] = kPanes[i].tag;
    return order;
}();

// The tags in reading order (1, 2, ...), the order of the toolbar's items and the View menu's.
inline constexpr std::array<PaneTag, kPanes.size()> kPaneTagsInReadingOrder = [] {
    std::array<PaneTag, kPanes.size()> tags{};
    for (int i = 0; i < kPaneCount; ++i)
        tags[i] = static_cast<PaneTag>(i + 1);
    return tags;
}();

inline bool isPaneTag(int tag) {
    return tag > NoPaneTag && tag <= kPaneCount;
}

// The table's entry of a pane; null for any other tag.
const PaneInfo* paneInfo(int tag);
// The toolbar item identifier of a pane ("Almanac" for 1); empty for any other tag.
QString paneIdentifier(int tag);
// The tag of an identifier, compared in the pane order; 0 when none is equal.
int paneTagForIdentifier(const QString& identifier);
// The pane after (step +1) or before (step -1) the given one in the pane order; 0 for 0.
int neighbourPane(int tag, int step);

} // namespace qv
