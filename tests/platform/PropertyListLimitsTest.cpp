// Hostile and damaged property lists: deep, cyclic, self-multiplying, and mutated at random.
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QtEndian>
#include <gtest/gtest.h>

#include "LibplistBinary.h"

#include <random>

using namespace qv;

namespace {

// With closed false the text stops after the last opening tag, so the input ends while all the
// arrays are still open.
QByteArray nestedXml(int depth, bool closed = true) {
    QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    xml += QByteArray("<array>").repeated(depth);
    if (closed) xml += QByteArray("</array>").repeated(depth) + "</plist>";
    return xml;
}

// A binary document of arrays: object i refers to the objects in refs[i]; an object without
// entry is `false`.
QByteArray binary(const std::vector<std::vector<quint32>>& refs, quint32 count) {
    // The references are written as given, without a check, so an array can name itself or share
    // an entry with another. Object 0 is the top. An empty entry in refs makes an empty array,
    // which differs from having no entry.
    QByteArray out = "bplist00";
    std::vector<quint32> offsets;
    for (quint32 i = 0; i < count; ++i) {
        offsets.push_back(quint32(out.size()));
        if (i >= refs.size()) {
            out += char(0x08);
            continue;
        }
        // The low half F moves the count out of the marker, so arrays of any length, even empty
        // ones, are written in the same way.
        out += char(0xA0 | 0x0F);
        out += char(0x12); // a four-byte count follows
        for (const quint32 v : {quint32(refs[i].size())}) {
            const quint32 be = qToBigEndian(v);
            out.append(reinterpret_cast<const char*>(&be), 4);
        }
        for (const quint32 r : refs[i]) {
            const quint32 be = qToBigEndian(r);
            out.append(reinterpret_cast<const char*>(&be), 4);
        }
    }
    // The table starts right after the last object, so its position has to be taken before the
    // offsets are appended.
    const quint64 table = quint64(out.size());
    for (const quint32 o : offsets) {
        const quint32 be = qToBigEndian(o);
        out.append(reinterpret_cast<const char*>(&be), 4);
    }
    // The trailer must come to 32 bytes: six of padding, the two widths, and three numbers of
    // eight bytes. Both widths are 4 to match the offsets and references written above; changing
    // one side alone makes the document unreadable.
    out += QByteArray(6, '\0');
    out += char(4);
    out += char(4);
    for (const quint64 v : {quint64(count), quint64(0), table}) {
        const quint64 be = qToBigEndian(v);
        out.append(reinterpret_cast<const char*>(&be), 8);
    }
    return out;
}

// Object i holds only object i + 1, and the last one has no entry in refs, so it becomes `false`.
// A depth of 2 gives 0 holding 1, 1 holding 2, and 2 as the `false`: three objects, two of them
// arrays.
QByteArray binaryChain(int depth) {
    std::vector<std::vector<quint32>> refs;
    for (int i = 0; i < depth; ++i)
        refs.push_back({quint32(i + 1)});
    return binary(refs, quint32(depth + 1));
}

// One to six random changes to a document: bytes changed, added, removed, copied from
// elsewhere in it, or pieces of markup put in.
QByteArray mutated(QByteArray doc, std::mt19937& random) {
    // Random bytes would rarely form whole tags, comment marks or entities, so these are put in
    // ready made. Some are unbalanced or cut short on purpose, such as "&amp" without its
    // semicolon.
    static const QByteArray pieces[] = {
        "<array>", "</array>", "<dict>",     "</dict>", "<key>k</key>", "<![CDATA[", "]]>",
        "<!--",    "-->",      "&#x10FFFF;", "&amp",    "\xff\xfe",     "/>",        "\x0f\x12"};
    const int mutations = 1 + int(random() % 6);
    // A removal can empty the document, and the next round would then take a remainder by zero, so
    // the loop ends early.
    for (int m = 0; m < mutations && !doc.isEmpty(); ++m) {
        const qsizetype at = qsizetype(random() % quint32(doc.size()));
        switch (random() % 5) {
        case 0:
            doc[at] = char(random());
            break;
        case 1:
            doc.insert(at, char(random()));
            break;
        case 2:
            // Takes out 0 to 15 bytes; near the end of the document QByteArray removes just what
            // is there.
            doc.remove(at, qsizetype(random() % 16));
            break;
        case 3:
            // mid makes its own copy of up to 32 bytes before the insertion, so the source may
            // overlap the place it goes to.
            doc.insert(at, doc.mid(qsizetype(random() % quint32(doc.size())), 32));
            break;
        default:
            doc.insert(at, pieces[random() % std::size(pieces)]);
        }
    }
    return doc;
}

} // namespace

