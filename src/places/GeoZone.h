#pragma once

#include "places/LockedTexts.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>

namespace qv {

struct ZoneRules;

// One time zone of the zone file, its texts exactly as the file gives them.
class GeoZone {
  public:
    // Without an item every property is absent.
    explicit GeoZone(const QVariantMap* item = nullptr);
    GeoZone(const GeoZone&) = delete;
    GeoZone& operator=(const GeoZone&) = delete;
    ~GeoZone();

    static const char* const kItemKeys[9];

    QVariantMap dictionary() const;
    QString description() const;

    QString key() const { return texts_.get(0); }
    QString country() const { return texts_.get(1); }
    QString detail() const { return texts_.get(2); }
    QString offset() const { return texts_.get(3); }
    QString standardAbbr() const { return texts_.get(4); }
    QString daylightAbbr() const { return texts_.get(5); }
    QString delta() const { return texts_.get(6); }
    QString startRule() const { return texts_.get(7); }
    QString endRule() const { return texts_.get(8); }

    void setKey(const QString& v) { set(0, v); }
    void setCountry(const QString& v) { set(1, v); }
    void setDetail(const QString& v) { set(2, v); }
    void setOffset(const QString& v) { set(3, v); }
    void setStandardAbbr(const QString& v) { set(4, v); }
    void setDaylightAbbr(const QString& v) { set(5, v); }
    void setDelta(const QString& v) { set(6, v); }
    void setStartRule(const QString& v) { set(7, v); }
    void setEndRule(const QString& v) { set(8, v); }

    // The parsed form of the offset, delta and rules, made by the gazetteer at its first use; a
    // setter drops it so that it is made again from the new texts.
    std::shared_ptr<const ZoneRules> compiledRules() const { return rules_.load(); }
    void setCompiledRules(std::shared_ptr<const ZoneRules> rules) const {
        rules_.store(std::move(rules));
    }

  private:
    void set(int index, const QString& v);

    LockedTexts<9> texts_;
    mutable std::atomic<std::shared_ptr<const ZoneRules>> rules_;
};

// The zones of a zone file's "ZoneItems", by key; on any thread. A zone's rules are compiled when
// a conversion first needs them: a start uses a few of the hundreds of zones.
QHash<QString, std::shared_ptr<GeoZone>> makeZones(const QVariantMap& items);

} // namespace qv
