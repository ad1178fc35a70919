#include "places/WordSearch.h"

#include "places/CountryCodes.h"
#include "places/PlacesModel.h"
#include "places/RegionCodes.h"

#include <QStringTokenizer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace qv {

namespace {

// Typed between words as a person writes a place's name ("london, england", "san-jose",
// "st. louis"): commas, full stops, hyphens and dashes, with their Arabic, ideographic, small and
// fullwidth forms.
bool separatesWords(QChar c) {
    static const QString kSeparators = QStringLiteral(
        ",.-\u060C\u2010\u2011\u2012\u2013\u2014\u3001\u3002\uFE63\uFF0C\uFF0D\uFF0E");
    return kSeparators.contains(c);
}

// Written inside names as an apostrophe, an ayin or a hamza ("Xi’an", "N'Djamena", "Nuku‘alofa",
// "Karbalāʼ"), and left out as often as typed: the straight and typographic apostrophes, the
// grave and acute accents, the modifier letters for apostrophe, ʻokina, ayin and hamza, the
// Armenian apostrophe, the prime, the saltillo and the fullwidth apostrophe.
bool isApostrophe(QChar c) {
    static const QString kApostrophes =
        QStringLiteral("'`\u00B4\u02B9\u02BB\u02BC\u02BD\u02BE\u02BF\u055A\u2018\u2019\u201B\u2032"
                       "\uA78C\uFF07");
    return kApostrophes.contains(c);
}

} // namespace

QStringList searchWords(const QString& text) {
    QString t = text;
    for (QChar& c : t)
        if (separatesWords(c)) c = u' ';
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    if (t.startsWith(u' ')) t.remove(0, 1);
    if (t.endsWith(u' ')) t.chop(1);
    if (t.isEmpty()) return {};
    return t.split(u' ');
}

namespace {
// The plain ASCII text folded: it has no marks and no letters that fold otherwise, so lower case
// without the two ASCII apostrophes is the whole fold. Most places' texts take this way, which
// spares the decomposition.
std::optional<QString> foldAscii(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) return std::nullopt;
        if (u == u'\'' || u == u'`') continue;
        out.append(u >= u'A' && u <= u'Z' ? QChar(u + (u'a' - u'A')) : c);
    }
    return out;
}
} // namespace

QString foldForSearch(const QString& text) {
    if (std::optional<QString> ascii = foldAscii(text)) return *ascii;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing || isApostrophe(c))
            continue;
        out.append(c);
    }
    out = out.toCaseFolded();
    // Letters whose mark is part of the letter itself do not decompose.
    static const struct {
        char16_t letter;
        const char* plain;
    } kPlain[] = {{u'ł', "l"},  {u'ø', "o"},  {u'đ', "d"},  {u'ı', "i"}, {u'æ', "ae"},
                  {u'œ', "oe"}, {u'ß', "ss"}, {u'þ', "th"}, {u'ð', "d"}};
    for (const auto& p : kPlain)
        out.replace(QChar(p.letter), QLatin1String(p.plain));
    return out;
}

bool matchesLikePattern(const QString& text, const QString& pattern) {
    const QList<uint> s = foldForSearch(text).toUcs4();
    const QList<uint> p = foldForSearch(pattern).toUcs4();
    // Greedy matching with one backtrack point for the last *.
    qsizetype i = 0, j = 0, star = -1, resume = 0;
    while (i < s.size()) {
        if (j < p.size() && (p[j] == '?' || (p[j] != '*' && p[j] == s[i]))) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == '*') {
            star = j++;
            resume = i;
        } else if (star >= 0) {
            j = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == '*')
        ++j;
    return j == p.size();
}

PlaceFilter weatherLike(const QString& pattern) {
    return [pattern](const GeoLocation& place) {
        return matchesLikePattern(place.weather(), pattern);
    };
}

QStringList foldedSearchWords(const QString& text) {
    QStringList words = searchWords(text);
    for (QString& w : words)
        w = foldForSearch(w);
    return words;
}

