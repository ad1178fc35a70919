#pragma once

#include "places/GeoLocation.h"

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>

namespace qv {

// An extra condition on a place, given by the opener of a place list (may be empty: no condition).
using PlaceFilter = std::function<bool(const GeoLocation&)>;

// The words of a search text: runs of blanks reduced to one, one leading and one trailing blank
// dropped, split at blanks. Only U+0020 separates words; tabs and other spaces belong to them.
// A text of blanks only gives no words.
QStringList searchWords(const QString& text);

// Case and diacritical marks removed, so two texts compare the way a person reads them.
QString foldForSearch(const QString& text);

// "like" matching with case and diacritical marks ignored: ? stands for any one character and
// * for any run of characters; everything else stands for itself.
bool matchesLikePattern(const QString& text, const QString& pattern);

// The places whose station code matches `pattern` (the Weather pane's "????": a code of exactly
// four characters).
PlaceFilter weatherLike(const QString& pattern);

// A place's four searchable texts, folded once.
struct FoldedPlace {
    QString name, region, country, airport;
    static FoldedPlace of(const GeoLocation& place);
    // Every folded word is contained in at least one of the four texts.
    bool containsAllWords(const QStringList& foldedWords) const;
};

// A filter over the gazetteer's places model: a place passes when every search word is found in
// its name, region, country or airport, and the extra filter admits it. Each place's texts are
// folded when it first shows and again only when it changes, never per keystroke.
class PlaceSearchModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit PlaceSearchModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    void setExtraFilter(PlaceFilter filter);
    // Sets the words from a search text and filters anew.
    void setSearchText(const QString& text);
    QStringList words() const { return words_; }

    // The place at a row of this model (null outside it).
    LocationRef placeAt(int row) const;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    const FoldedPlace& folded(const GeoLocation* place) const;

    QStringList words_; // folded
    PlaceFilter extra_;
    mutable QHash<const GeoLocation*, FoldedPlace> folded_;
};

} // namespace qv
