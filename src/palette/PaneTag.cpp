/*
 * Looks panes up in the kPanes table by linear search, answering null, an empty string or
 * NoPaneTag when nothing matches.
 */
#include "palette/PaneTag.h"

namespace qv {

const PaneInfo* paneInfo(int tag) {
    for (const PaneInfo& info : kPanes)
        if (info.tag == tag) return &info;
    return nullptr;
}

QString paneIdentifier(int tag) {
    const PaneInfo* info = paneInfo(tag);
    return info ? QString::fromLatin1(info->identifier) : QString();
}

int paneTagForIdentifier(const QString& identifier) {
    for (const PaneInfo& info : kPanes)
        if (identifier == QLatin1String(info.identifier)) return info.tag;
    return NoPaneTag;
}

int neighbourPane(int tag, int step) {
    const int n = static_cast<int>(kPaneOrder.size());
    // Adding n keeps the index from going negative: stepping -1 from index 0 of seven gives (-1 +
    // 7) % 7 = 6.
    for (int i = 0; i < n; ++i)
        if (kPaneOrder[i] == tag) return kPaneOrder[((i + step) % n + n) % n];
    return NoPaneTag;
}

} // namespace qv