namespace {
// A place's text as its typed words would be joined: "Aix-en-Provence" reads "aix en provence".
QString foldedPhrase(const QString& text) {
    return foldedSearchWords(text).join(u' ');
}
} // namespace

namespace {
// A folded text with its blanks left out.
QString compactText(QString text) {
    return text.remove(u' ');
}
constexpr QChar kTextsApart = u'\x1f'; // the unit separator, which no place text holds

constexpr quint64 kOtherCharacters = quint64(1) << 63;

// The letters and digits of a folded text, one bit each, every other character in one more bit:
// a word whose bits the text lacks cannot be in it.
quint64 letterMask(QStringView text) {
    quint64 mask = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        mask |= u >= u'a' && u <= u'z'   ? quint64(1) << (u - u'a')
                : u >= u'0' && u <= u'9' ? quint64(1) << (26 + (u - u'0'))
                                         : kOtherCharacters;
    }
    return mask;
}

// One pair of neighbouring characters as its bit of a PairMask: a multiplicative hash, its top
// eight bits.
void addPair(PairMask& mask, char16_t a, char16_t b) {
    const quint32 bit = ((quint32(a) << 16 | b) * 2654435761u) >> 24;
    mask[bit >> 6] |= quint64(1) << (bit & 63);
}

PairMask pairMask(QStringView text) {
    PairMask mask{};
    for (qsizetype i = 1; i < text.size(); ++i)
        addPair(mask, text[i - 1].unicode(), text[i].unicode());
    return mask;
}

bool holdsPairs(const PairMask& text, const PairMask& word) {
    return ((word[0] & ~text[0]) | (word[1] & ~text[1]) | (word[2] & ~text[2]) |
            (word[3] & ~text[3])) == 0;
}

// The same of the first characters of a folded text's words.
quint64 initialsMask(QStringView text) {
    quint64 mask = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i == 0 || text[i - 1] == u' ') mask |= letterMask(text.sliced(i, 1));
    return mask;
}
} // namespace

quint32 codeKey(QStringView text) {
    if (text.isEmpty() || text.size() > 3) return 0;
    quint32 key = quint32(text.size()) << 24;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == 0 || u >= 0x80) return 0;
        key |= quint32(u) << (8 * i);
    }
    return key;
}

namespace {
// Short forms of words of names, and the words they stand for, folded.
struct ShortForm {
    QLatin1StringView shortForm, longForm;
};
constexpr ShortForm kShortForms[] = {{QLatin1StringView("st"), QLatin1StringView("saint")},
                                     {QLatin1StringView("ste"), QLatin1StringView("sainte")},
                                     {QLatin1StringView("ft"), QLatin1StringView("fort")},
                                     {QLatin1StringView("mt"), QLatin1StringView("mount")}};

// The word a short form stands for; empty for any other word.
QLatin1StringView longFormOf(QStringView word) {
    for (const ShortForm& f : kShortForms)
        if (word == f.shortForm) return f.longForm;
    return {};
}
} // namespace

QString spelledOut(const QString& foldedPhrase) {
    // Most texts have no short form: they are answered as they are, without a copy.
    const QStringTokenizer words(foldedPhrase, u' ');
    bool any = false;
    for (const QStringView word : words)
        any = any || !longFormOf(word).isEmpty();
    if (!any) return foldedPhrase;
    QString out;
    out.reserve(foldedPhrase.size() + 8);
    bool first = true;
    for (const QStringView word : words) {
        if (!first) out.append(u' ');
        first = false;
        const QLatin1StringView longForm = longFormOf(word);
        if (longForm.isEmpty())
            out.append(word);
        else
            out.append(longForm);
    }
    return out;
}

WordPhrases::WordPhrases(QStringList foldedWords) : words(std::move(foldedWords)) {
    whole = words.join(u' ');
    QString phrase;
    for (const QString& w : std::as_const(words)) {
        phrase = phrase.isEmpty() ? w : phrase + u' ' + w;
        phrases.append(phrase);
        together.append(compactText(phrase));
    }
}