TEST(PropertyListLimits, DeepDocumentsAreRefusedWithoutCrashing) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool readable;
    };
    // Depth counts the arrays alone: the binary chain at the limit still has a `false` inside its
    // innermost array and must be readable. The cycle is one array whose single entry is itself.
    const Case cases[] = {
        {"XML at the limit", nestedXml(plist::kMaxDepth), true},
        {"XML one deeper", nestedXml(plist::kMaxDepth + 1), false},
        {"XML 100,000 deep", nestedXml(100000), false},
        {"XML 300,000 deep, never closed", nestedXml(300000, false), false},
        {"binary at the limit", binaryChain(plist::kMaxDepth), true},
        {"binary one deeper", binaryChain(plist::kMaxDepth + 1), false},
        {"binary 100,000 deep", binaryChain(100000), false},
        {"binary cycle", binary({{0}}, 1), false},
        // Forty arrays each holding the next one twice: 2^40 values from 40 objects.
        {"binary shared twice per level",
         [] {
             // No array refers back to an earlier one, so this is not a cycle. Each level doubles
             // the number of values below it, and object 40, which has no entry, is the `false` at
             // the bottom.
             std::vector<std::vector<quint32>> refs;
             for (quint32 i = 0; i < 40; ++i)
                 refs.push_back({i + 1, i + 1});
             return binary(refs, 41);
         }(),
         false},
    };
    for (const Case& c : cases) {
        QString error;
        const auto tree = plist::fromData(c.bytes, &error);
        EXPECT_EQ(tree.has_value(), c.readable) << c.what << ": " << error.toStdString();
        if (!c.readable) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
        }
    }
    QString error;
    // Looks at the message too, so that a deep document refused for some other reason does not
    // pass.
    plist::fromData(nestedXml(100000), &error);
    EXPECT_TRUE(error.contains("nested deeper than")) << error.toStdString();
}

TEST(PropertyListLimits, XmlMarkupIsReadAsXml) {
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- </dict> -->\n"
        "<!DOCTYPE plist [ <!ENTITY x \"</array>\"> ]>\n"
        "<plist version=\"1.0\"><dict a='>'>"
        "<key>a&amp;b</key><string>&lt;&#x41;&#66;<![CDATA[</string>]]><!-- c --></string>"
        "<key>e</key><array/>"
        "<key>n</key><integer> -3 </integer>"
        "<key>s</key><string/>"
        "<key>t</key><array><true/><false></false><real>2.5</real></array>"
        "<key>d</key><date>2024-03-10T07:00:01Z</date>"
        "<key>z</key><data>AAH/\n\t</data>"
        "</dict></plist>\n";
    QString error;
    // The end tags inside the comment and the entity declaration, and the > inside the quoted
    // attribute, must not be taken for markup. If one were, the dictionary would be closed early
    // or the document refused.
    const auto tree = plist::fromData(xml, &error);
    ASSERT_TRUE(tree) << error.toStdString();
    const QVariantMap m = tree->toMap();
    // The text is put together from pieces: &lt; gives <, the two character references give A and
    // B, the CDATA section gives </string> unchanged, and the comment gives nothing.
    EXPECT_EQ(m.value("a&b").toString(), "<AB</string>");
    EXPECT_EQ(m.value("e").typeId(), QMetaType::QVariantList);
    // The blanks around the number are dropped, while 12x in the damaged list below is refused.
    EXPECT_EQ(m.value("n").toLongLong(), -3);
    EXPECT_EQ(m.value("s").toString(), "");
    EXPECT_EQ(m.value("t").toList(), (QVariantList{true, false, 2.5}));
    EXPECT_EQ(m.value("d").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(7, 0, 1), Qt::UTC));
    // AAH/ decodes to the bytes 00 01 FF; the line break and tab after it are skipped.
    EXPECT_EQ(m.value("z").toByteArray(), QByteArray("\x00\x01\xff", 3));
    // Neither the XML declaration nor the plist element is required around a value.
    EXPECT_EQ(plist::fromData("<array><string>x</string></array>")->toList(), QVariantList{"x"});

    // Each document breaks one rule, among them a key without a value, a value without a key, an
    // end tag that does not match, an element inside a text, two top values, and input that ends
    // too soon.
    for (const char* damaged : {
             "<plist><dict><key>a</key></dict></plist>",
             "<plist><dict><string>no key</string></dict></plist>",
             "<plist><array></dict></plist>",
             "<plist><array><string>a<b/></string></array></plist>",
             "<plist><array>text</array></plist>",
             "<plist><integer>12x</integer></plist>",
             "<plist><string>a</string><string>b</string></plist>",
             "<plist><unknown/></plist>",
             "<plist><string>&nosuch;</string></plist>",
             "<plist><string>unterminated",
             "<plist><dict><key>a</key><!-- open",
         })
        EXPECT_FALSE(plist::fromData(damaged)) << damaged;
}

