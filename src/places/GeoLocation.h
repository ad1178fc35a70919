#pragma once

#include "places/LockedTexts.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace qv {

class Gazetteer;
class PlacesModel;

// A place file's item made ready for a place, on any thread: its eight texts and the two that
// only the search reads (null where the item has none), and the numbers of its coordinates.
struct PlaceTexts {
    std::array<QString, 10> texts;
    std::array<double, 2> degrees{0.0, 0.0}; // latitude, longitude
};
PlaceTexts placeTexts(const QVariantMap& item);

// One place of the place files. Places are shared (std::shared_ptr), never copied: every holder
// keeps the gazetteer's own object, which the edit sheet changes in place. Each property is read
// and written whole, so the map's render thread may read the coordinates while the main thread
// edits them.
class GeoLocation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString region READ region WRITE setRegion NOTIFY regionChanged)
    Q_PROPERTY(QString latitude READ latitude WRITE setLatitude NOTIFY latitudeChanged)
    Q_PROPERTY(QString longitude READ longitude WRITE setLongitude NOTIFY longitudeChanged)
    Q_PROPERTY(QString airport READ airport WRITE setAirport NOTIFY airportChanged)
    Q_PROPERTY(QString weather READ weather WRITE setWeather NOTIFY weatherChanged)
    Q_PROPERTY(QString zoneKey READ zoneKey WRITE setZoneKey NOTIFY zoneKeyChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString country READ country)
    Q_PROPERTY(QString longName READ longName)

  public:
    static constexpr const char* kItemKeys[8] = {"LocationID", "City",    "Region",  "Latitude",
                                                 "Longitude",  "Airport", "Weather", "ZoneID"};
    // Texts of the core file's items that only the search reads: other names people type for the
    // place, apart by "; ", and "1" on a national capital. Neither shown nor edited, only kept:
    // an item that has them is written back with them, one without them stays without.
    static constexpr const char* kSearchItemKeys[2] = {"OtherNames", "Capital"};

    // Without an item: the default place, "Default Location, 0°N 0°E" in zone "ZZ/Earth".
    GeoLocation(Gazetteer* gazetteer, const QVariantMap* item);
    GeoLocation(Gazetteer* gazetteer, PlaceTexts texts);
    // The last holder may be another thread (the map's render thread): the object is then deleted
    // on its own thread, as QObjects must be.
    static std::shared_ptr<GeoLocation> create(Gazetteer* gazetteer,
                                               const QVariantMap* item = nullptr);
    static std::shared_ptr<GeoLocation> create(Gazetteer* gazetteer, PlaceTexts texts);

    Gazetteer* gazetteer() const { return gazetteer_; }

    QString key() const { return texts_.get(0); }
    QString name() const { return texts_.get(1); }
    QString region() const { return texts_.get(2); }
    QString latitude() const { return texts_.get(3); }
    QString longitude() const { return texts_.get(4); }
    QString airport() const { return texts_.get(5); }
    QString weather() const { return texts_.get(6); }
    QString zoneKey() const { return texts_.get(7); }
    bool selected() const { return selected_.load(); }
    QString otherNames() const { return texts_.get(8); }
    bool isCapital() const { return texts_.equals(9, QStringLiteral("1")); }
    // Whether `key` is its identifier, without a copy of it.
    bool hasKey(const QString& key) const { return texts_.equals(0, key); }

    void setKey(const QString& v);
    void setName(const QString& v);
    void setRegion(const QString& v);
    void setLatitude(const QString& v);
    void setLongitude(const QString& v);
    void setAirport(const QString& v);
    void setWeather(const QString& v);
    void setZoneKey(const QString& v);
    void setSelected(bool v);

    // The country of the zone that `zoneKey` names; empty when there is none.
    QString country() const;
    QString mediumName() const;
    QString longName() const;

    // Coordinates as numbers, read the way the platform reads a leading decimal number: parsed
    // once, when the text is set, so every reader (the render thread too) reads the number.
    double latitudeDegrees() const { return degrees_[0].load(std::memory_order_relaxed); }
    double longitudeDegrees() const { return degrees_[1].load(std::memory_order_relaxed); }

    QVariantMap dictionary() const;
    QString description() const;

  signals:
    void keyChanged();
    void nameChanged();
    void regionChanged();
    void latitudeChanged();
    void longitudeChanged();
    void airportChanged();
    void weatherChanged();
    void zoneKeyChanged();
    void selectedChanged();
    // Any of the above.
    void changed();

  private:
    // The gazetteer's list of places, told of each change before the signals (it keeps no
    // connection per place); none without a gazetteer.
    PlacesModel* list() const;
    void adopt(PlaceTexts&& texts);
    void set(int index, const QString& v);
    // Sets a text (and the number of a coordinate's); answers whether the text changed.
    bool store(int index, const QString& v);

    Gazetteer* const gazetteer_;
    LockedTexts<10> texts_; // the eight of the item's keys, then the two of the search's
    std::atomic<double> degrees_[2]{0.0, 0.0}; // latitude, longitude
    std::atomic<bool> selected_{false};
};

using LocationRef = std::shared_ptr<GeoLocation>;

// The leading decimal number of a text (0 when there is none), as coordinates are read.
double leadingDouble(const QString& text);
// The same number, or nothing when the text does not begin with one.
std::optional<double> leadingNumber(const QString& text);

// The largest size of a latitude and of a longitude, in degrees.
inline constexpr double kLatitudeLimit = 90;
inline constexpr double kLongitudeLimit = 180;

// Why a place file's item cannot be a place on the globe: a latitude or longitude that is not a
// number, or lies beyond ±90° or ±180°. Empty when both are fine.
QString coordinateFault(const QVariantMap& item);

} // namespace qv