NameForms::NameForms(QString foldedName) : text(std::move(foldedName)) {
    compact = compactText(text);
    if (QString s = spelledOut(text); s != text) {
        spelled = std::move(s);
        spelledCompact = compactText(spelled);
    }
}

FoldedPlace::FoldedPlace(QString name, QString region, QString country, QString airport,
                         QString regionCode, const QStringList& otherNames, bool capital)
    : capital(capital), name(std::move(name)), country(std::move(country)),
      airport(std::move(airport)) {
    const NameForms own(this->name);
    compactName = own.compact;
    Rare rare{own.spelled, own.spelledCompact, {}, {}};
    for (const QString& other : otherNames)
        if (!other.isEmpty()) rare.otherNames.append(NameForms(other));
    // Each text once, the first five where they always were; the written-out forms only where
    // they differ, so that most places' joined text is as long as before.
    QStringList all{this->name, region, this->country, this->airport, compactName};
    const auto add = [&all](const QString& text) {
        if (!text.isEmpty()) all.append(text);
    };
    add(rare.spelledName);
    add(rare.spelledCompactName);
    for (const QString& text : {region, this->country})
        if (const QString s = spelledOut(text); s != text) all.append(s);
    for (const NameForms& other : std::as_const(rare.otherNames)) {
        all << other.text << other.compact;
        add(other.spelled);
        add(other.spelledCompact);
    }
    const bool apart = std::none_of(all.cbegin(), all.cend(),
                                    [](const QString& t) { return t.contains(kTextsApart); });
    if (apart) {
        joined = all.join(kTextsApart);
        compactAt = int(this->name.size() + region.size() + this->country.size() +
                        this->airport.size() + 4);
    } else
        rare.texts = all;
    for (const QString& t : std::as_const(all)) {
        letters |= letterMask(t);
        initials |= initialsMask(t);
        const PairMask p = pairMask(t);
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] |= p[i];
    }
    nameLetters = letterMask(this->name);
    nameFirst = this->name.isEmpty() ? 0 : this->name.front().unicode();
    compactFirst = compactName.isEmpty() ? 0 : compactName.front().unicode();
    if (!rare.spelledName.isEmpty() || !rare.otherNames.isEmpty() || !rare.texts.isEmpty())
        this->rare = std::make_shared<const Rare>(std::move(rare));
    regionCodeKey = codeKey(regionCode);
    const QStringList& codes = countryCodes(this->country);
    for (size_t i = 0; i < countryCodeKeys.size() && i < size_t(codes.size()); ++i)
        countryCodeKeys[i] = codeKey(codes[qsizetype(i)]);
    countryShortNameKey = codeKey(countryShortName(this->country));
}

namespace {
// The other names of a place as its file writes them: apart by semicolons.
QStringList foldedOtherNames(const QString& otherNames) {
    QStringList out;
    for (const QStringView name : QStringTokenizer(otherNames, u';'))
        if (QString folded = foldedPhrase(name.trimmed().toString()); !folded.isEmpty())
            out.append(std::move(folded));
    return out;
}
} // namespace

FoldedPlace FoldedPlace::of(const GeoLocation& place) {
    const QString country = place.country();
    return {foldedPhrase(place.name()),
            foldedPhrase(place.region()),
            foldedPhrase(country),
            foldedPhrase(place.airport()),
            foldForSearch(qv::regionCode(country, place.region())),
            foldedOtherNames(place.otherNames()),
            place.isCapital()};
}

SearchTerms::SearchTerms(QStringList foldedWords) : words(std::move(foldedWords)), typed(words) {
    QStringList spelledWords;
    for (const QString& w : std::as_const(words)) {
        const QLatin1StringView longForm = longFormOf(w);
        abbreviated = abbreviated || !longForm.isEmpty();
        longForms.append(longForm.isEmpty() ? QString() : QString(longForm));
        spelledWords.append(longForm.isEmpty() ? w : QString(longForm));
        letters.append(letterMask(w));
        longLetters.append(letterMask(longForms.last()));
        pairs.append(pairMask(w));
        longPairs.append(pairMask(longForms.last()));
        apart.append(!w.contains(kTextsApart));
        codes.append(codeKey(w));
    }
    spelled = abbreviated ? WordPhrases(spelledWords) : typed;
}

