/*
 * Lays out short lines of text from stored glyphs and kernings, and falls back to full shaping
 * when they cannot be relied on to match it. shape tries composed, which looks up the text's form:
 * an unseen form is only noted, a noted one is put together and compared with real shaping, and
 * the verdict serves later texts of that form. glyph and pair fill their tables on demand by
 * shaping one or two characters, and remember failures too, so a bad character is not tried again.
 */
#include "strip/GlyphCache.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// Few fonts are ever used at once; a new one past these pushes out the oldest.
constexpr size_t kMaxFonts = 4;
// Forms are few (a weekday, a zone, an option more or less); past this many the font's forms are
// learnt anew.
constexpr qsizetype kMaxForms = 512;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The one glyph run of a line, when it is in `font` and left to right.
const QGlyphRun* soleRun(const ShapedLine& line, const QRawFont& font) {
    if (line.runs.size() != 1) return nullptr;
    const QGlyphRun& run = line.runs.front();
    return run.rawFont() == font && run.flags() == QGlyphRun::GlyphRunFlags() ? &run : nullptr;
}

} // namespace

GlyphCache::GlyphCache(const QFont& font) : font_(font) {
    const ShapedLine zero = shapeLine(QStringLiteral("0"), font_);
    // Taking the raw font from a shaped 0 gives the one that shaping picks. If there is no single
    // run, rawFont_ stays invalid and composed refuses every text.
    if (zero.runs.size() == 1) {
        rawFont_ = zero.runs.front().rawFont();
        ascent_ = zero.ascent;
    }
}

GlyphCache& GlyphCache::forFont(const QFont& font) {
    static std::vector<std::unique_ptr<GlyphCache>> caches;
    for (const auto& cache : caches)
        if (cache->font() == font) return *cache;
    // The erased cache is destroyed, so a reference from forFont must not be kept across a call
    // with another font. The unique_ptrs keep the other caches in place when the vector moves its
    // elements.
    if (caches.size() == kMaxFonts) caches.erase(caches.begin());
    caches.push_back(std::make_unique<GlyphCache>(font));
    return *caches.back();
}

ShapedLine GlyphCache::shape(const QString& text) {
    if (std::optional<ShapedLine> line = composed(text)) return *std::move(line);
    return shapeLine(text, font_);
}

const GlyphCache::Glyph* GlyphCache::glyph(char16_t c) {
    // c must lie in kFirst to kLast, as nothing checks it here; formOf has already turned away
    // other texts.
    Glyph& g = glyphs_[c - kFirst];
    if (g.known == Known::No) {
        const ShapedLine line = shapeLine(QString(QChar(c)), font_);
        const QGlyphRun* run = soleRun(line, rawFont_);
        const bool usable = run && run->glyphIndexes().size() == 1 &&
                            run->positions().front() == QPointF(0, ascent_) &&
                            line.ascent == ascent_ && line.boundaries.size() == 2 &&
                            line.boundaries.front() == 0 && line.advance == line.boundaries.back();
        g.known = usable ? Known::Yes : Known::Unusable;
        if (usable) {
            g.index = run->glyphIndexes().front();
            g.advance = line.advance;
            const QRectF ink = rawFont_.boundingRect(g.index);
            g.inkBefore = std::max<qreal>(0, -ink.left());
            g.inkAfter = std::max<qreal>(0, ink.right() - g.advance);
        }
    }
    return g.known == Known::Yes ? &g : nullptr;
}

const GlyphCache::Pair* GlyphCache::pair(char16_t a, char16_t b) {
    if (pairs_.empty()) pairs_.resize(size_t(kCount) * kCount);
    // A row for each first character, a column for each second: "1" then ":" is 17 × 95 + 26 =
    // 1641.
    Pair& p = pairs_[size_t(a - kFirst) * kCount + size_t(b - kFirst)];
    if (p.known == Known::No) {
        // Only a kerning that moves the second glyph adds up pair by pair.
        const Glyph* first = glyph(a);
        const Glyph* second = glyph(b);
        bool usable = first && second;
        if (usable) {
            const ShapedLine line = shapeLine(QString(QChar(a)) + QChar(b), font_);
            const QGlyphRun* run = soleRun(line, rawFont_);
            usable = run && run->glyphIndexes() == QList<quint32>{first->index, second->index} &&
                     line.boundaries.size() == 3;
            if (usable) {
                const QList<QPointF> at = run->positions();
                const qreal x = at[1].x();
                // With an advance of 7 and the second glyph at 6.5 the kerning is -0.5. The last
                // test below rejects a value that float cannot hold exactly, because composed adds
                // it back and must land on the same position.
                p.kerning = float(x - first->advance);
                usable = at[0] == QPointF(0, ascent_) && at[1].y() == ascent_ &&
                         line.boundaries == QList<qreal>{0, x, x + second->advance} &&
                         line.advance == line.boundaries.back() &&
                         qreal(p.kerning) == x - first->advance;
            }
        }
        p.known = usable ? Known::Yes : Known::Unusable;
    }
    return p.known == Known::Yes ? &p : nullptr;
}

