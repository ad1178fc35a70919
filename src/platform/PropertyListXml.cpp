/*
 * Turns an XML property list into a tree of variants, and can also fetch a single top-level entry
 * without parsing the whole file. The full parse walks the bytes once: tags open and close frames
 * on a stack, leaf text is decoded and converted by leafValue, and each finished value is handed
 * to the innermost open frame or becomes the root. The first failure stops the parse and its
 * reason is the one reported. The single-entry lookup bypasses the reader and matches patterns
 * against the two ends of the file, sharing only the leaf conversion.
 */
#include "platform/PropertyList.h"
#include "platform/PropertyListFormats.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <vector>

namespace qv::plist {

namespace {

// One open element: the document's <plist>, or a dictionary or array being filled.
struct Open {
    // The Plist frame sits at the bottom of the stack for the whole parse and stores nothing
    // itself; its one value goes to the reader's root_.
    enum Kind { Plist, Dict, Array } kind = Plist;
    QVariantMap map;
    QVariantList list;
    QString key;
    // A separate flag, because an empty key is accepted and so an empty `key` cannot mean that
    // none is waiting.
    bool hasKey = false;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
}

// A reader of the XML form in one pass over the bytes, with its own stack of open elements:
// elements, attributes (skipped), comments, processing instructions, a document type with an
// internal subset (skipped), character data, and the five named and the numeric character
// references.
class XmlReader {
  public:
    explicit XmlReader(const QByteArray& bytes)
        : p_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}

    std::optional<QVariant> read(QString* error);

