/*
 * Turns a parsed property-list tree into bytes that read back without parsing, and decides when
 * those bytes may stand in for the file. encodePlaceSnapshot runs the Encoder over the tree and
 * puts a header before its output; decodePlaceSnapshot checks that header against the file's stamp
 * before the Decoder rebuilds the tree. readWithSnapshot tries the snapshot first and falls back
 * to parsing the file. CoreSnapshotKeeper renews the snapshot on a save, provided noteRead gave it
 * the tree beforehand. Encoder and Decoder must agree byte for byte, so a change to the layout
 * calls for a new kFormat.
 */
#include "places/PlaceSnapshot.h"

#include "platform/AtomicWrite.h"
#include "platform/Logging.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QtEndian>

#include <cstring>
#include <map>
#include <vector>

namespace qv {

namespace {

// The layout: a header (the magic, the format, the source's stamp, the payload's size and
// hash), then the payload: the texts, each once, then the tree, whose texts and keys are
// numbers into them, so a read makes each text once and shares it.
constexpr char kMagic[8] = {'Q', 'V', 'P', 'L', 'A', 'C', 'E', 'S'};
constexpr quint32 kFormat = 1;
// 96 bytes: magic at 0, format at 8, a zero word at 12, eight stamp fields from 16, payload size
// at 80 and hash at 88. The zero word puts the 8-byte fields at multiples of 8.
constexpr qsizetype kHeaderSize = 8 + 4 + 4 + 8 * 8 + 8 + 8;
// Stands in the size field of a null text, and in nullIndex_ for "no null text stored yet".
constexpr quint32 kNullText = 0xffffffffu;

// These letters are stored in the snapshot: giving one another meaning would make snapshots
// already on disk read wrongly.
enum Tag : char {
    kDict = 'd',
    kArray = 'a',
    kText = 's',
    kInteger = 'i',
    kReal = 'r',
    kTrue = 't',
    kFalse = 'f',
    kDate = 'D',
    kData = 'b',
};

// Enough to tell a damaged or cut snapshot from a whole one.
quint64 payloadHash(QByteArrayView bytes) {
    // The size goes into the seed because the last word is padded with zeros: without it, one byte
    // and that byte followed by a zero would hash alike.
    quint64 h = 0x9e3779b97f4a7c15ull ^ quint64(bytes.size());
    const auto mix = [&h](quint64 word) {
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + i, 8);
        mix(word);
    }
    // 20 bytes give two whole words and a tail of 4 bytes with 4 zeros. A size divisible by 8
    // still mixes in a zero tail.
    quint64 tail = 0;
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, size_t(bytes.size() - i));
    mix(tail);
    return h;
}

// Writer and reader both walk this array, so its order and length are part of the layout and of
// kHeaderSize.
std::array<qint64, 8> stampFields(const FileStamp& s) {
    return {qint64(s.device),         qint64(s.inode),           qint64(s.mode),
            qint64(s.size),           qint64(s.modified.tv_sec), qint64(s.modified.tv_nsec),
            qint64(s.changed.tv_sec), qint64(s.changed.tv_nsec)};
}

