#include "platform/PropertyList.h"

#include "platform/AtomicWrite.h"
#include "platform/PropertyListFormats.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qv::plist {

namespace {

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// The UTF-8 of a text without the characters XML 1.0 forbids (the C0 controls but tab and line
// ends, U+FFFE and U+FFFF), so that every XML reader takes the written file back. Lone
// surrogates already become U+FFFD in the UTF-8.
QByteArray xmlUtf8(const QString& text) {
    const auto forbidden = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF;
    };
    if (std::none_of(text.begin(), text.end(), forbidden)) return text.toUtf8();
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!forbidden(c)) kept.append(c);
    return kept.toUtf8();
}

plist_t fromVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, xmlUtf8(it.key()).constData(), fromVariant(it.value()));
        return dict;
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = v.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return fromVariant(map);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : v.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::Bool:
        return plist_new_bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return plist_new_uint(static_cast<uint64_t>(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return plist_new_uint(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        return plist_new_real(std::isfinite(d) ? d : 0.0);
    }
    case QMetaType::QDateTime: {
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch() - kPlistEpoch * 1000;
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(static_cast<int32_t>(sec),
                              static_cast<int32_t>((ms - sec * 1000) * 1000));
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return plist_new_data(b.constData(), static_cast<uint64_t>(b.size()));
    }
    default:
        return plist_new_string(xmlUtf8(v.toString()).constData());
    }
}

} // namespace

std::optional<QVariant> fromData(const QByteArray& bytes, QString* error) {
    if (bytes.isEmpty()) {
        if (error) *error = QStringLiteral("empty file");
        return std::nullopt;
    }
    return bytes.startsWith("bplist00") ? fromBinary(bytes, error) : fromXml(bytes, error);
}

QByteArray toXml(const QVariant& root) {
    Node node(fromVariant(root));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &len);
    QByteArray out(xml, static_cast<qsizetype>(len));
    plist_to_xml_free(xml);
    return out;
}

std::optional<QVariant> readFile(const QString& path, QString* error, qint64 maxBytes) {
    const std::optional<QByteArray> bytes = readRegularFile(path, error, maxBytes);
    if (!bytes) return std::nullopt;
    return fromData(*bytes, error);
}

bool writeFile(const QString& path, const QVariant& root, QString* error) {
    return writeFileAtomically(path, toXml(root), error);
}

} // namespace qv::plist