namespace {
// A word in a text: each place of its first letter, found by the library's fast search for one
// character, then the rest compared. Places' texts are short and a word's first letter is found
// in them a few times, so this is faster than a general substring search set up on every call.
bool holds(QStringView text, QStringView word) {
    if (word.size() <= 1) return word.isEmpty() || text.contains(word.front());
    const QChar first = word.front();
    const QStringView rest = word.sliced(1);
    const qsizetype last = text.size() - word.size();
    for (qsizetype at = text.indexOf(first); at >= 0 && at <= last;
         at = text.indexOf(first, at + 1))
        if (text.sliced(at + 1, rest.size()) == rest) return true;
    return false;
}

// The words are found in the text one after another, each after the end of the one before.
bool holdsInOrder(QStringView text, const QStringList& words) {
    qsizetype from = 0;
    for (const QString& w : words) {
        const qsizetype at = text.indexOf(w, from);
        if (at < 0) return false;
        from = at + w.size();
    }
    return true;
}

// The word begins a word of the text, the text's blanks skipped within it: "halong" begins
// "thanh pho ha long" at "ha", but is only inside "bahalong".
bool beginsAWordOf(QStringView text, QStringView word) {
    if (word.isEmpty()) return true;
    const QChar first = word.front();
    // Each word's start tested in turn: the texts are short, and most of their words do not
    // begin with the first letter.
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        if (text[at] != first || (at > 0 && text[at - 1] != u' ' && text[at - 1] != kTextsApart))
            continue;
        qsizetype i = at + 1;
        qsizetype matched = 1;
        for (; matched < word.size(); ++matched, ++i) {
            while (i < size && text[i] == u' ')
                ++i;
            if (i >= size || text[i] != word[matched]) break;
        }
        if (matched == word.size()) return true;
    }
    return false;
}
} // namespace

// Inlined: it runs for every place at every key, and a call cost more than its usual answer.
Q_ALWAYS_INLINE bool FoldedPlace::holdsWord(const QString& w, quint64 wordLetters,
                                            const PairMask& wordPairs, bool apart) const {
    if ((wordLetters & ~letters) != 0) return false;
    // A word of one letter or digit is in the texts exactly when its bit is.
    if (w.size() == 1 && wordLetters != kOtherCharacters) return true;
    // Most places that have a word's letters lack one of its pairs: only the rest are read.
    if (!holdsPairs(pairs, wordPairs)) return false;
    // A word that holds the separator would match across two texts, and no text holds it.
    if (!joined.isEmpty()) return apart && holds(joined, w);
    return rare && std::any_of(rare->texts.cbegin(), rare->texts.cend(),
                               [&w](const QString& t) { return holds(t, w); });
}

bool FoldedPlace::containsAllWords(const SearchTerms& terms) const {
    for (qsizetype i = 0; i < terms.words.size(); ++i) {
        if (holdsWord(terms.words[i], terms.letters[i], terms.pairs[i], terms.apart[i])) continue;
        if (terms.abbreviated && !terms.longForms[i].isEmpty() &&
            holdsWord(terms.longForms[i], terms.longLetters[i], terms.longPairs[i], true))
            continue;
        if (!isCode(terms.codes[i])) return false;
    }
    return true;
}