  private:
    // Keeps the first reason only, and returns false so that a caller can record the failure and
    // leave in one statement.
    bool fail(const QString& why) {
        if (error_.isEmpty()) error_ = why;
        return false;
    }
    // Compares only when enough bytes are left, so a marker cut off by the end of the document is
    // simply no match.
    bool startsWith(const char* s) const {
        const size_t n = std::strlen(s);
        return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    // Leaves p_ just after the marker; when the marker is missing, p_ stays where it was.
    bool skipPast(const char* s) {
        const char* found = std::search(p_, end_, s, s + std::strlen(s));
        if (found == end_) return fail("an unterminated markup");
        p_ = found + std::strlen(s);
        return true;
    }
    bool skipDocumentType();
    bool readTag(QByteArrayView* name, bool* closing, bool* empty);
    bool readText(QByteArrayView element, QByteArrayView* text, QByteArray* scratch);
    bool appendReference(QByteArray* text);
    bool place(QVariant value);
    QString keyText(QByteArrayView utf8);

    // Both pointers look into the caller's byte array, which must stay alive and unchanged while
    // the reader works; p_ only moves forward.
    const char* p_;
    const char* end_;
    std::vector<Open> stack_;
    std::optional<QVariant> root_;
    QString error_;
    // The place files repeat a handful of keys thousands of times: share their texts.
    std::vector<std::pair<QByteArray, QString>> keys_;
};

bool XmlReader::skipDocumentType() {
    // "<!DOCTYPE" name, ids in quotes, and maybe "[" declarations "]", then ">".
    while (p_ < end_) {
        const char c = *p_++;
        // A quoted id is jumped over whole, so that a ">" or "[" inside it is not taken for
        // markup.
        if (c == '"' || c == '\'') {
            const char* close = std::find(p_, end_, c);
            if (close == end_) return fail("an unterminated document type");
            p_ = close + 1;
        } else if (c == '[') {
            if (!skipPast("]")) return false;
        } else if (c == '>') {
            return true;
        }
    }
    return fail("an unterminated document type");
}

// After "<": the name, whether it is an end tag, whether it closes itself; attributes skipped.
bool XmlReader::readTag(QByteArrayView* name, bool* closing, bool* empty) {
    *closing = p_ < end_ && *p_ == '/';
    if (*closing) ++p_;
    const char* start = p_;
    while (p_ < end_ && isNameChar(*p_))
        ++p_;
    *name = QByteArrayView(start, p_ - start);
    // This also refuses "<" followed by a space or "!", since neither can begin a name.
    if (name->isEmpty()) return fail("a malformed tag");
    *empty = false;
    while (p_ < end_) {
        const char c = *p_++;
        if (c == '>') return true;
        // Attribute values are jumped over whole, because a ">" or "/>" inside the quotes must not
        // end the tag.
        if (c == '"' || c == '\'') {
            const char* close = std::find(p_, end_, c);
            if (close == end_) break;
            p_ = close + 1;
        } else if (c == '/' && !*closing && p_ < end_ && *p_ == '>') {
            ++p_;
            *empty = true;
            return true;
        } else if (c == '<') {
            break;
        }
    }
    return fail("a malformed tag");
}

bool XmlReader::appendReference(QByteArray* text) {
    // At "&": up to ";".
    const char* limit = std::min(end_, p_ + 12);
    // The window is 12 bytes counting "&" and ";", so a reference may have at most 10 bytes
    // between them. The longest code point without leading zeros, "#x10FFFF", needs 8.
    const char* semi = std::find(p_, limit, ';');
    if (semi == limit) return fail("a malformed character reference");
    const QByteArrayView ref(p_ + 1, semi - p_ - 1);
    p_ = semi + 1;
    static const std::pair<const char*, char> named[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [n, c] : named)
        if (ref == n) {
            text->append(c);
            return true;
        }
    if (ref.size() < 2 || ref[0] != '#') return fail("an unknown entity");
    bool ok = false;
    const bool hex = ref.size() > 2 && ref[1] == 'x';
    // "#x41" drops two characters and reads "41" in base 16; "#65" drops one and reads "65" in
    // base 10. Both give 65, the letter A.
    const uint code = ref.sliced(hex ? 2 : 1).toByteArray().toUInt(&ok, hex ? 16 : 10);
    // Zero, the surrogate range and values above U+10FFFF are refused, as none of them may stand
    // for a character in XML.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return fail("a malformed character reference");
    const char32_t c = code;
    // The character is added as UTF-8 because the collected text is decoded as UTF-8 later:
    // "&#233;" adds the two bytes C3 A9.
    text->append(QString::fromUcs4(&c, 1).toUtf8());
    return true;
}

// The character data of a leaf element up to its end tag, references decoded. Plain text, as
// nearly every value is, is answered as a view into the document; else it is put together in
// `scratch`.
bool XmlReader::readText(QByteArrayView element, QByteArrayView* text, QByteArray* scratch) {
    // For "a&amp;b" the search stops at "&", "a" is copied to `scratch`, the reference adds "&",
    // and the next round adds "b". The answer may be a view into `scratch`, so it holds only until
    // the next call that uses the same buffer.
    const char* start = p_;
    bool plain = true;
    for (;;) {
        const char* stop = std::find_if(p_, end_, [](char c) { return c == '<' || c == '&'; });
        if (!plain) scratch->append(p_, stop - p_);
        p_ = stop;
        if (p_ == end_) return fail("an unterminated element");
        const bool markup = *p_ == '&' || startsWith("<![CDATA[") || startsWith("<!--");
        // On the first reference, CDATA section or comment, everything read so far moves to
        // `scratch`; from then on each plain run is appended as it is found.
        if (markup && plain) {
            plain = false;
            scratch->resize(0);
            scratch->append(start, p_ - start);
        }
        if (*p_ == '&') {
            if (!appendReference(scratch)) return false;
            continue;
        }
        if (startsWith("<![CDATA[")) {
            p_ += 9;
            const char* data = p_;
            if (!skipPast("]]>")) return false;
            // p_ is already past "]]>", so the three bytes of that marker are taken off. The
            // contents are copied as they stand, without decoding references.
            scratch->append(data, p_ - 3 - data);
            continue;
        }
        if (startsWith("<!--")) {
            if (!skipPast("-->")) return false;
            // A comment adds nothing, so the text on its two sides is joined.
            continue;
        }
        *text = plain ? QByteArrayView(start, p_ - start) : QByteArrayView(*scratch);
        // No text reads as a null text, as it always has.
        if (text->isEmpty()) *text = QByteArrayView();
        // readTag expects to start after the "<". The only tag accepted here is the end tag of the
        // same element, so leaf values cannot nest.
        ++p_;
        QByteArrayView name;
        bool closing = false, empty = false;
        if (!readTag(&name, &closing, &empty)) return false;
        if (!closing || name != element) return fail("an element inside a value");
        return true;
    }
}

QString XmlReader::keyText(QByteArrayView utf8) {
    for (const auto& [bytes, text] : keys_)
        if (bytes == utf8) return text;
    QString text = QString::fromUtf8(utf8);
    // The list is searched from its start for each key, so its length is capped to keep that
    // cheap. Keys met after it is full are decoded anew each time.
    if (keys_.size() < 64) keys_.emplace_back(utf8.toByteArray(), text);
    return text;
}

// Puts a finished value where it belongs: the document's root, or the open container.
bool XmlReader::place(QVariant value) {
    // There is always a frame here, because read() pushes the Plist one first and closes only
    // dictionaries and arrays.
    Open& top = stack_.back();
    switch (top.kind) {
    case Open::Plist:
        if (root_) return fail("more than one top-level value");
        root_ = std::move(value);
        return true;
    case Open::Array:
        top.list.append(std::move(value));
        return true;
    case Open::Dict:
        if (!top.hasKey) return fail("a value without a key");
        // The keys of a stored file come in order: each goes at the end, without a search.
        top.map.insert(top.map.cend(), top.key, value);
        // The key is used up, so the next value in this dictionary needs one of its own.
        top.hasKey = false;
        return true;
    }
    return false;
}

std::optional<QVariant> XmlReader::read(QString* error) {
    // A document without <plist> around its value is read as if it had one.
    stack_.push_back(Open());
    if (startsWith("\xEF\xBB\xBF")) p_ += 3; // a byte-order mark
    // True only while a <plist> is open; it makes a stray </plist> an error and lets the final
    // check notice a missing one.
    bool sawPlist = false;
    bool ok = true;
    QByteArray scratch;
    while (ok && p_ < end_) {
        if (isSpace(*p_)) {
            ++p_;
            continue;
        }
        if (*p_ != '<') {
            ok = fail("text outside a value");
            break;
        }
        if (startsWith("<?")) {
            ok = skipPast("?>");
            continue;
        }
        if (startsWith("<!--")) {
            ok = skipPast("-->");
            continue;
        }
        if (startsWith("<!DOCTYPE")) {
            p_ += 9;
            ok = skipDocumentType();
            continue;
        }
        // Comments, instructions and the document type are handled by now, so what follows "<"
        // must be a tag name or "/".
        ++p_;
        QByteArrayView name;
        bool closing = false, empty = false;
        if (!(ok = readTag(&name, &closing, &empty))) break;
        const Open::Kind kind = stack_.back().kind;
        if (closing) {
            const bool matches =
                (name == "dict" && kind == Open::Dict) ||
                (name == "array" && kind == Open::Array) ||
                (name == "plist" && kind == Open::Plist && sawPlist && stack_.size() == 1);
            if (!matches) {
                ok = fail("a mismatched end tag");
            } else if (kind == Open::Plist) {
                sawPlist = false;
            } else if (stack_.back().hasKey) {
                ok = fail("a key without a value");
            } else {
                // The finished container is taken off the stack before place() runs, since place()
                // writes to the top frame, which must now be the parent. `kind` was copied earlier
                // and still describes the finished one.
                Open done = std::move(stack_.back());
                stack_.pop_back();
                ok = place(kind == Open::Dict ? QVariant(std::move(done.map))
                                              : QVariant(std::move(done.list)));
            }
            continue;
        }
        if (name == "plist") {
            // A <plist> is accepted only outside every container and before any value, so it
            // cannot follow a bare top-level value.
            if (sawPlist || stack_.size() != 1 || root_) {
                ok = fail("a misplaced <plist>");
            } else {
                // A self-closed <plist/> opens nothing and expects no end tag; with no value
                // elsewhere the final check then refuses the document.
                sawPlist = !empty;
            }
            continue;
        }
        if (name == "dict" || name == "array") {
            const bool dict = name == "dict";
            if (empty) {
                // An empty container is placed at once and never enters the stack, so the depth
                // limit does not apply to it.
                ok = place(dict ? QVariant(QVariantMap()) : QVariant(QVariantList()));
                continue;
            }
            // The stack also counts the Plist frame, hence ">" and not ">=": exactly kMaxDepth
            // containers may be open at once.
            if (stack_.size() > size_t(kMaxDepth)) {
                ok = fail(QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth));
                break;
            }
            // Checked at the start tag, since place() would notice the missing key only after the
            // whole container had been read.
            if (stack_.back().kind == Open::Dict && !stack_.back().hasKey) {
                ok = fail("a value without a key");
                break;
            }
            Open open;
            open.kind = dict ? Open::Dict : Open::Array;
            stack_.push_back(std::move(open));
            continue;
        }
        QByteArrayView text;
        // A self-closed leaf such as <string/> skips this and keeps the null view, the same as an
        // element with no text.
        if (!empty && !(ok = readText(name, &text, &scratch))) break;
        if (name == "key") {
            Open& top = stack_.back();
            if (top.kind != Open::Dict || top.hasKey) {
                ok = fail("a key out of place");
            } else {
                top.key = keyText(text);
                top.hasKey = true;
            }
            continue;
        }
        const QLatin1StringView element(name.data(), name.size());
        std::optional<QVariant> value = leafValue(element, QString::fromUtf8(text));
        if (!value)
            ok = fail(QStringLiteral("an unreadable <%1>").arg(element));
        else
            ok = place(std::move(*value));
    }
    // Running out of bytes is success only if every container and the <plist> were closed and a
    // value was found. Testing `ok` first keeps an earlier failure's reason.
    if (ok && (stack_.size() != 1 || sawPlist || !root_)) ok = fail("an incomplete property list");
    if (!ok) {
        if (error) *error = error_;
        return std::nullopt;
    }
    return std::move(root_);
}

} // namespace

