#pragma once

#include "calendar/Instant.h"
#include "places/GazetteerPrefetch.h"
#include "places/GeoLocation.h"
#include "places/GeoZone.h"
#include "places/PlaceHistory.h"
#include "places/PlaceSnapshot.h"
#include "places/PlaceStore.h"
#include "places/PlacesModel.h"
#include "places/ZoneConversions.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace qv {

class UserDefaults;
class WriteSoon;

inline constexpr const char* kZoneFileName = "com.lomarvik.zones.plist";
inline constexpr const char* kCorePlacesFileName = "com.lomarvik.locations.core.plist";
inline constexpr const char* kUserPlacesFileName = "com.lomarvik.locations.user.plist";

// The one store of zones and places, and every conversion between GMT and a place's local time.
class Gazetteer : public QObject {
    Q_OBJECT
  public:
    struct Files {
        Files(QString folder, QString resourceRoot, UserDefaults* defaults = nullptr,
              QString cacheFolder = {})
            : folder(std::move(folder)), resourceRoot(std::move(resourceRoot)), defaults(defaults),
              cacheFolder(std::move(cacheFolder)) {}
        QString folder;       // where the place files are installed
        QString resourceRoot; // where the zone file and the place resources are
        UserDefaults* defaults = nullptr;
        // Where the core place file's snapshot is kept; none without it.
        QString cacheFolder;
    };
    static Files defaultFiles();

    // The shared instance, made (and its files installed and read) on first use, never freed. It
    // takes what the start's GazetteerPrefetch read.
    static Gazetteer& sharedGazetteer();

    // A gazetteer over other files (tests); installs and reads them at once.
    explicit Gazetteer(Files files, QObject* parent = nullptr);
    // The same, taking the reads of files that were made ahead and are still good.
    Gazetteer(Files files, PrefetchedFiles prefetched, QObject* parent = nullptr);
    ~Gazetteer() override;
    Gazetteer(const Gazetteer&) = delete;
    Gazetteer& operator=(const Gazetteer&) = delete;

    // Store.
    void prepareFiles();
    // The one test of whether a core file replaces the installed one: the resource's "Version"
    // strictly greater, both read as signed integers (absent counts as 0).
    static bool isCoreResourceNewerThanResourceAtPath(const QString& resource,
                                                      const QString& installed);
    void readZones();
    void readLocations();
    // Writes both place files and the favourites; false (and a log line) when any write failed.
    bool writeLocations();
    // Whether a change to the places waits to be written (it is, about a second after it).
    bool hasPendingWrite() const;
    QString keyForIncrementedUserLocation();
    void addLocation(const LocationRef& location);
    void removeLocation(const LocationRef& location);
    void updateLocation(const LocationRef& location);
    // The place of an identifier; one an earlier core file shipped and this one drops gives the
    // place that took its place. One of no place gives a default place that keeps the
    // identifier, so that whoever stores it back stores what was there.
    LocationRef locationForKey(const QString& key);

    const ZoneConversions::Zones& zones() const { return conversions_.zones(); }
    std::shared_ptr<GeoZone> zoneForKey(const QString& key) const {
        return conversions_.zoneForKey(key);
    }
    const QList<LocationRef>& locations() const { return places_->items(); }
    // The observable list of places: rows are counted, read, inserted, removed and replaced there.
    PlacesModel* places() const { return places_; }