namespace {
// Kinds of match of a name, best first.
enum Kind { Equal, Prefix, HoldsAllInOrder, PrefixOfFirstWords, Contains, Elsewhere };

// How a name answers the words: its kind of match, and how many words it leaves uncovered.
struct NameMatch {
    int kind = Elsewhere;
    int uncovered = 0;
    bool operator<(const NameMatch& o) const {
        return kind != o.kind ? kind < o.kind : uncovered < o.uncovered;
    }
};

NameMatch nameRank(QStringView name, QStringView compact, const WordPhrases& t) {
    const int n = int(t.words.size());
    NameMatch best;
    bool nameHoldsAll = true;
    for (int k = 1; k <= n; ++k) {
        const QString& phrase = t.phrases[k - 1];
        const QString& together = t.together[k - 1];
        nameHoldsAll = nameHoldsAll && holds(name, t.words[k - 1]);
        int kind = Elsewhere;
        if (name == phrase || compact == together)
            kind = Equal;
        else if (name.startsWith(phrase) || compact.startsWith(together))
            kind = k == n ? Prefix : PrefixOfFirstWords;
        else if (k == n && n > 1 && holdsInOrder(name, t.words))
            kind = HoldsAllInOrder;
        else if (nameHoldsAll)
            kind = Contains;
        if (kind != Elsewhere) best = std::min(best, NameMatch{kind, n - k});
    }
    return best;
}

// The best match of a name's forms: as typed, and written out against the written-out words.
NameMatch formsRank(const QString& name, const QString& compact, const QString& spelled,
                    const QString& spelledCompact, const SearchTerms& terms) {
    NameMatch best = nameRank(name, compact, terms.typed);
    if (!spelled.isEmpty())
        best = std::min(best, nameRank(spelled, spelledCompact, terms.spelled));
    else if (terms.abbreviated)
        best = std::min(best, nameRank(name, compact, terms.spelled));
    return best;
}

// Every word begins a word of the place's texts (or its written-out form does), or is a code.
bool everyWordBeginsAWord(const FoldedPlace& place, const SearchTerms& terms) {
    const auto begins = [&place](const QString& w) {
        // No word of the texts begins with the word's first letter or digit; or one does, and
        // that is the whole word.
        const quint64 initial = letterMask(QStringView(w).first(1));
        if (initial != kOtherCharacters && (initial & place.initials) == 0) return false;
        if (w.size() == 1 && initial != kOtherCharacters) return true;
        if (!place.joined.isEmpty()) return beginsAWordOf(place.joined, w);
        return place.rare && std::any_of(place.rare->texts.cbegin(), place.rare->texts.cend(),
                                         [&w](const QString& t) { return beginsAWordOf(t, w); });
    };
    for (qsizetype i = 0; i < terms.words.size(); ++i)
        if (!begins(terms.words[i]) &&
            (terms.longForms[i].isEmpty() || !begins(terms.longForms[i])) &&
            !place.isCode(terms.codes[i]))
            return false;
    return true;
}
} // namespace

namespace {
constexpr int kKinds = 2 * Elsewhere + 1;

// The rank of a place without other names or written-out forms for one word of one letter or
// digit: what the general rank below finds for it, read from the place's masks and first
// characters alone, as a first letter ranks most of the places.
int oneCharacterRank(const FoldedPlace& place, const SearchTerms& terms) {
    const QChar c = terms.words.front().front();
    const quint64 bit = terms.letters.front();
    const bool countryTyped =
        (place.country.size() == 1 && place.country.front() == c) ||
        (place.countryShortNameKey != 0 && place.countryShortNameKey == terms.codes.front());
    if (countryTyped && place.capital) return 0;
    int kind = Equal;
    if (!countryTyped && !(place.airport.size() == 1 && place.airport.front() == c)) {
        if ((place.name.size() == 1 && place.nameFirst == c) ||
            (place.compactName.size() == 1 && place.compactFirst == c))
            kind = Equal;
        else if (place.nameFirst == c || place.compactFirst == c)
            kind = Prefix;
        else if ((place.nameLetters & bit) != 0)
            kind = Contains;
        else
            kind = Elsewhere;
    }
    const int best = kind == Elsewhere ? 2 * Elsewhere : 2 * kind;
    const bool atStarts = kind == Equal || kind == Prefix || (place.initials & bit) != 0 ||
                          place.isCode(terms.codes.front());
    return ((atStarts ? 1 : 2) * kKinds + best) * 2;
}
} // namespace

