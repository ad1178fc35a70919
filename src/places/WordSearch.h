#pragma once

#include "places/GeoLocation.h"

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

class PlacesModel;

// An extra condition on a place, given by the opener of a place list (may be empty: no condition).
using PlaceFilter = std::function<bool(const GeoLocation&)>;

// The words of a search text: commas, full stops and hyphens (and their dashes and wide forms)
// count as blanks; runs of blanks reduced to one, one leading and one trailing blank dropped,
// split at blanks. Tabs and spaces other than U+0020 belong to the words. A text of blanks only
// gives no words.
QStringList searchWords(const QString& text);

// Case, diacritical marks and apostrophes of every kind removed, and letters that carry their
// mark inside them (ł, ø, đ, ı, æ, œ, ß, þ, ð) spelled the plain way, so two texts compare the
// way a person reads them: "Xi’an" and "xian" fold alike.
QString foldForSearch(const QString& text);

// The words of a search text, each folded.
QStringList foldedSearchWords(const QString& text);

// "like" matching with case and diacritical marks ignored: ? stands for any one character and
// * for any run of characters; everything else stands for itself.
bool matchesLikePattern(const QString& text, const QString& pattern);

// The places whose station code matches `pattern` (the Weather pane's "????": a code of exactly
// four characters).
PlaceFilter weatherLike(const QString& pattern);

// Folded words as one phrase: the words joined by blanks, and what a name is compared with.
struct WordPhrases {
    WordPhrases() = default;
    explicit WordPhrases(QStringList foldedWords);
    QStringList words;
    QString whole;        // the words joined by blanks
    QStringList phrases;  // the first k words joined by blanks, for k = 1 to n
    QStringList together; // each phrase with its blanks left out
};

// A folded phrase with its short words written out ("st" as "saint", "ste" as "sainte", "ft" as
// "fort", "mt" as "mount"), so that a name and a search that write a word differently compare
// alike; the phrase itself where it has none.
QString spelledOut(const QString& foldedPhrase);

// The pairs of neighbouring characters of a text, each hashed to one of 256 bits: a word with a
// pair the text lacks cannot be in it.
using PairMask = std::array<quint64, 4>;

// The folded words of one search with what each place's test of them reads, made once per
// search rather than once per place.
struct SearchTerms {
    SearchTerms() = default;
    SearchTerms(QStringList foldedWords); // implicit: a word list makes its own terms
    QStringList words;
    WordPhrases typed;          // the words as typed
    WordPhrases spelled;        // the words with their short forms written out (as typed without)
    bool abbreviated = false;   // some word is a short form
    QStringList longForms;      // each word's written-out form, or empty
    QList<quint64> letters;     // each word's letters and digits, one bit each
    QList<quint64> longLetters; // the same of each written-out form
    QList<PairMask> pairs;      // each word's pairs of characters (PairMask)
    QList<PairMask> longPairs;  // the same of each written-out form
    QList<bool> apart;          // each word holds no separator of a place's joined texts
    QList<quint32> codes;       // each word as a code (codeKey)
};

// A short text (one to three ASCII characters) as one number, so that codes compare as numbers;
// 0 for any other text.
quint32 codeKey(QStringView text);

// A name of a place as the search compares it: folded, with its words also written together
// ("dalat" for "Đà Lạt", "halong"), and both with its short words written out where it has any.
struct NameForms {
    NameForms() = default;
    explicit NameForms(QString foldedName);
    QString text, compact;
    QString spelled, spelledCompact; // empty when the same as the name's
};

// A place's searchable texts, folded once, with their punctuation read as the search reads it:
// its name, region, country and airport, the other names people know it by, the short code of
// its region where people write one ("NY") and the codes of its country ("uk").
struct FoldedPlace {
    FoldedPlace() = default;
    // The texts already folded; the other forms and the joined text are made from them.
    FoldedPlace(QString name, QString region, QString country, QString airport, QString regionCode,
                const QStringList& otherNames = {}, bool capital = false);
    // First what every search reads of every place: kept small, as the search reads every
    // place's in turn at every key.
    quint64 letters = 0;  // the texts' letters and digits, one bit each
    quint64 initials = 0; // the same of the characters that begin a word of the texts
    PairMask pairs{};     // the texts' pairs of neighbouring characters
    // What a search of one letter or digit ranks a place by, without reading its texts: the
    // letters and digits of its name, and the first character of its name and of its compact
    // name (0 for an empty one).
    quint64 nameLetters = 0;
    char16_t nameFirst = 0, compactFirst = 0;
    // Where the joined text holds the compact name (-1 without a joined text): the rank reads
    // the names there, in the block the filter has just read.
    int compactAt = -1;
    // The region's code and the country's codes as numbers (codeKey; 0 for none).
    quint32 regionCodeKey = 0;
    std::array<quint32, 2> countryCodeKeys{};
    quint32 countryShortNameKey = 0; // the code written alone for the country
    bool capital = false;            // the national capital of its country
    // Every text and form in one, apart by a character no text holds, so that a word is looked
    // for once per place (empty: looked for in each of `texts`).
    QString joined;
    QString name, country, airport;
    // The name's words written together, as a name of two words is often typed as one ("dalat"
    // for "Đà Lạt", "halong").
    QString compactName;
    // What few places have: a name with short forms of words, other names, a text that holds
    // the separator of the joined text.
    struct Rare {
        QString spelledName, spelledCompactName; // empty when the same as the name's
        QList<NameForms> otherNames;
        QStringList texts; // only without a joined text
    };
    std::shared_ptr<const Rare> rare; // none when the place has none of these
    static FoldedPlace of(const GeoLocation& place);
    // Every folded word (or its written-out form) is contained in at least one of the texts (the
    // names' words also together), or is the region's code or a code of the country.
    bool containsAllWords(const SearchTerms& terms) const;
    // One word (with its letters and pairs, and whether it holds no separator) is in one of the
    // texts.
    bool holdsWord(const QString& word, quint64 wordLetters, const PairMask& wordPairs,
                   bool apart) const;
    // A word (as codeKey) is the region's code or a code of the country.
    bool isCode(quint32 word) const {
        return word != 0 &&
               (word == regionCodeKey || word == countryCodeKeys[0] || word == countryCodeKeys[1]);
    }
};