// For "0:00" this asks for 10 pairs of digit and colon, 10 of colon and digit, and 100 of two
// digits. Pairs without a digit were already looked up by composed. The results stay in pairs_, so
// later texts need no shaping for them.
void GlyphCache::learnDigitPairs(const QString& form) {
    for (qsizetype i = 0; i + 1 < form.size(); ++i) {
        const char16_t a = form[i].unicode(), b = form[i + 1].unicode();
        for (char16_t x = u'0'; x <= u'9'; ++x) {
            if (isDigit(a) && isDigit(b))
                for (char16_t y = u'0'; y <= u'9'; ++y)
                    pair(x, y);
            else if (isDigit(a))
                pair(x, b);
            else if (isDigit(b))
                pair(a, x);
        }
    }
}

// "9:41 AM" becomes "0:00 AM". An empty text gives an empty form too, and so is shaped whole.
QString GlyphCache::formOf(const QString& text) {
    QString form = text;
    for (QChar& c : form) {
        if (c.unicode() < kFirst || c.unicode() > kLast) return {};
        if (isDigit(c.unicode())) c = u'0';
    }
    return form;
}

bool GlyphCache::putsTogether(const QString& text) const {
    // A form not yet met counts as Shaped.
    return forms_.value(formOf(text), Form::Shaped) == Form::PutTogether;
}

std::optional<ShapedLine> GlyphCache::composed(const QString& text) {
    if (!rawFont_.isValid()) return std::nullopt;
    const QString form = formOf(text);
    if (form.isEmpty()) return std::nullopt;
    const auto known = forms_.find(form);
    if (known == forms_.end()) {
        // One text of a form may be all there is (a place picked, an option flipped): it is
        // shaped whole and nothing is learnt yet.
        if (forms_.size() >= kMaxForms) forms_.clear();
        forms_.insert(form, Form::Seen);
        return std::nullopt;
    }
    if (*known == Form::Shaped) return std::nullopt;

    const qsizetype n = text.size();
    QList<quint32> indexes(n);
    QList<QPointF> positions(n);
    ShapedLine line;
    line.ascent = ascent_;
    line.boundaries.resize(n + 1);
    const QChar* c = text.constData();
    quint32* index = indexes.data();
    QPointF* at = positions.data();
    qreal* boundary = line.boundaries.data();
    qreal x = 0, reach = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Glyph* g = glyph(c[i].unicode());
        const Pair* next = i + 1 < n ? pair(c[i].unicode(), c[i + 1].unicode()) : nullptr;
        if (!g || (i + 1 < n && !next)) {
            *known = Form::Shaped;
            return std::nullopt;
        }
        const qreal kerning = next ? qreal(next->kerning) : 0;
        index[i] = g->index;
        at[i] = QPointF(x, ascent_);
        boundary[i] = x;
        // Ink past the advance is measured from the next glyph's start, so a kerning of -0.5 adds
        // 0.5 to that reach.
        reach = std::max({reach, g->inkBefore, g->inkAfter - kerning});
        x += g->advance + kerning;
    }
    line.boundaries[n] = x;
    line.advance = x;
    // Antialiasing and hinting may spread the ink a pixel past the outline's box.
    line.inkReach = reach + 1;
    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    line.runs = {run};

    if (*known == Form::Seen) {
        ShapedLine whole = shapeLine(text, font_);
        *known = whole == line ? Form::PutTogether : Form::Shaped;
        if (*known == Form::PutTogether) learnDigitPairs(form);
        // The shaped line is returned whichever way the check went, so a mismatch is never shown.
        return whole;
    }
    return line;
}

} // namespace qv