// The type of `value` decides how many bytes are written, hence the explicit casts at the calls.
template <typename T> void put(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// value() writes the tree depth first and gathers its texts on the side, so texts() is complete
// only after value() has returned. For City = Oslo and Name = Oslo the texts are City 0, Oslo 1
// and Name 2, and both values are written as number 1.
class Encoder {
  public:
    bool value(const QVariant& v, QByteArray& out) {
        switch (v.typeId()) {
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            out.append(kDict);
            put(out, quint32(map.size()));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                put(out, text(it.key()));
                if (!value(it.value(), out)) return false;
            }
            return true;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = v.toList();
            out.append(kArray);
            put(out, quint32(list.size()));
            for (const QVariant& item : list)
                if (!value(item, out)) return false;
            return true;
        }
        case QMetaType::QString:
            out.append(kText);
            put(out, text(v.toString()));
            return true;
        case QMetaType::LongLong:
            out.append(kInteger);
            put(out, v.toLongLong());
            return true;
        case QMetaType::Double: {
            out.append(kReal);
            quint64 bits;
            const double d = v.toDouble();
            std::memcpy(&bits, &d, 8);
            put(out, bits);
            return true;
        }
        case QMetaType::Bool:
            out.append(v.toBool() ? kTrue : kFalse);
            return true;
        case QMetaType::QDateTime:
            out.append(kDate);
            put(out, v.toDateTime().toMSecsSinceEpoch());
            return true;
        case QMetaType::QByteArray: {
            const QByteArray data = v.toByteArray();
            out.append(kData);
            put(out, quint32(data.size()));
            out.append(data);
            return true;
        }
        // A value of any other type, a plain int included, fails the whole tree; what `out` holds
        // by then is of no use.
        default:
            return false;
        }
    }

    QByteArray texts() const {
        QByteArray out;
        put(out, quint32(count_));
        out.append(texts_);
        return out;
    }

  private:
    quint32 text(const QString& s) {
        // A null text and an empty one are equal as hash keys but not to a place's fields.
        if (s.isNull()) {
            if (nullIndex_ == kNullText) nullIndex_ = append(s);
            return nullIndex_;
        }
        const auto it = index_.constFind(s);
        if (it != index_.cend()) return *it;
        const quint32 i = append(s);
        index_.insert(s, i);
        return i;
    }
    quint32 append(const QString& s) {
        // The size counts UTF-16 units, not bytes: "Oslo" gives 4 and then 8 bytes. A null text
        // has its mark and no bytes.
        put(texts_, s.isNull() ? kNullText : quint32(s.size()));
        texts_.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return count_++;
    }

    QByteArray texts_;
    quint32 count_ = 0;
    quint32 nullIndex_ = kNullText;
    QHash<QString, quint32> index_;
};

// Reads straight from the caller's bytes, which must outlive it; the texts and data it returns are
// copies. Each count and size is checked against the bytes left before it is used, so a wrong one
// ends the read instead of running past the end.
class Decoder {
  public:
    explicit Decoder(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::optional<QVariant> read() {
        quint32 count = 0;
        // Each text takes at least its 4-byte size, so a count above a quarter of the bytes left
        // cannot be true and must not reach reserve().
        if (!number(&count) || count > quint32(end_ - p_) / 4) return std::nullopt;
        texts_.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            quint32 size = 0;
            if (!number(&size)) return std::nullopt;
            if (size == kNullText) {
                texts_.emplace_back();
                continue;
            }
            // Dividing the bytes left avoids doubling `size` in 32 bits, where 0x80000000 would
            // wrap to 0. With 10 bytes left, 5 units pass and 6 do not.
            if (size > quint32(end_ - p_) / 2) return std::nullopt;
            QString s(qsizetype(size), Qt::Uninitialized);
            std::memcpy(s.data(), p_, size_t(size) * 2);
            p_ += size_t(size) * 2;
            texts_.push_back(std::move(s));
        }
        QVariant root;
        // Bytes left over after the root value also make the snapshot unreadable.
        if (!value(&root, 0) || p_ != end_) return std::nullopt;
        return root;
    }

