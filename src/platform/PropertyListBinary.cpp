#include "platform/PropertyList.h"
#include "platform/PropertyListFormats.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qv::plist {

namespace {

// The binary form: "bplist00", the objects, a table of their offsets, and a 32-byte trailer.
constexpr qsizetype kHeader = 8;
constexpr qsizetype kTrailer = 32;

quint64 bigEndian(const uchar* p, int size) {
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool validSize(quint64 size) {
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// A dictionary or array being filled: its references, and how far they have been read.
struct Open {
    bool dict = false;
    quint64 refs = 0; // the offset of the first reference
    quint64 items = 0;
    quint64 next = 0;
    QVariantMap map;
    QVariantList list;
    QString key;
};

// A reader of the binary form that checks every offset, length and reference against the file
// before it touches the bytes, and builds the tree with its own stack of open containers.
class BinaryReader {
  public:
    explicit BinaryReader(const QByteArray& bytes)
        : data_(reinterpret_cast<const uchar*>(bytes.constData())), size_(quint64(bytes.size())) {}

    std::optional<QVariant> read(QString* error);

  private:
    bool fail(const QString& why) {
        if (error_.isEmpty()) error_ = why;
        return false;
    }
    bool readTrailer();
    bool objectAt(quint64 ref, quint64* offset);
    bool lengthOf(quint64 offset, quint64* length, quint64* start);
    bool readString(quint64 ref, QString* text);
    bool readScalar(quint64 offset, QVariant* value);
    bool open(quint64 ref, bool* opened, QVariant* value);
    bool place(QVariant value);

    const uchar* data_;
    quint64 size_;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    quint64 top_ = 0;
    quint64 table_ = 0;
    // Values made so far: a tree has fewer than its document has bytes, so more means that
    // shared containers are being expanded over and over.
    quint64 values_ = 0;
    std::vector<Open> stack_;
    std::optional<QVariant> root_;
    QString error_;
};

bool BinaryReader::readTrailer() {
    if (size_ < quint64(kHeader + kTrailer)) return fail("a truncated binary property list");
    const uchar* trailer = data_ + size_ - kTrailer;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    count_ = bigEndian(trailer + 8, 8);
    top_ = bigEndian(trailer + 16, 8);
    table_ = bigEndian(trailer + 24, 8);
    const quint64 objectsEnd = size_ - kTrailer;
    if (!validSize(offsetSize_) || !validSize(refSize_) || count_ == 0 || top_ >= count_ ||
        table_ < quint64(kHeader) || table_ > objectsEnd ||
        count_ > (objectsEnd - table_) / quint64(offsetSize_))
        return fail("a damaged binary property list trailer");
    return true;
}

bool BinaryReader::objectAt(quint64 ref, quint64* offset) {
    if (ref >= count_) return fail("a reference to no object");
    *offset = bigEndian(data_ + table_ + ref * quint64(offsetSize_), offsetSize_);
    if (*offset < quint64(kHeader) || *offset >= table_) return fail("a damaged object offset");
    return true;
}

// The count in an object's marker, or in the integer after it when the marker's is 15; `start`
// is where the object's contents begin.
bool BinaryReader::lengthOf(quint64 offset, quint64* length, quint64* start) {
    *length = data_[offset] & 0x0F;
    *start = offset + 1;
    if (*length != 0x0F) return true;
    const quint64 at = offset + 1;
    if (at >= table_ || (data_[at] >> 4) != 0x1 || (data_[at] & 0x0F) > 3)
        return fail("a damaged length");
    const int size = 1 << (data_[at] & 0x0F);
    if (at + 1 + quint64(size) > table_) return fail("a damaged length");
    *length = bigEndian(data_ + at + 1, size);
    *start = at + 1 + quint64(size);
    return true;
}

// A text object: ASCII or UTF-16 (big-endian), well formed and without U+0000, which no setting
// or place holds and which some readers take for the text's end.
bool BinaryReader::readString(quint64 ref, QString* text) {
    quint64 offset = 0, length = 0, start = 0;
    if (!objectAt(ref, &offset) || !lengthOf(offset, &length, &start)) return false;
    const int kind = data_[offset] >> 4;
    if (kind == 0x5) {
        if (length > table_ - start) return fail("a text beyond the objects");
        const auto* p = reinterpret_cast<const char*>(data_ + start);
        for (quint64 i = 0; i < length; ++i)
            if (p[i] == 0 || (p[i] & 0x80)) return fail("a text that is not ASCII");
        *text = QString::fromLatin1(p, qsizetype(length));
        return true;
    }
    if (kind == 0x6) {
        if (length > (table_ - start) / 2) return fail("a text beyond the objects");
        text->resize(qsizetype(length));
        char16_t* out = reinterpret_cast<char16_t*>(text->data());
        for (quint64 i = 0; i < length; ++i)
            out[i] = char16_t(bigEndian(data_ + start + 2 * i, 2));
        for (quint64 i = 0; i < length; ++i) {
            const char16_t c = out[i];
            if (c == 0) return fail("a text holding U+0000");
            if (QChar::isLowSurrogate(c)) return fail("a malformed UTF-16 text");
            if (QChar::isHighSurrogate(c)) {
                if (i + 1 == length || !QChar::isLowSurrogate(out[i + 1]))
                    return fail("a malformed UTF-16 text");
                ++i;
            }
        }
        return true;
    }
    return fail("a key that is not a text");
}

bool BinaryReader::readScalar(quint64 offset, QVariant* value) {
    const uchar marker = data_[offset];
    const int low = marker & 0x0F;
    const quint64 start = offset + 1;
    const auto fixed = [&](quint64 bytes) {
        return bytes <= table_ - start || fail("a value beyond the objects");
    };
    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09) {
            *value = marker == 0x09;
            return true;
        }
        return fail("an unknown object");
    case 0x1: { // 1, 2 and 4 bytes unsigned, 8 signed; of 16, the low 8 hold the value
        if (low > 4) return fail("a damaged integer");
        const int bytes = 1 << low;
        if (!fixed(quint64(bytes))) return false;
        const int used = std::min(bytes, 8);
        // Negative integers are stored two's-complement in the same 64 bits.
        *value = static_cast<qint64>(bigEndian(data_ + start + (bytes - used), used));
        return true;
    }
    case 0x2: { // 4 or 8 bytes
        if (low != 2 && low != 3) return fail("a damaged real");
        if (!fixed(quint64(1) << low)) return false;
        const quint64 bits = bigEndian(data_ + start, 1 << low);
        if (low == 2) {
            float f = 0;
            const quint32 b32 = quint32(bits);
            std::memcpy(&f, &b32, 4);
            *value = double(f);
        } else {
            double d = 0;
            std::memcpy(&d, &bits, 8);
            *value = d;
        }
        return true;
    }
    case 0x3: { // seconds since 2001 as an 8-byte real
        if (marker != 0x33 || !fixed(8)) return fail("a damaged date");
        const quint64 bits = bigEndian(data_ + start, 8);
        double seconds = 0;
        std::memcpy(&seconds, &bits, 8);
        // Checked as a real first, so that no value overflows on its way to milliseconds.
        const double ms = std::floor((double(kPlistEpoch) + seconds) * 1000.0 + 0.5);
        if (!std::isfinite(seconds) || ms < double(kFirstDateMs) || ms > double(kLastDateMs))
            return fail("a date out of range");
        *value = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
        return true;
    }
    case 0x4: {
        quint64 length = 0, contents = 0;
        if (!lengthOf(offset, &length, &contents)) return false;
        if (length > table_ - contents) return fail("data beyond the objects");
        *value = QByteArray(reinterpret_cast<const char*>(data_ + contents), qsizetype(length));
        return true;
    }
    case 0x8: { // a key of an archive: 1 to 8 bytes
        if (low > 7 || !fixed(quint64(low) + 1)) return fail("a damaged reference number");
        *value = static_cast<qint64>(bigEndian(data_ + start, low + 1));
        return true;
    }
    default:
        return fail("an unknown object");
    }
}

// Starts a dictionary or array (`opened`), or reads any other value into `value`.
bool BinaryReader::open(quint64 ref, bool* opened, QVariant* value) {
    quint64 offset = 0;
    if (!objectAt(ref, &offset)) return false;
    const int kind = data_[offset] >> 4;
    *opened = false;
    if (++values_ > size_) return fail("a binary property list that refers too often");
    if (kind == 0x5 || kind == 0x6) {
        QString text;
        if (!readString(ref, &text)) return false;
        *value = std::move(text);
        return true;
    }
    if (kind != 0xA && kind != 0xC && kind != 0xD) return readScalar(offset, value);
    // A path deeper than the limit is refused; a cycle makes one.
    if (stack_.size() >= size_t(kMaxDepth))
        return fail(QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth));
    Open o;
    o.dict = kind == 0xD;
    if (!lengthOf(offset, &o.items, &o.refs)) return false;
    const quint64 room = (table_ - o.refs) / quint64(refSize_);
    if (o.items > (o.dict ? room / 2 : room)) return fail("a damaged container");
    stack_.push_back(std::move(o));
    *opened = true;
    return true;
}

