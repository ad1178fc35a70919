#include "places/GeoLocation.h"

#include "places/Gazetteer.h"
#include "places/ItemKeys.h"

#include <QDebug>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

namespace {

// The eight keys of a place, then the two that only the search reads.
const std::array<QString, 10>& itemKeys() {
    static const auto keys = [] {
        const auto eight = itemKeyTexts(GeoLocation::kItemKeys);
        const auto two = itemKeyTexts(GeoLocation::kSearchItemKeys);
        std::array<QString, 10> all;
        std::copy(eight.begin(), eight.end(), all.begin());
        std::copy(two.begin(), two.end(), all.begin() + 8);
        return all;
    }();
    return keys;
}

const QString& itemKey(int index) {
    return itemKeys()[size_t(index)];
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

GeoLocation::GeoLocation(Gazetteer* gazetteer, const QVariantMap* item) : gazetteer_(gazetteer) {
    if (!item) {
        static const char* const kDefaults[8] = {
            "0", "Default Location, 0\u00B0N 0\u00B0E", "", "0", "0", "", "", "ZZ/Earth"};
        for (int i = 0; i < 8; ++i)
            store(i, QString::fromUtf8(kDefaults[i]));
        return;
    }
    adopt(placeTexts(*item));
}

GeoLocation::GeoLocation(Gazetteer* gazetteer, PlaceTexts texts) : gazetteer_(gazetteer) {
    adopt(std::move(texts));
}

void GeoLocation::adopt(PlaceTexts&& texts) {
    texts_.adopt(std::move(texts.texts));
    for (int k = 0; k < 2; ++k)
        degrees_[k].store(texts.degrees[k]);
}

PlaceTexts placeTexts(const QVariantMap& item) {
    PlaceTexts out;
    // One pass over the item's entries, each key told by equality (mostly by its length alone):
    // thousands of items pass here at each start.
    const std::array<QString, 10>& keys = itemKeys();
    for (auto it = item.cbegin(); it != item.cend(); ++it) {
        size_t i = 0;
        while (i < keys.size() && it.key() != keys[i])
            ++i;
        if (i == keys.size()) continue;
        // The search's texts are kept only as texts: any other value would not be written back
        // as it was.
        if (i >= 8 && it->typeId() != QMetaType::QString) continue;
        // Shared with the item, not copied: thousands of items pass here at each start, and a
        // shared text is as safe to read on any thread. A null text stays null.
        out.texts[i] = it->toString();
    }
    for (int k = 0; k < 2; ++k)
        out.degrees[k] = leadingDouble(out.texts[3 + k]);
    return out;
}

bool GeoLocation::store(int index, const QString& v) {
    if (!texts_.set(index, v)) return false;
    if (index == 3 || index == 4) degrees_[index - 3].store(leadingDouble(v));
    return true;
}

namespace {

std::shared_ptr<GeoLocation> placeRef(GeoLocation* place) {
    return std::shared_ptr<GeoLocation>(place, [](GeoLocation* p) {
        if (p->thread() == QThread::currentThread())
            delete p;
        else
            p->deleteLater();
    });
}

} // namespace

std::shared_ptr<GeoLocation> GeoLocation::create(Gazetteer* gazetteer, const QVariantMap* item) {
    return placeRef(new GeoLocation(gazetteer, item));
}

std::shared_ptr<GeoLocation> GeoLocation::create(Gazetteer* gazetteer, PlaceTexts texts) {
    return placeRef(new GeoLocation(gazetteer, std::move(texts)));
}

PlacesModel* GeoLocation::list() const {
    return gazetteer_ ? gazetteer_->places() : nullptr;
}

void GeoLocation::set(int index, const QString& v) {
    if (!store(index, v)) return;
    PlacesModel* places = list();
    switch (index) {
    case 0:
        if (places) places->placeKeyChanged();
        emit keyChanged();
        break;
    case 1:
        emit nameChanged();
        break;
    case 2:
        emit regionChanged();
        break;
    case 3:
        emit latitudeChanged();
        break;
    case 4:
        emit longitudeChanged();
        break;
    case 5:
        emit airportChanged();
        break;
    case 6:
        emit weatherChanged();
        break;
    case 7:
        emit zoneKeyChanged();
        break;
    }
    if (places) places->placeChanged(this);
    emit changed();
}

void GeoLocation::setKey(const QString& v) {
    set(0, v);
}
void GeoLocation::setName(const QString& v) {
    set(1, v);
}
void GeoLocation::setRegion(const QString& v) {
    set(2, v);
}
void GeoLocation::setLatitude(const QString& v) {
    set(3, v);
}
void GeoLocation::setLongitude(const QString& v) {
    set(4, v);
}
void GeoLocation::setAirport(const QString& v) {
    set(5, v);
}
void GeoLocation::setWeather(const QString& v) {
    set(6, v);
}
void GeoLocation::setZoneKey(const QString& v) {
    set(7, v);
}

void GeoLocation::setSelected(bool v) {
    if (selected_.exchange(v) == v) return;
    emit selectedChanged();
    if (PlacesModel* places = list()) places->placeChanged(this);
    emit changed();
}

QString GeoLocation::country() const {
    if (!gazetteer_) return {};
    const std::shared_ptr<GeoZone> zone = gazetteer_->zoneForKey(zoneKey());
    return zone ? zone->country() : QString();
}

QString GeoLocation::mediumName() const {
    QString s = name();
    const QString r = region();
    if (r.size() >= 2) s += ", " + r;
    return s;
}

QString GeoLocation::longName() const {
    QString s = mediumName();
    const QString c = country();
    if (c.size() >= 2) s += ", " + c;
    return s;
}

double leadingDouble(const QString& text) {
    return leadingNumber(text).value_or(0);
}

std::optional<double> leadingNumber(const QString& text) {
    // strtod-like: skip blanks, take the longest leading decimal number. Read in place: every
    // place's coordinates pass here at each start.
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    bool digits = false;
    while (i < n && isDigit(t[i].unicode()))
        ++i, digits = true;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i].unicode()))
            ++i, digits = true;
    }
    if (!digits) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-')) ++j;
        if (j < n && isDigit(t[j].unicode())) {
            while (j < n && isDigit(t[j].unicode()))
                ++j;
            i = j;
        }
    }
    // What was taken is ASCII. A number in range is read the same, correctly rounded, by both
    // readers; the toolkit's text reader answers the rest as strtod does: an infinity for one too
    // large for a double (never 0, which would put it on the equator), 0 for one too small.
    QVarLengthArray<char, 32> number(i);
    for (qsizetype k = 0; k < i; ++k)
        number[k] = char(t[k].unicode());
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    double value = 0;
    if (std::from_chars(first, number.data() + i, value).ec == std::errc()) return value;
    return QString::fromLatin1(number.data(), i).toDouble();
}

QString coordinateFault(const QVariantMap& item) {
    const struct {
        const QString& key;
        const char* name;
        double limit;
    } coordinates[] = {{itemKey(3), "latitude", kLatitudeLimit},
                       {itemKey(4), "longitude", kLongitudeLimit}};
    for (const auto& c : coordinates) {
        const QVariant value = item.value(c.key);
        // A number stored as a real is read as the text it would be written as.
        const QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble())
                                                                 : value.toString();
        const std::optional<double> degrees = leadingNumber(text);
        if (!degrees || !std::isfinite(*degrees) || std::abs(*degrees) > c.limit)
            return QStringLiteral("its %1 \"%2\" is not a number from -%3 to %3")
                .arg(QLatin1String(c.name), text.left(40))
                .arg(c.limit);
    }
    return {};
}

QVariantMap GeoLocation::dictionary() const {
    QVariantMap d;
    for (int i = 0; i < 8; ++i)
        d.insert(itemKey(i), texts_.get(i));
    for (int i = 8; i < 10; ++i)
        if (QString text = texts_.get(i); !text.isNull()) d.insert(itemKey(i), text);
    return d;
}

QString GeoLocation::description() const {
    QString s;
    QDebug(&s) << dictionary();
    return s;
}

} // namespace qv