int matchRank(const FoldedPlace& place, const SearchTerms& terms) {
    const int n = int(terms.words.size());
    if (n == 0) return 0;
    if (n == 1 && !place.rare && !terms.abbreviated && terms.words.front().size() == 1 &&
        terms.letters.front() != kOtherCharacters)
        return oneCharacterRank(place, terms);
    // A country typed whole, by its name or the code written for it, means its capital first,
    // then its places ("usa", "uk").
    const bool countryTyped = place.country == terms.typed.whole ||
                              (terms.abbreviated && place.country == terms.spelled.whole) ||
                              (n == 1 && place.countryShortNameKey != 0 &&
                               place.countryShortNameKey == terms.codes.front());
    if (countryTyped && place.capital) return 0;
    // An airport's code typed whole means that place.
    NameMatch own{Equal, 0};
    NameMatch other;
    if (countryTyped || place.airport == terms.typed.whole) {
    } else if (!place.rare) {
        // Most places: one name, as typed, and as written out when the words have short forms;
        // both names read where the joined text holds them.
        const QStringView joined(place.joined);
        const QStringView name =
            place.compactAt < 0 ? QStringView(place.name) : joined.first(place.name.size());
        const QStringView compact = place.compactAt < 0
                                        ? QStringView(place.compactName)
                                        : joined.sliced(place.compactAt, place.compactName.size());
        own = nameRank(name, compact, terms.typed);
        if (terms.abbreviated) own = std::min(own, nameRank(name, compact, terms.spelled));
    } else {
        const FoldedPlace::Rare& rare = *place.rare;
        own = formsRank(place.name, place.compactName, rare.spelledName, rare.spelledCompactName,
                        terms);
        for (const NameForms& o : rare.otherNames)
            other =
                std::min(other, formsRank(o.text, o.compact, o.spelled, o.spelledCompact, terms));
    }
    // Each kind by the place's own name first, then by its other names; then neither.
    const auto byName = [](const NameMatch& m, int byOther) {
        return NameMatch{m.kind == Elsewhere ? 2 * Elsewhere : 2 * m.kind + byOther, m.uncovered};
    };
    const NameMatch best = std::min(byName(own, 0), byName(other, 1));
    // A name equal to or beginning with every word has each of them at the start of a word.
    const bool atStarts = ((own.kind == Equal || own.kind == Prefix) && own.uncovered == 0) ||
                          everyWordBeginsAWord(place, terms);
    return ((atStarts ? 1 : 2) * kKinds + best.kind) * (n + 1) + best.uncovered;
}

PlaceSearchModel::PlaceSearchModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void PlaceSearchModel::setSourceModel(QAbstractItemModel* model) {
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    forgetAll();
    places_ = qobject_cast<const PlacesModel*>(model);
    if (!model) return QSortFilterProxyModel::setSourceModel(model);
    // An edited place is folded again; what is kept by row follows rows that come and go, and
    // goes when rows move or every row changes. Connected before the base class's own handlers,
    // so the caches are fresh when the filter runs again.
    connect(
        model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) { forget(from.row(), to.row()); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsRemoved(first, last); });
    const auto everyRow = [this] { forgetAll(); };
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, everyRow);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, everyRow);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, everyRow);
    QSortFilterProxyModel::setSourceModel(model);
    sort(0);
    foldAhead(0);
}

void PlaceSearchModel::foldAhead(int fromRow) {
    // In slices, each a few milliseconds, so that the event loop stays free while the places
    // are folded for the first search; a search before the end folds the rest itself.
    constexpr int kSlice = 256;
    QTimer::singleShot(0, this, [this, fromRow] {
        if (!places_) return;
        const int end = std::min(fromRow + kSlice, int(places_->items().size()));
        for (int row = fromRow; row < end; ++row)
            foldedRow(row);
        if (end < places_->items().size()) foldAhead(end);
    });
}

void PlaceSearchModel::forget(int firstRow, int lastRow) {
    dropHolding();
    for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
        if (size_t(row) < foldedByRow_.size()) foldedByRow_[size_t(row)] = {};
        if (size_t(row) < ranks_.size()) ranks_[size_t(row)] = kUnknownRank;
    }
}