  private:
    template <typename T> bool number(T* out) {
        if (end_ - p_ < qsizetype(sizeof(T))) return false;
        *out = qFromLittleEndian<T>(p_);
        p_ += sizeof(T);
        return true;
    }
    bool text(QString* out) {
        quint32 i = 0;
        if (!number(&i) || i >= texts_.size()) return false;
        *out = texts_[i];
        return true;
    }
    // Calls itself for each entry of a dictionary or list. The root has depth 0, and a container
    // at plist::kMaxDepth is refused, which bounds the recursion; a plain value may still stand at
    // that depth. On false the read is given up as a whole, so half-filled containers never reach
    // the caller.
    bool value(QVariant* out, int depth) {
        if (p_ == end_) return false;
        const char tag = *p_++;
        switch (tag) {
        case kDict:
        case kArray: {
            quint32 count = 0;
            // Every entry takes a byte at least.
            if (depth >= plist::kMaxDepth || !number(&count) || count > quint32(end_ - p_))
                return false;
            if (tag == kArray) {
                QVariantList list;
                list.reserve(count);
                for (quint32 i = 0; i < count; ++i)
                    if (!value(&list.emplace_back(), depth + 1)) return false;
                *out = std::move(list);
                return true;
            }
            std::map<QString, QVariant> map;
            for (quint32 i = 0; i < count; ++i) {
                QString key;
                QVariant v;
                if (!text(&key) || !value(&v, depth + 1)) return false;
                // The keys come in order: each goes at the end without a search.
                map.emplace_hint(map.end(), std::move(key), std::move(v));
            }
            *out = QVariantMap(std::move(map));
            return true;
        }
        case kText: {
            QString s;
            if (!text(&s)) return false;
            *out = std::move(s);
            return true;
        }
        case kInteger: {
            qint64 v = 0;
            if (!number(&v)) return false;
            *out = v;
            return true;
        }
        case kReal: {
            quint64 bits = 0;
            if (!number(&bits)) return false;
            double d;
            std::memcpy(&d, &bits, 8);
            *out = d;
            return true;
        }
        case kTrue:
        case kFalse:
            *out = tag == kTrue;
            return true;
        case kDate: {
            qint64 ms = 0;
            // Only a date a property list holds; any other would overflow on its way to a date.
            if (!number(&ms) || !plist::isHeldDate(ms)) return false;
            *out = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            return true;
        }
        case kData: {
            quint32 size = 0;
            if (!number(&size) || size > quint32(end_ - p_)) return false;
            *out = QByteArray(p_, qsizetype(size));
            p_ += size;
            return true;
        }
        default:
            return false;
        }
    }

    const char* p_;
    const char* const end_;
    std::vector<QString> texts_;
};

void fail(QString* why, const char* text) {
    if (why) *why = QString::fromLatin1(text);
}

} // namespace

QByteArray encodePlaceSnapshot(const QVariant& tree, const FileStamp& source) {
    Encoder encoder;
    QByteArray values;
    // The values are encoded first because that fills the text table, yet the table goes first in
    // the payload: the Decoder needs every text before it meets a number for one.
    if (!encoder.value(tree, values)) return {};
    const QByteArray payload = encoder.texts() + values;
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(kMagic, sizeof kMagic);
    put(out, kFormat);
    put(out, quint32(0));
    for (const qint64 field : stampFields(source))
        put(out, field);
    put(out, quint64(payload.size()));
    put(out, payloadHash(payload));
    out.append(payload);
    return out;
}

std::optional<QVariant> decodePlaceSnapshot(QByteArrayView bytes, const FileStamp& source,
                                            QString* why) {
    // The size check comes first, since all the header reads below use fixed offsets.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        fail(why, "not a place snapshot");
        return std::nullopt;
    }
    const char* p = bytes.data() + sizeof kMagic;
    if (qFromLittleEndian<quint32>(p) != kFormat) {
        fail(why, "a snapshot of another format");
        return std::nullopt;
    }
    p += 8;
    // A stamp that differs is found before the payload is hashed, so an outdated snapshot costs
    // only a look at its header.
    for (const qint64 field : stampFields(source)) {
        if (qFromLittleEndian<qint64>(p) != field) {
            fail(why, "made from another state of the place file");
            return std::nullopt;
        }
        p += 8;
    }
    const quint64 size = qFromLittleEndian<quint64>(p);
    const quint64 hash = qFromLittleEndian<quint64>(p + 8);
    const QByteArrayView payload = bytes.sliced(kHeaderSize);
    if (size != quint64(payload.size()) || hash != payloadHash(payload)) {
        fail(why, "damaged or cut short");
        return std::nullopt;
    }
    std::optional<QVariant> tree = Decoder(payload).read();
    if (!tree) fail(why, "unreadable");
    return tree;
}

