// The binary form read by our own reader, against what libplist writes and against damage.
#include "platform/PropertyList.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include "LibplistBinary.h"

#include <vector>

using namespace qv;

namespace {

// A document of the given objects, with one-byte offsets and references; the first is the top.
QByteArray document(const std::vector<QByteArray>& objects) {
    QByteArray out = "bplist00";
    QByteArray table;
    for (const QByteArray& o : objects) {
        // The offset is taken before the object is appended, so the first one is 8, the length of
        // the header. It is kept in one byte, so each object has to start below 256.
        table += char(out.size());
        out += o;
    }
    const qsizetype at = out.size();
    out += table;
    // From here on comes the 32-byte trailer: six zero bytes, the width of an offset, the width of
    // a reference, then three eight-byte big-endian numbers for the object count, the top object
    // and the position of the offset table.
    out += QByteArray(6, '\0');
    out += char(1);
    out += char(1);
    for (const quint64 v : {quint64(objects.size()), quint64(0), quint64(at)})
        for (int shift = 56; shift >= 0; shift -= 8)
            out += char(v >> shift);
    return out;
}

} // namespace

TEST(PropertyListBinary, ReadsWhatLibplistWritesAsItsXmlReads) {
    const QVariantMap tree{
        {"Text", QStringLiteral("Zürich 🕐 東京")},
        {"Empty", QString()},
        {"Ascii", QStringLiteral("6104")},
        {"Negative", qint64(-42)},
        {"Large", qint64(1) << 40},
        {"Real", 0.1},
        {"Yes", true},
        {"No", false},
        {"Date", QDateTime(QDate(2020, 2, 29), QTime(12, 0, 5), Qt::UTC)},
        {"Before2001", QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40), Qt::UTC)},
        {"Data", QByteArray("\x00\x01\xff", 3)},
        {"Nested", QVariantList{QVariantMap{{"Location", "4515"}}, QVariantList{}, QVariantMap{},
                                QVariantList{QString(300, 'x')}}},
        {"Many", [] {
             // A marker has room for a count of up to 14, so 300 entries force a separate count,
             // and one too large for a single byte. The entries are all different, so the document
             // also has more objects than one-byte references can number.
             QVariantList l;
             for (int i = 0; i < 300; ++i)
                 l.append(qint64(i * 1000));
             return l;
         }()}};
    // Our writer makes the XML and libplist turns it into binary, so the comparison with the tree
    // at the end covers the type of each value as well as its content.
    const QByteArray bin = libplistBinary(plist::toXml(tree));
    ASSERT_TRUE(bin.startsWith("bplist00"));
    QString error;
    const auto read = plist::fromData(bin, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, QVariant(tree));
}

TEST(PropertyListBinary, DamagedDocumentsAreRefusedWithAReason) {
    // {"a": "x"}: a dictionary, an ASCII key, an ASCII value.
    const QByteArray dict("\xD1\x01\x02", 3);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // In a marker the high four bits give the type and the low four the length: 51 is an ASCII
    // text of one character, 61 a text of one UTF-16 unit, A1 an array of one entry. A low half of
    // F means that an integer with the length follows, as in AF 11 10 00, an array claiming 4096
    // entries. The longest UTF-16 case claims 2^63 - 1 units, a number that overflows a signed
    // 64-bit integer when doubled into bytes.
    const Case cases[] = {
        {"a key holding U+0000 (53 bytes)",
         QByteArray::fromBase64(
             "YnBsaXN0MDDRAQJiAGEAAFF4CAsQAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABI=")},
        {"a value holding U+0000", document({dict, "\x51\x61", QByteArray("\x61\x00\x00", 3)})},
        {"an ASCII text with a NUL", document({dict, QByteArray("\x52\x61\x00", 3), "\x51x"})},
        {"an ASCII text with high bytes", document({dict, "\x51\xE9", "\x51x"})},
        {"a lone high surrogate", document({dict, "\x51\x61", QByteArray("\x61\xD8\x00", 3)})},
        {"a lone low surrogate", document({dict, "\x51\x61", QByteArray("\x61\xDC\x00", 3)})},
        {"a key that is a number", document({dict, "\x10\x07", "\x51x"})},
        {"a text longer than the file", document({dict, "\x5F\x10\x7F", "\x51x"})},
        {"UTF-16 longer than the file",
         document({dict, "\x51\x61", "\x6F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"})},
        {"data longer than the file", document({"\xA1\x01", "\x4F\x12\x7F\xFF\xFF\xFF"})},
        {"a reference to no object", document({QByteArray("\xD1\x01\x05", 3), "\x51\x61"})},
        {"an array longer than the file", document({"\xAF\x11\x10\x00", "\x08"})},
        {"an integer cut short", document({"\xA1\x01", "\x13\x00"})},
        {"an integer of 32 bytes", document({"\xA1\x01", "\x15" + QByteArray(32, '\1')})},
        {"a real of 2 bytes", document({"\xA1\x01", "\x21\x00\x00"})},
        {"a date that is not a number",
         document({"\xA1\x01", "\x33\x7F\xF8" + QByteArray(6, '\0')})},
        {"an unknown marker", document({"\xA1\x01", "\x70"})},
        {"a null", document({"\xA1\x01", QByteArray(1, '\0')})},
        {"a bad length marker", document({"\xAF\x25", "\x08"})},
        {"an offset past the objects",
         [] {
             QByteArray b = document({"\xA1\x01", "\x08"});
             // The byte just before the trailer is the last entry of the offset table, that of
             // object 1. It now says 127 in a document of 45 bytes.
             b[b.size() - 32 - 1] = char(0x7F);
             return b;
         }()},
        {"three-byte references",
         [] {
             QByteArray b = document({"\xA0"});
             // Byte 7 of the trailer is the width of a reference.
             b[b.size() - 32 + 7] = 3;
             return b;
         }()},
        {"a top object out of range",
         [] {
             QByteArray b = document({"\xA0"});
             // Byte 23 is the lowest byte of the top object's number. With one object the only
             // valid number is 0.
             b[b.size() - 32 + 23] = 1;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(plist::fromData(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // The builder itself makes readable documents.
    const auto fine =
        plist::fromData(document({dict, "\x51\x61", QByteArray("\x62\xD8\x34\xDD\x1E", 5)}));
    // Marker 62 announces two UTF-16 units, D834 and DD1E, which together make the one character
    // U+1D11E. This shows that the surrogate cases above are refused for being alone, not for
    // being surrogates.
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->toMap().value("a").toString(), QStringLiteral("𝄞"));
}