void PlaceSearchModel::rowsInserted(int first, int last) {
    dropHolding();
    ranks_.clear();
    const size_t count = size_t(last - first + 1);
    if (first < 0 || last < first || size_t(first) > foldedByRow_.size())
        foldedByRow_.clear();
    else
        foldedByRow_.insert(foldedByRow_.begin() + first, count, FoldedRow());
}

void PlaceSearchModel::rowsRemoved(int first, int last) {
    dropHolding();
    ranks_.clear();
    if (first < 0 || last < first || size_t(last) >= foldedByRow_.size())
        foldedByRow_.clear();
    else
        foldedByRow_.erase(foldedByRow_.begin() + first, foldedByRow_.begin() + last + 1);
}

void PlaceSearchModel::forgetAll() {
    dropHolding();
    foldedByRow_.clear();
    ranks_.clear();
}

void PlaceSearchModel::dropHolding() {
    forgetHolding();
    rowsOfCode_.clear();
    codesKnown_ = false;
}

void PlaceSearchModel::forgetHolding() {
    holds_.clear();
    holding_.clear();
    holdingTerms_ = SearchTerms();
}

namespace {
// Every place that holds the words of `now` holds those of `before`, or is found by a code of
// one of the words `now` has in place of theirs: each word of `before` is inside the word that
// takes its place (typing adds letters), and so is it or its written-out form inside the
// written-out form of that word (a word found by its written-out form holds the one before).
bool narrows(const SearchTerms& before, const SearchTerms& now) {
    if (before.words.isEmpty() || now.words.size() < before.words.size()) return false;
    for (qsizetype i = 0; i < before.words.size(); ++i) {
        const QString& was = before.words[i];
        if (!now.words[i].contains(was)) return false;
        const QString& longForm = now.longForms[i];
        if (!longForm.isEmpty() && !longForm.contains(was) &&
            (before.longForms[i].isEmpty() || !longForm.contains(before.longForms[i])))
            return false;
    }
    return true;
}
} // namespace

const std::vector<int>& PlaceSearchModel::rowsOfCode(quint32 code) const {
    if (!codesKnown_) {
        const int rows = places_ ? int(places_->items().size()) : 0;
        for (int row = 0; row < rows; ++row) {
            const FoldedPlace& place = *foldedRow(row);
            for (const quint32 key :
                 {place.regionCodeKey, place.countryCodeKeys[0], place.countryCodeKeys[1]})
                if (key != 0) rowsOfCode_[key].push_back(row);
        }
        codesKnown_ = true;
    }
    static const std::vector<int> kNone;
    const auto it = rowsOfCode_.constFind(code);
    return it == rowsOfCode_.cend() ? kNone : *it;
}

std::vector<int> PlaceSearchModel::narrowedRows() const {
    // A place without a word of the search before may still have a word in its place as a code.
    std::vector<char> coded;
    for (qsizetype i = 0; i < holdingTerms_.words.size(); ++i)
        if (terms_.codes[i] != 0)
            for (const int row : rowsOfCode(terms_.codes[i])) {
                if (coded.empty()) coded.assign(holds_.size(), 0);
                coded[size_t(row)] = 1;
            }
    if (coded.empty()) return holding_;
    std::vector<int> rows;
    rows.reserve(holding_.size());
    for (size_t row = 0; row < holds_.size(); ++row)
        if (holds_[row] || coded[row]) rows.push_back(int(row));
    return rows;
}