QString placeSnapshotPath(const QString& cacheFolder) {
    return cacheFolder.isEmpty() ? QString() : cacheFolder + "/" + kPlaceSnapshotName;
}

// Without a stamp the snapshot is not tried, but the file still is. `snapshotNote` is set only
// when a snapshot was read and refused; one that cannot be read leaves it empty.
PlaceFileRead readWithSnapshot(const QString& path, const QString& snapshotPath, bool withReasons) {
    PlaceFileRead read;
    // The stamp before the bytes: a change while they are read shows in a later stamp.
    read.stamp = fileStamp(path);
    if (read.stamp && !snapshotPath.isEmpty()) {
        if (const std::optional<QByteArray> bytes =
                readRegularFile(snapshotPath, nullptr, kMaxPlaceSnapshotBytes)) {
            read.root = decodePlaceSnapshot(*bytes, *read.stamp, &read.snapshotNote);
            read.fromSnapshot = read.root.has_value();
            if (read.fromSnapshot) return read;
        }
    }
    const std::optional<QByteArray> bytes =
        readRegularFile(path, withReasons ? &read.error : nullptr, kMaxPlaceFileBytes);
    if (!bytes) return read;
    read.fileRead = true;
    // Unlike the read above, a failed parse gives its reason even without `withReasons`;
    // `fileRead` tells the two failures apart.
    read.root = plist::fromData(*bytes, &read.error);
    return read;
}

void CoreSnapshotKeeper::noteRead(const FileStamp& stamp, const QVariantMap& tree) {
    // The copy shares its data with `tree` until one of them changes, so remembering it costs
    // little.
    if (!cacheFolder_.isEmpty()) asRead_ = AsRead{stamp, tree};
}

void CoreSnapshotKeeper::keepOnlyWhileUsing(const QVariantMap& tree) {
    // Going back to the earlier tree does not restore this; only another noteRead does.
    if (asRead_ && asRead_->tree != tree) asRead_.reset();
}

// A snapshot that is not renewed here still carries the stamp of the earlier file state, so
// decodePlaceSnapshot refuses it once the file's stamp has changed.
bool CoreSnapshotKeeper::write(const QString& file, const QVariantMap& tree, QString* error) {
    const QByteArray xml = plist::toXml(tree);
    // The tree read from the file parses from the file's bytes: written the same, the new file
    // parses to it again, and its snapshot holds.
    const bool same = asRead_ && asRead_->tree == tree && fileStamp(file) == asRead_->stamp &&
                      readRegularFile(file) == xml;
    // Forgotten before the write, so that a failure on the way leaves no stamp that may no longer
    // describe the file. `same` had to be worked out earlier, while the old file was still in
    // place.
    asRead_.reset();
    if (!writeFileAtomically(file, xml, error)) return false;
    // The stamp is taken again because the write has changed the file's state, and the snapshot
    // must record the new one.
    const std::optional<FileStamp> stamp = same ? fileStamp(file) : std::nullopt;
    if (!stamp) return true;
    const QByteArray snapshot = encodePlaceSnapshot(tree, *stamp);
    QString snapshotError;
    // The place file is already written here, so a failed snapshot is only logged and the result
    // stays true.
    if (snapshot.isEmpty() || !QDir().mkpath(cacheFolder_) ||
        !writeFileAtomically(path(), snapshot, &snapshotError)) {
        qCInfo(lcPlaces).noquote()
            << "could not keep the snapshot of" << file + ":" << snapshotError;
        return true;
    }
    asRead_ = AsRead{*stamp, tree};
    return true;
}

} // namespace qv
