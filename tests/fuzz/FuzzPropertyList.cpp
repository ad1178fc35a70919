// One input to a property-list reader: it must not crash, and whatever it reads must be written
// and read back.
#include "platform/PropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each program keeps to its own form: the binary one sees only binary documents.
    const bool binary = bytes.startsWith("bplist00");
    if (binary != bool(FUZZ_BINARY)) return -1;
    const std::optional<QVariant> tree = qv::plist::fromData(bytes);
    if (tree && !qv::plist::fromData(qv::plist::toXml(*tree))) std::abort();
    return 0;
}