void PlaceSearchModel::findHolding() {
    const int rows = places_ ? int(places_->items().size()) : 0;
    if (terms_.words.isEmpty() || rows == 0) return forgetHolding();
    const bool narrowed = holds_.size() == size_t(rows) && narrows(holdingTerms_, terms_);
    std::vector<int> candidates = narrowed ? narrowedRows() : std::vector<int>();
    holds_.assign(size_t(rows), 0);
    ranks_.assign(size_t(rows), kUnknownRank);
    holding_.clear();
    const auto test = [this](int row) {
        const FoldedPlace& place = *foldedRow(row);
        if (!place.containsAllWords(terms_)) return;
        holds_[size_t(row)] = 1;
        holding_.push_back(row);
        // Ranked while its texts are at hand: the sort reads only the ranks.
        ranks_[size_t(row)] = matchRank(place, terms_);
    };
    if (narrowed)
        for (const int row : candidates)
            test(row);
    else
        for (int row = 0; row < rows; ++row)
            test(row);
    holdingTerms_ = terms_;
}

void PlaceSearchModel::setExtraFilter(PlaceFilter filter) {
    extra_ = std::move(filter);
    invalidateFilter();
}

void PlaceSearchModel::setSearchText(const QString& text) {
    // One reset, not the rows that leave and join one by one: a view spends time on every
    // removed run of rows in proportion to the whole list, and a first letter removes thousands
    // of runs. The list is filtered and put in the order of the new words afresh when next read.
    beginResetModel();
    terms_ = SearchTerms(foldedSearchWords(text));
    ranks_.clear();
    findHolding();
    endResetModel();
}

LocationRef PlaceSearchModel::placeAt(int row) const {
    if (!places_ || row < 0 || row >= rowCount()) return {};
    return places_->at(mapToSource(index(row, 0)).row());
}

const GeoLocation* PlaceSearchModel::placeOfRow(int sourceRow) const {
    if (!places_ || sourceRow < 0 || sourceRow >= places_->items().size()) return nullptr;
    return places_->items()[sourceRow].get();
}

const FoldedPlace* PlaceSearchModel::foldedRow(int sourceRow) const {
    if (!places_ || sourceRow < 0) return nullptr;
    const size_t rows = size_t(places_->items().size());
    if (size_t(sourceRow) >= rows) return nullptr;
    // A list of another length missed a change of rows: it is made anew.
    if (foldedByRow_.size() != rows) foldedByRow_.assign(rows, FoldedRow());
    FoldedRow& folded = foldedByRow_[size_t(sourceRow)];
    if (!folded.known) {
        folded.place = FoldedPlace::of(*places_->items()[sourceRow]);
        folded.known = true;
    }
    return &folded.place;
}

int PlaceSearchModel::rank(int sourceRow) const {
    if (terms_.words.isEmpty() || !places_) return 0;
    const size_t rows = size_t(places_->items().size());
    if (sourceRow < 0 || size_t(sourceRow) >= rows) return 0;
    // Sorting reads each row's rank many times: they are kept in a plain list by row, read
    // before anything else of the row.
    if (ranks_.size() != rows) ranks_.assign(rows, kUnknownRank);
    int& rank = ranks_[size_t(sourceRow)];
    if (rank == kUnknownRank) {
        const FoldedPlace* folded = foldedRow(sourceRow);
        rank = folded ? matchRank(*folded, terms_) : 0;
    }
    return rank;
}

// The sort compares each row many times: a rank the filter already found is read at once.
Q_ALWAYS_INLINE int PlaceSearchModel::rankOfKnown(int sourceRow) const {
    if (size_t(sourceRow) < ranks_.size())
        if (const int known = ranks_[size_t(sourceRow)]; known != kUnknownRank) return known;
    return rank(sourceRow);
}

bool PlaceSearchModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int a = rankOfKnown(left.row()), b = rankOfKnown(right.row());
    return a != b ? a < b : left.row() < right.row();
}

bool PlaceSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!terms_.words.isEmpty() && size_t(sourceRow) < holds_.size()) {
        // What the search found of every row.
        if (!holds_[size_t(sourceRow)]) return false;
    } else {
        const FoldedPlace* folded = foldedRow(sourceRow);
        if (!folded) return false;
        if (!terms_.words.isEmpty() && !folded->containsAllWords(terms_)) return false;
    }
    return !extra_ || extra_(*placeOfRow(sourceRow));
}

} // namespace qv