std::optional<QVariant> leafValue(QLatin1StringView element, const QString& text) {
    // Strings keep their surrounding white space, unlike the numbers and dates below, which are
    // trimmed.
    if (element == QLatin1StringView("string")) return text;
    if (element == QLatin1StringView("integer")) {
        const QString t = text.trimmed();
        bool ok = false;
        const qint64 v = t.toLongLong(&ok, 10);
        if (ok) return v;
        // Values above the signed range keep their 64 bits, as the binary form stores them.
        const quint64 u = t.toULongLong(&ok, 10);
        // "18446744073709551615" does not fit the signed type, so it is read as unsigned and comes
        // out as -1.
        if (ok) return static_cast<qint64>(u);
        return std::nullopt;
    }
    if (element == QLatin1StringView("real")) {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    if (element == QLatin1StringView("true")) return true;
    if (element == QLatin1StringView("false")) return false;
    if (element == QLatin1StringView("date")) {
        QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (!date.isValid() || !isHeldDate(date.toMSecsSinceEpoch())) return std::nullopt;
        // Dates are kept in UTC whatever offset the text gave: "2024-01-01T02:00:00+02:00" becomes
        // midnight UTC.
        return date.toUTC();
    }
    // The decoder skips characters outside the base64 alphabet by default, so line breaks and
    // indentation in the element do no harm.
    if (element == QLatin1StringView("data")) return QByteArray::fromBase64(text.toLatin1());
    return std::nullopt;
}

std::optional<QVariant> fromXml(const QByteArray& bytes, QString* error) {
    return XmlReader(bytes).read(error);
}

// An empty answer means only that the entry was not recognised: the key may be absent, in the
// middle of the dictionary, or hold another kind of value.
std::optional<QVariant> readTopLevelValue(const QString& path, const QString& key) {
    QFile file;
    if (!openRegularFile(path, &file)) return std::nullopt;
    // Only the first and the last entry of the top dictionary can be recognised from the file's
    // ends alone: after the dictionary's opening or before its close.
    constexpr qint64 kEnd = 4096;
    const QString head = QString::fromUtf8(file.read(kEnd));
    const qint64 size = file.size();
    QString tail = head;
    if (size > kEnd) {
        // The tail never overlaps the head. A file of 5000 bytes is read again from 4096, giving
        // 904 bytes; one of 10000 bytes from 5904.
        file.seek(std::max(kEnd, size - kEnd));
        tail = QString::fromUtf8(file.read(kEnd));
    }
    // Group 1 is the element and group 2 its text, and "\1" requires the matching end tag. Text
    // with "<" or "&" does not match, so the captured value needs no decoding.
    const QString pair = QStringLiteral("<key>%1</key>\\s*<(integer|real|string)>([^<&]*)</\\1>")
                             .arg(QRegularExpression::escape(key));
    // Anchored at the very start and allowing only the usual prolog, so the pair that follows must
    // be the top dictionary's first entry, not one from a nested dictionary.
    static const QString prolog = QStringLiteral(
        "\\A\\s*(?:<\\?xml[^>]*\\?>\\s*)?(?:<!DOCTYPE[^>\\[]*>\\s*)?<plist[^>]*>\\s*<dict>\\s*");
    const QRegularExpressionMatch first = QRegularExpression(prolog + pair).match(head);
    // Anchored at the very end: the pair must be followed directly by the closing </dict> and
    // </plist>, which makes it the last entry.
    const QRegularExpressionMatch last =
        QRegularExpression(pair + "\\s*</dict>\\s*</plist>\\s*\\z").match(tail);
    const QRegularExpressionMatch& found = first.hasMatch() ? first : last;
    if (!found.hasMatch()) return std::nullopt;
    // The view points into the temporary made by toLatin1(), which lives until this statement
    // ends; storing the view in a variable first would leave it dangling.
    return leafValue(QLatin1StringView(found.captured(1).toLatin1()), found.captured(2));
}

} // namespace qv::plist