bool BinaryReader::place(QVariant value) {
    if (stack_.empty()) {
        root_ = std::move(value);
        return true;
    }
    Open& top = stack_.back();
    if (top.dict)
        top.map.insert(top.key, std::move(value));
    else
        top.list.append(std::move(value));
    return true;
}

std::optional<QVariant> BinaryReader::read(QString* error) {
    bool ok = readTrailer();
    if (ok) {
        bool opened = false;
        QVariant value;
        ok = open(top_, &opened, &value);
        if (ok && !opened) place(std::move(value));
    }
    while (ok && !stack_.empty()) {
        Open& top = stack_.back();
        if (top.next == top.items) {
            Open done = std::move(stack_.back());
            stack_.pop_back();
            place(done.dict ? QVariant(std::move(done.map)) : QVariant(std::move(done.list)));
            continue;
        }
        const quint64 at = top.refs + top.next * quint64(refSize_);
        quint64 ref = bigEndian(data_ + at, refSize_);
        if (top.dict) {
            if (!(ok = readString(ref, &top.key))) break;
            ref = bigEndian(data_ + at + top.items * quint64(refSize_), refSize_);
        }
        ++top.next;
        bool opened = false;
        QVariant value;
        if (!(ok = open(ref, &opened, &value))) break;
        if (!opened) place(std::move(value));
    }
    if (!ok) {
        if (error) *error = error_;
        return std::nullopt;
    }
    return std::move(root_);
}

} // namespace

std::optional<QVariant> fromBinary(const QByteArray& bytes, QString* error) {
    return BinaryReader(bytes).read(error);
}

} // namespace qv::plist
