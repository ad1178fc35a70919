#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace qv {

// The keys of a file's items as texts, made once: the place files are read key by key for
// thousands of items, and a text made at each look-up would cost an allocation there.
template <std::size_t N> std::array<QString, N> itemKeyTexts(const char* const (&names)[N]) {
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = QString::fromLatin1(names[i]);
    return texts;
}

} // namespace qv
