#pragma once

#include "strip/ShapedLine.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qv {

// One font's printable ASCII characters, each shaped once, and the kerning of each pair of them:
// a clock's text whose digits changed is put together from them without shaping. A text's form
// is the text with every digit a 0. The first text of a form is shaped whole, the second both
// ways: when they agree, every pair the form's digits can make is learnt and the form's texts are
// put together from then on; else they are shaped whole, as are texts with a character outside
// ASCII. So a font's contextual forms (a colon raised between digits, a ligature) stay as
// shaping makes them.
class GlyphCache {
  public:
    explicit GlyphCache(const QFont& font);
    // The cache of `font` at its pixel size, shared by every tile drawn in it.
    static GlyphCache& forFont(const QFont& font);

    const QFont& font() const { return font_; }
    // `text` as shapeLine lays it out.
    ShapedLine shape(const QString& text);
    // Whether `text` is put together without shaping, its form's check passed.
    bool putsTogether(const QString& text) const;

  private:
    static constexpr char16_t kFirst = 0x20, kLast = 0x7e;
    static constexpr int kCount = kLast - kFirst + 1;
    enum class Known : quint8 { No, Yes, Unusable };
    enum class Form : quint8 { Seen, PutTogether, Shaped };
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        qreal inkBefore = 0, inkAfter = 0; // how far its ink reaches past its start and advance
        Known known = Known::No;
    };
    struct Pair {
        float kerning = 0; // a multiple of 1/64 pixel: exact
        Known known = Known::No;
    };

    // `text` with every digit a 0; empty when a character is outside the cache.
    static QString formOf(const QString& text);
    std::optional<ShapedLine> composed(const QString& text);
    // Null when the character or pair is not drawn as the cache draws it.
    const Glyph* glyph(char16_t c);
    const Pair* pair(char16_t a, char16_t b);
    // Every pair a text of `form` can hold where its digits are.
    void learnDigitPairs(const QString& form);

    QFont font_;
    QRawFont rawFont_;
    qreal ascent_ = 0;
    std::array<Glyph, kCount> glyphs_{};
    std::vector<Pair> pairs_; // kCount × kCount, made at the first pair
    QHash<QString, Form> forms_;
};

} // namespace qv