// How well a place that contains all the folded words answers them; lower is better. First the
// capital of a country typed whole (by its name, or "us", "uk", "uae"); then places where every
// word begins a word of their texts (or is a code), before those where a word is only found
// inside another. Within each, best is a name equal to the text typed (or to its first words,
// the others naming the region or country), an airport code or a country equal to it; then a
// name beginning with it, then a name holding every word in order, then a name beginning with
// its first words, then a name holding the words; each kind by the place's own name before its
// other names; last a place found by its region, country or airport alone, or a code. Covering
// more words breaks ties.
int matchRank(const FoldedPlace& place, const SearchTerms& terms);

// A filter over the gazetteer's places model: a place passes when every search word is found in
// its name, region, country, airport or other names (or is a code of its region or country), and
// the extra filter admits it. The places are listed by their match rank, ties in the gazetteer's
// order (the core places largest first). Each place's texts are folded once, ahead of the first
// search while the event loop is idle (or when it first shows, if sooner), and again only when
// it changes, never per keystroke.
class PlaceSearchModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit PlaceSearchModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    void setExtraFilter(PlaceFilter filter);
    // Sets the words from a search text and filters anew, as a reset of the model: views lose
    // their selection (searchPlaceList keeps what a search must keep).
    void setSearchText(const QString& text);
    QStringList words() const { return terms_.words; }

    // The place at a row of this model (null outside it).
    LocationRef placeAt(int row) const;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    // The place of a row of the source, not shared (null outside it).
    const GeoLocation* placeOfRow(int sourceRow) const;
    // The folded texts of a row's place (null outside the source).
    const FoldedPlace* foldedRow(int sourceRow) const;
    // Rows of the source inserted or removed: what is kept by row follows them.
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    // Folds the places from a row of the source on while the event loop is idle.
    void foldAhead(int fromRow);
    int rank(int sourceRow) const;
    int rankOfKnown(int sourceRow) const;
    // Finds the rows whose places hold every word of the search, and ranks them: among the rows
    // of the search before when the new words narrow it, else among every row.
    void findHolding();
    std::vector<int> narrowedRows() const;
    // The rows whose places have this code as their region's or one of their country's.
    const std::vector<int>& rowsOfCode(quint32 code) const;
    // What findHolding found no longer answers the rows (they changed).
    void dropHolding();
    // The finding goes, the rows of each code stay (a search without words).
    void forgetHolding();
    // Rows of the source edited; every row moved or changed.
    void forget(int firstRow, int lastRow);
    void forgetAll();

    static constexpr int kUnknownRank = -1;
    const PlacesModel* places_ = nullptr; // the source, when it is the gazetteer's places
    SearchTerms terms_;
    PlaceFilter extra_;
    // By source row, as each filter reads every row in turn: in one block, read in order, not
    // looked up by place (a lookup per row cost more than the test of the words). The place's
    // folded texts follow their row when others come and go; the ranks are for the current words.
    // Whether a row is folded is kept beside the first of its texts' masks, which the filter
    // reads of every row, so that most rows cost one read of memory.
    struct FoldedRow {
        bool known = false;
        FoldedPlace place;
    };
    mutable std::vector<FoldedRow> foldedByRow_;
    mutable std::vector<int> ranks_;
    // The search's finding, made once per search and read by the filter at every row: whether
    // each row holds every word (empty when not known), the rows that do, and the words they
    // answer; each typed letter usually narrows the last finding.
    std::vector<char> holds_;
    std::vector<int> holding_;
    SearchTerms holdingTerms_;
    mutable QHash<quint32, std::vector<int>> rowsOfCode_;
    mutable bool codesKnown_ = false;
};

} // namespace qv
