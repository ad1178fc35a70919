// One input to the place snapshot's reader, as the payload of a snapshot whose header fits (the
// right state of the place file, size and checksum), so that every input reaches the decoder: it
// must not crash, and whatever it reads must be written as a property list and read back.
#include "places/PlaceSnapshot.cpp"

#include <cstdint>
#include <cstdlib>

namespace {

qv::FileStamp someStamp() {
    qv::FileStamp s;
    s.device = 2049;
    s.inode = 131;
    s.mode = 0100644;
    s.size = 4096;
    s.modified = {1766000000, 5};
    s.changed = {1766000001, 7};
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qv::FileStamp stamp = someStamp();
    const QByteArrayView payload(reinterpret_cast<const char*>(data), qsizetype(size));
    // The header of an empty snapshot, with the size and checksum of this payload.
    QByteArray bytes = qv::encodePlaceSnapshot(QVariantMap(), stamp).first(qv::kHeaderSize - 16);
    qv::put(bytes, quint64(payload.size()));
    qv::put(bytes, qv::payloadHash(payload));
    bytes.append(payload);
    const std::optional<QVariant> tree = qv::decodePlaceSnapshot(bytes, stamp);
    if (tree && !qv::plist::fromData(qv::plist::toXml(*tree))) std::abort();
    return 0;
}