    // Conversions, made by the zones' own class; callable from any thread.
    const ZoneConversions& conversions() const { return conversions_; }
    LocalDate currentTimeForLocation(const GeoLocation& location) const {
        return conversions_.currentTimeForLocation(location);
    }
    LocalDate localTimeForGMT(Instant gmt, const GeoLocation& location) const {
        return conversions_.localTimeForGMT(gmt, location);
    }
    Instant gmtForLocalTime(LocalDate local, const GeoLocation& location) const {
        return conversions_.gmtForLocalTime(local, location);
    }
    Instant gmtForLocalMidnight(LocalDate local, const GeoLocation& location) const {
        return conversions_.gmtForLocalMidnight(local, location);
    }
    double secondsInDate(LocalDate local, const GeoLocation& location) const {
        return conversions_.secondsInDate(local, location);
    }
    QString localZoneStringForGMT(Instant gmt, const GeoLocation& location) const {
        return conversions_.localZoneStringForGMT(gmt, location);
    }
    QString daylightRuleForZone(const GeoZone& zone, const QString& ruleKey, LocalDate date) const {
        return conversions_.daylightRuleForZone(zone, ruleKey, date);
    }
    LocalDate parseDaylightRule(const QString& rule, LocalDate date) const {
        return conversions_.parseDaylightRule(rule, date);
    }
    static QString stringForOffset(const GeoZone& zone) {
        return ZoneConversions::stringForOffset(zone);
    }
    std::shared_ptr<const ZoneRules> rulesForLocation(const GeoLocation& location) const {
        return conversions_.rulesForLocation(location);
    }
    std::shared_ptr<const ZoneRules> rulesForZone(const GeoZone& zone) const {
        return conversions_.rulesForZone(zone);
    }

  signals:
    // The place of this identifier left the store (removeLocation).
    void locationRemoved(const QString& key);
    // The place of this identifier was changed in place and stored again (updateLocation).
    void locationUpdated(const QString& key);

  private:
    // A place or zone file's top dictionary; nothing, with the reason in `error`, when it cannot
    // be read or holds something else.
    std::optional<QVariantMap> readTree(const QString& path, QString* error);
    QString installedCorePath() const;
    QVariantMap readPlaceFile(const QString& installed, const QString& resource, bool isUser,
                              std::optional<QVariantMap> alreadyRead = std::nullopt);
    // Takes out of `tree` the places whose coordinates are no numbers on the globe, logging
    // each; the installed file, when it holds any, is kept aside and written again without them.
    void leaveOutPlacesOffTheGlobe(QVariantMap& tree, const QString& installed);
    // The places made ready ahead from exactly these items (the same list, unchanged), or none.
    std::vector<ReadyPlace>* readyPlaces(const QVariantList& items);
    // The resources' record of earlier core files, read when first needed; none without one.
    const PlaceHistory* history();
    // Installs the newer core resource `resource` (read from `resourcePath`) over the installed
    // one, carrying over the user's edits and removals where the history tells them apart; the
    // tree now installed, or none when the installed file stayed.
    std::optional<QVariantMap> installNewerCore(const QVariantMap& resource,
                                                const QString& resourcePath, const QString& core);
    // The place of `key` or of its successor; none.
    LocationRef placeForKey(const QString& key);
    void placesChanged();

    Files files_;
    // While the files are first read: what was read ahead, and the place files' items made ready.
    PrefetchedFiles prefetched_;
    std::vector<std::pair<QVariantList, std::vector<ReadyPlace>>> ready_;
    // The zones made while the zone file was read ahead, with the items they were made from.
    std::pair<QVariantMap, QHash<QString, std::shared_ptr<GeoZone>>> readyZones_;
    QVariantMap coreZonesPlist_;
    // The place files' trees (coreLocationsPlist, userLocationsPlist) and their item lists.
    PlaceStore store_;
    ZoneConversions conversions_;
    PlacesModel* places_;
    std::optional<QVariantMap> installedCore_; // parsed by prepareFiles, used by readLocations
    // The installed core file's snapshot, renewed when the file is written back unchanged.
    CoreSnapshotKeeper snapshot_;
    QSet<QString> unwritable_; // installed files that could not be read nor moved aside
    std::optional<PlaceHistory> history_;
    bool historyRead_ = false;
    // Names, from the core file installed before, of the places the newer one dropped.
    QHash<QString, QString> droppedNames_;
    QSet<QString> reportedSuccessors_;
    // Favourite identifiers that name no place: kept, never dropped from the favourites.
    QStringList unplacedFavourites_;
    WriteSoon* writeSoon_;
};

} // namespace qv
