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
#include <vector>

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

// libplist keeps a date's seconds in 32 bits, which hold only the years 1933 to 2069: each date
// is written as a marked text and put in its place afterwards. The mark begins with a character
// no text of ours keeps (xmlUtf8 drops it), so that no text is taken for one.
constexpr char kDateMark = '\x01';

QByteArray dateMark(size_t index) {
    return kDateMark + QByteArray::number(qulonglong(index)) + kDateMark;
}

// A date as the XML form writes it, in whole seconds (as libplist always wrote them).
QByteArray isoDate(qint64 msSinceEpoch) {
    const qint64 seconds =
        msSinceEpoch >= 0 ? msSinceEpoch / 1000 : -((-msSinceEpoch + 999) / 1000);
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QDate d = t.date();
    const QTime h = t.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                             h.hour(), h.minute(), h.second())
        .toLatin1();
}

QByteArray withDates(const QByteArray& xml, const std::vector<qint64>& dates) {
    QByteArray out;
    out.reserve(xml.size() + qsizetype(dates.size()) * 16);
    qsizetype from = 0;
    for (size_t i = 0; i < dates.size(); ++i) {
        const QByteArray mark = "<string>" + dateMark(i) + "</string>";
        const qsizetype at = xml.indexOf(mark, from);
        if (at < 0) break;
        out.append(xml.constData() + from, at - from);
        out.append("<date>" + isoDate(dates[i]) + "</date>");
        from = at + mark.size();
    }
    out.append(xml.constData() + from, xml.size() - from);
    return out;
}

plist_t fromVariant(const QVariant& v, std::vector<qint64>& dates) {
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, xmlUtf8(it.key()).constData(),
                                fromVariant(it.value(), dates));
        return dict;
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = v.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return fromVariant(map, dates);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : v.toList())
            plist_array_append_item(array, fromVariant(item, dates));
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
    case QMetaType::QDateTime:
        dates.push_back(v.toDateTime().toMSecsSinceEpoch());
        return plist_new_string(dateMark(dates.size() - 1).constData());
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
    std::vector<qint64> dates;
    Node node(fromVariant(root, dates));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &len);
    QByteArray out(xml, static_cast<qsizetype>(len));
    plist_to_xml_free(xml);
    return dates.empty() ? out : withDates(out, dates);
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