TEST(PropertyListLimits, MutatedDocumentsNeverCrashTheReader) {
    QVariantMap seedTree{
        {"Text", QStringLiteral("Zürich & <Genève>")},
        {"Number", qint64(-42)},
        {"Real", 0.25},
        {"Yes", true},
        {"Date", QDateTime(QDate(2020, 2, 29), QTime(12, 0), Qt::UTC)},
        {"Data", QByteArray("\x01\x02\x03", 3)},
        {"List", QVariantList{QVariantMap{{"Location", "6104"}, {"Break", false}},
                              QVariantList{QVariantList{qint64(1)}}, QStringLiteral("x")}}};
    // In the binary seed array 0 holds objects 1 and 2, array 1 holds object 3, object 2 is an
    // empty array and object 3 is `false`. Even rounds change the XML and odd rounds the binary
    // form.
    const QByteArray seeds[] = {plist::toXml(seedTree), binary({{1, 2}, {3}, {}}, 4)};
    // The fixed seed gives the same documents in each run, so a failure can be repeated.
    std::mt19937 random(20261218);
    int readable = 0;
    for (int i = 0; i < 4000; ++i) {
        const QByteArray doc = mutated(seeds[i % 2], random);
        const auto tree = plist::fromData(doc);
        // A refusal is a fine outcome here. Only a crash, or a tree that cannot be read back after
        // writing, fails the test.
        if (!tree) continue;
        ++readable;
        // Whatever was read can be written and read back the same.
        const auto again = plist::fromData(plist::toXml(*tree));
        ASSERT_TRUE(again) << doc.toStdString();
    }
    // The mutations leave a fair share readable, so the writer was exercised too.
    EXPECT_GT(readable, 100);
}

TEST(PropertyListLimits, MutatedBinaryDocumentsNeverCrashTheReaders) {
    // Valid documents of both forms (the binary one written by libplist), and one that once
    // made libplist abort: a key holding U+0000.
    const QVariantMap tree{
        {"LocationItems",
         QVariantList{QVariantMap{{"Name", QStringLiteral("Zürich 🕐")},
                                  {"Latitude", 47.37},
                                  {"Key", qint64(-4515)},
                                  {"Visible", true}},
                      QVariantMap{{"Date", QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)},
                                  {"Data", QByteArray("\x00\xff", 2)}}}},
        {"Increment", qint64(300)}};
    const QByteArray xml = plist::toXml(tree);
    const QByteArray bin = libplistBinary(xml);
    const QByteArray nulKey = QByteArray::fromBase64(
        "YnBsaXN0MDDRAQJiAGEAAFF4CAsQAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABI=");
    // Both forms must read as the same tree before they are changed, so that later refusals come
    // from the mutations and not from the seeds.
    for (const QByteArray& valid : {xml, bin})
        ASSERT_EQ(plist::fromData(valid), QVariant(tree));
    // This seed is refused as it stands, so its mutations start from a document that is already
    // damaged.
    EXPECT_FALSE(plist::fromData(nulKey));

    const QByteArray seeds[] = {bin, nulKey, binary({{1, 2}, {3}, {}}, 4), xml};
    std::mt19937 random(20260518);
    int readable = 0;
    for (int i = 0; i < 6000; ++i) {
        const QByteArray doc = mutated(seeds[i % std::size(seeds)], random);
        const auto read = plist::fromData(doc);
        if (!read) continue;
        ++readable;
        // Whichever form was read, it is written back as XML. The message shows the document in
        // base64 because most seeds are binary and would not print.
        ASSERT_TRUE(plist::fromData(plist::toXml(*read))) << doc.toBase64().toStdString();
    }
    // Without this floor the loop would also pass if the reader refused each document, and the
    // writing back would never run.
    EXPECT_GT(readable, 200);
}
