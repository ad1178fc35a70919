#include "platform/PropertyList.h"
#include "platform/PropertyListFormats.h"

#include <cstdint>
#include <utility>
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

} // namespace

bool binaryWithinLimits(const QByteArray& bytes, QString* error) {
    const auto failed = [error](const char* why) {
        if (error) *error = QString::fromLatin1(why);
        return false;
    };
    const qsizetype size = bytes.size();
    if (size < kHeader + kTrailer) return failed("a truncated binary property list");
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* trailer = data + size - kTrailer;
    const int offsetSize = trailer[6];
    const int refSize = trailer[7];
    const quint64 count = bigEndian(trailer + 8, 8);
    const quint64 top = bigEndian(trailer + 16, 8);
    const quint64 table = bigEndian(trailer + 24, 8);
    const quint64 objectsEnd = quint64(size - kTrailer);
    if (!validSize(offsetSize) || !validSize(refSize) || count == 0 || top >= count ||
        table < quint64(kHeader) || table > objectsEnd ||
        count > (objectsEnd - table) / quint64(offsetSize))
        return failed("a damaged binary property list trailer");

    // Depth first over the references with an explicit stack. A path longer than the limit (a
    // cycle makes one) is refused, and so is a document whose shared containers would expand to
    // more values than it has bytes (a tree has fewer references than bytes).
    std::vector<std::pair<quint64, int>> pending{{top, 1}};
    quint64 references = 1;
    while (!pending.empty()) {
        const auto [object, depth] = pending.back();
        pending.pop_back();
        const quint64 offset = bigEndian(data + table + object * quint64(offsetSize), offsetSize);
        if (offset < quint64(kHeader) || offset >= table) return failed("a damaged object offset");
        const uchar marker = data[offset];
        const int kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue; // not a container
        if (depth > kMaxDepth) {
            if (error) *error = QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth);
            return false;
        }
        quint64 items = marker & 0x0F;
        quint64 refs = offset + 1;
        if (items == 0x0F) {
            if (refs >= table || (data[refs] >> 4) != 0x1 || (data[refs] & 0x0F) > 3)
                return failed("a damaged container length");
            const int lengthSize = 1 << (data[refs] & 0x0F);
            if (refs + 1 + quint64(lengthSize) > table) return failed("a damaged container length");
            items = bigEndian(data + refs + 1, lengthSize);
            refs += 1 + quint64(lengthSize);
        }
        if (kind == 0xD) {
            if (items > (table - refs) / 2) return failed("a damaged dictionary");
            items *= 2;
        }
        if (items > (table - refs) / quint64(refSize)) return failed("a damaged container");
        references += items;
        if (references > quint64(size))
            return failed("a binary property list that refers too often");
        for (quint64 i = 0; i < items; ++i) {
            const quint64 child = bigEndian(data + refs + i * quint64(refSize), refSize);
            if (child >= count) return failed("a reference to no object");
            pending.emplace_back(child, depth + 1);
        }
    }
    return true;
}

} // namespace qv::plist
