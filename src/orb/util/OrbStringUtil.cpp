/*
 * Turns values into display text and text back into values: debug strings, times, money, byte
 * sizes, class names, host names, letter cases and CSV grids. The methods are static and are also
 * registered by name for reflective calls at the end. Several are thin layers over others:
 * imageToCSV finds a bitmap for bitmapToCSV, getDomain starts from getHost, and the class and enum
 * names end in formatPackage. The one piece of shared state is `debugPrecision`, a replaceable
 * function. Some calls change what they are given: debug pairs are put back after use,
 * sortAlphabetically sorts in place, and bitmapToCSV masks the palette's entries.
 */
#include "orb/util/OrbStringUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "orb/OrbG.h"
#include "orb/math/OrbMath.h"
#include "platform/assets/Assets.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "runtime/EReg.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/String.h"
#include "runtime/Numbers.h"

namespace {
int32_t defaultPrecision() { return 3; }
// Accepts the codes 9 to 13 and the blank. Bytes of a multi-byte UTF-8 character never qualify,
// whether char is signed or not, so trimming cannot cut into one.
bool isSpace(char c) { return (c > 8 && c < 14) || c == ' '; }

std::string numberText(double v) { return rt::Value(v).toString(); }

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 are where char is signed.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Empty pieces are kept, so the piece count is one more than the number of separators: "a,,b"
// gives three pieces and an empty text gives one empty piece. toIntArray relies on this to keep
// columns in place, toTitleCase to keep double blanks.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = text.find(at); i != std::string::npos; i = text.find(at, start)) {
        parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The runtime's integer parser: leading white space, a sign, decimal digits or "0x" and hex
// digits; the rest ignored. Null when there is no number.
rt::Value parseInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    // The prefix is consumed before any digit is seen, so "0x" on its own ends with no number and
    // gives null.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic makes an overflow wrap modulo 2^32 instead of being undefined:
    // "4294967295" comes out as -1. The sign is applied in the same way at the end.
    uint32_t value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        const int digit = std::isdigit(c) ? c - '0' : (base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        // The first character that is no digit of the base ends the number, so "12px" is 12.
        if (digit < 0) break;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        any = true;
    }
    if (!any) return rt::Value();
    return rt::Value(static_cast<int32_t>(negative ? 0u - value : value));
}

// White space is skipped here so that rt::parseFloatPrefix starts at the number itself.
double parseFloat(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return rt::parseFloatPrefix(std::string_view(text).substr(i));
}

std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape counts only with two hex digits after the sign, and testing them first keeps
        // std::stoi from throwing. Anything else is copied as it stands: "%41%" becomes "A%".
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A class passed as the subject stands for itself; any other value is looked up by its own class.
const rt::ClassInfo* classOfSubject(const rt::Value& subject) {
    if (const rt::ClassInfo* c = subject.asClass()) return c;
    return rt::classOf(subject);
}

// The separator goes before a cell, which leaves none after the last one. A new row gets a line
// break in place of the comma, and the very first cell gets neither.
void appendCell(std::string& out, int64_t value, bool rowStart, bool first) {
    if (!first) out += rowStart ? "\n" : ", ";
    out += std::to_string(value);
}

}  // namespace

// A function rather than a number, so a replacement can give a different precision at each
// getDebugString call. It is called without a null check and must point to something.
int32_t (*OrbStringUtil::debugPrecision)() = &defaultPrecision;

// Adds "label: value | " for one pair. Numbers are rounded first, so with precision 3 the value
// 1.23456 appears as 1.235; other values use their own text.
void OrbStringUtil::appendPair(std::string& text, LabelValuePair* pair, int32_t precision) {
    if (!pair) rt::throwNullReference();
    text += pair->label;
    text += ": ";
    const rt::Value& v = pair->value;
    text += v.isNumber() ? rt::formatFloat(OrbMath::roundDecimal(v.toFloat(), precision)) : v.toString();
    text += " | ";
    // Must stay last: `v` refers into the pair, and after put() the pair is no longer the caller's
    // to read.
    pair->put();
}

// Turns "(x: 1 | y: 2 | " into "(x: 1 | y: 2)": two characters are cut, the blank before them is
// trimmed, and the bracket is closed. The size test keeps the unsigned subtraction from wrapping.
std::string OrbStringUtil::finish(std::string text) {
    // Drop the last separator's "| ", trim, close.
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin) + ")";
}

std::string OrbStringUtil::getDebugString(std::initializer_list<rt::Ref<LabelValuePair>> pairs) {
    // Asked once per call, so all pairs in one text share the same precision.
    const int32_t precision = debugPrecision();
    std::string text = "(";
    for (const auto& pair : pairs) appendPair(text, pair.get(), precision);
    return finish(std::move(text));
}

std::string OrbStringUtil::getDebugString(const rt::Array* pairs) {
    if (!pairs) rt::throwNullReference();
    const int32_t precision = debugPrecision();
    std::string text = "(";
    // An entry that is null makes appendPair throw, after the pairs before it have already been
    // put back.
    for (int32_t i = 0; i < pairs->length(); ++i) appendPair(text, pairs->get(i).as<LabelValuePair>(), precision);
    return finish(std::move(text));
}

std::string OrbStringUtil::formatTicks(int32_t fromMs, int32_t toMs) {
    // Wrapping subtraction keeps the distance right when the tick counter overflows between the
    // two readings. The result is widened to double before std::abs, since the smallest int32 has
    // no positive counterpart. Ticks 1000 and 2500 give "1.5s" in either order.
    const int32_t diff = rt::wrapSub(toMs, fromMs);
    return numberText(std::abs(static_cast<double>(diff)) / 1000) + "s";
}

// Minutes are not carried into hours: 3725 seconds read "62:05". With hundredths, 75.5 reads
// "1:15.50".
std::string OrbStringUtil::formatTime(double time, bool withHundredths) {
    std::string text = std::to_string(rt::toInt32(time / 60)) + ":";
    const int32_t seconds = rt::intMod(rt::toInt32(time), 60);
    if (seconds < 10) text += "0";
    text += std::to_string(seconds);
    if (withHundredths) {
        text += ".";
        // Only the fraction is scaled, and it is cut rather than rounded, so the field cannot
        // reach 100.
        const int32_t hundredths = rt::toInt32((time - rt::toInt32(time)) * 100);
        if (hundredths < 10) text += "0";
        text += std::to_string(hundredths);
    }
    return text;
}

std::string OrbStringUtil::formatArray(rt::Array* values) {
    // A null list and an empty one both give an empty text.
    if (!values || values->length() == 0) return "";
    std::string text = values->get(0).toString();
    const int32_t n = values->length();
    for (int32_t i = 1; i < n; ++i) text += ", " + values->get(i).toString();
    return text;
}

std::string OrbStringUtil::formatStringMap(rt::StringMap* map) {
    if (!map) rt::throwNullReference();
    std::string text;
    // Only the keys are listed, in the order in which the map hands out its entries. Each adds ",
    // ", and the last one is cut off below; the size test there covers an empty map.
    for (const auto& [key, value] : map->entries()) text += key + ", ";
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    return text;
}

std::string OrbStringUtil::formatMoney(double money, bool withCents, bool commaThousands) {
    // An infinite amount has no digit groups (and would never run out of them); it reads as itself.
    if (!std::isfinite(money)) return numberText(money);
    // The sign is set aside so that the floor calls below cut towards zero. It returns at the end,
    // making -0.5 read "-0.50".
    const bool negative = money < 0;
    const double amount = std::abs(money);
    double whole = std::floor(amount);
    std::string text, separator;
    // Takes three digits at a time from the low end. 1234567 yields 567, then 234, then 1, each
    // put in front of the text so far. `separator` is still empty for the first group, so nothing
    // trails the number, and it is set from the second group on.
    while (whole > 0) {
        if (!text.empty() && separator.empty()) separator = commaThousands ? "," : ".";
        const double rest = std::floor(whole / 1000);
        const double group = whole - 1000 * rest;
        std::string padding;
        // Only a group with more digits to its left is padded: 1005 becomes "1,005", while a
        // leading 5 stays "5".
        if (rest > 0) {
            if (group < 100) padding += "0";
            if (group < 10) padding += "0";
        }
        text = padding + numberText(group) + separator + text;
        whole = rest;
    }
    // Amounts below 1 never enter the loop.
    if (text.empty()) text = "0";
    if (withCents) {
        // Cents are cut, not rounded: 2.999 gives 299 - 200 = 99. The decimal sign is the opposite
        // of the thousands sign, so 1234.5 reads "1,234.50" or "1.234,50".
        const double cents = std::floor(amount * 100) - 100 * std::floor(amount);
        text += commaThousands ? "." : ",";
        if (cents < 10) text += "0";
        text += numberText(cents);
    }
    return negative ? "-" + text : text;
}

std::string OrbStringUtil::formatBytes(double size, int32_t decimals) {
    static const char* const units[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    size_t unit = 0;
    // Each step divides by 1024, so 1536 bytes read "1.5kB". The limit keeps the index inside the
    // table, and anything larger stays in PB with a number of 1024 or more.
    while (size >= 1024 && unit < std::size(units) - 1) {
        size *= 1.0 / 1024;
        ++unit;
    }
    return numberText(OrbMath::roundDecimal(size, decimals)) + units[unit];
}

// Signs and decimal points go too: "-1.5" becomes "15".
std::string OrbStringUtil::filterDigits(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string OrbStringUtil::htmlFormat(const std::string& text, int32_t fontSize, const std::string& hexColor,
                                      bool isBold, bool isItalic, bool isUnderlined) {
    std::string open = "<font size='" + std::to_string(fontSize) + "' color='#" + hexColor + "'>";
    std::string close = "</font>";
    // Each style wraps what is already there, opening in front and closing behind, so the tags
    // nest properly with underline outermost and the font innermost.
    if (isBold) open = "<b>" + open, close += "</b>";
    if (isItalic) open = "<i>" + open, close += "</i>";
    if (isUnderlined) open = "<u>" + open, close += "</u>";
    return open + text + close;
}

rt::Value OrbStringUtil::getClassName(const rt::Value& subject, bool nameOnly) {
    // A subject without a class leads to a null name, which formatPackage passes through as null.
    const rt::ClassInfo* c = classOfSubject(subject);
    return formatPackage(c ? rt::Value(c->name()) : rt::Value(), nameOnly);
}

rt::Value OrbStringUtil::getEnumName(const rt::Value& subject, bool nameOnly) {
    // Accepts the enum itself or one of its values, which leads to its enum through `enumInfo`.
    const rt::EnumInfo* e = subject.asEnum();
    if (!e)
        if (const rt::EnumValue* v = subject.asEnumValue()) e = v->enumInfo;
    return formatPackage(e ? rt::Value(e->name()) : rt::Value(), nameOnly);
}

rt::Value OrbStringUtil::formatPackage(const rt::Value& path, bool nameOnly) {
    if (path.isNull()) return path;
    std::string text = path.toString();
    // "orb::util::Name" becomes "orb.util.Name", and "Name" with `nameOnly`. A path without a dot
    // is already the bare name.
    for (size_t at = text.find("::"); at != std::string::npos; at = text.find("::", at + 1)) text.replace(at, 2, ".");
    if (nameOnly)
        if (size_t dot = text.rfind('.'); dot != std::string::npos) text = text.substr(dot + 1);
    return rt::Value(text);
}

// Compares names, not classes: with `nameOnly`, two classes of the same name in different packages
// count as equal.
bool OrbStringUtil::sameClassName(const rt::Value& first, const rt::Value& second, bool nameOnly) {
    return getClassName(first, nameOnly).equals(getClassName(second, nameOnly));
}

std::string OrbStringUtil::getHost(const std::string& address) {
    // Scheme, user part and port are matched around group 1 and dropped. The group takes a name of
    // at least three characters or a bracketed numeric address. Every part is optional, so a text
    // without a host still matches and leaves the group null.
    const auto host = rt::make<rt::EReg>(
        R"(^(?:[a-z][a-z0-9+\-.]*://)?(?:[a-z0-9\-._~%!$&'()*+,;=]+@)?([a-z0-9\-._~%]{3,}|\[[a-f0-9:.]+\])?(?::[0-9]+)?)",
        "i");
    if (!host->match(address)) return "";
    const rt::Value name = host->matched(1);
    // Decoding comes before lowering, so a capital letter written as an escape is lowered as well.
    return name.isNull() ? "" : lower(percentDecode(name.toString()));
}

std::string OrbStringUtil::getDomain(const std::string& address) {
    const std::string host = getHost(address);
    // Has to come before the domain pattern, which would otherwise take the last two numbers of a
    // dotted numeric address for a domain.
    if (rt::make<rt::EReg>(R"(^(localhost|[0-9.]+|\[[a-f0-9:.]+\])$)", "i")->match(host)) return "";
    // Keeps the last two labels of the host: "a.b.example" gives "b.example". A host without a dot
    // does not match and gives an empty text.
    const auto domain = rt::make<rt::EReg>(R"(^(?:[a-z0-9\-]+\.)*([a-z0-9\-]+\.[a-z0-9\-]+)$)", "i");
    return domain->match(host) ? lower(domain->matched(1).toString()) : "";
}

rt::Ref<rt::Array> OrbStringUtil::toIntArray(const rt::Value& csvText) {
    if (csvText.isNull() || csvText.toString().empty()) return nullptr;
    auto out = rt::make<rt::Array>();
    for (const std::string& piece : split(csvText.toString(), ',')) {
        rt::Value v = parseInt(piece);
        // A piece without a number becomes 0, so the later ones keep their index: "4,x,7" gives 4,
        // 0, 7.
        out->push(v.isNull() ? rt::Value(0) : v);
    }
    return out;
}

rt::Ref<rt::Array> OrbStringUtil::toFloatArray(const rt::Value& csvText) {
    if (csvText.isNull() || csvText.toString().empty()) return nullptr;
    auto out = rt::make<rt::Array>();
    // Unlike toIntArray, each piece is stored just as parseFloat returns it, with no replacement
    // by 0.
    for (const std::string& piece : split(csvText.toString(), ',')) out->push(rt::Value(parseFloat(piece)));
    return out;
}

std::string OrbStringUtil::arrayToCSV(rt::Array* cells, int32_t rowLength, bool swapZeroOne) {
    if (!cells) rt::throwNullReference();
    if (rowLength <= 0) return "";
    // Cells that do not fill a last row are dropped: 7 cells at a row length of 3 give 2 rows. The
    // check above rules out a division by zero.
    const int32_t rows = rt::toInt32(static_cast<double>(cells->length()) / rowLength);
    std::string out;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < rowLength; ++c) {
            int32_t v = cells->get(r * rowLength + c).toInt();
            // Swaps 0 and 1 and leaves other values alone, so the row 0, 1, 2 is written as 1, 0,
            // 2.
            if (swapZeroOne && (v == 0 || v == 1)) v = 1 - v;
            appendCell(out, v, c == 0, r == 0 && c == 0);
        }
    }
    return out;
}

std::string OrbStringUtil::bitmapToCSV(platform::BitmapData* source, bool invertSolid, int32_t scaleFactor,
                                       rt::Array* palette) {
    if (!source) rt::throwNullReference();
    rt::Ref<platform::BitmapData> bitmap(source);
    if (scaleFactor >= 2) {
        // Enlarges into a new bitmap and leaves the source untouched: each source pixel fills a
        // square of `scaleFactor` by `scaleFactor`, so 2 by 2 pixels at factor 2 give 4 rows of 4
        // cells.
        bitmap = rt::make<platform::BitmapData>(source->width() * scaleFactor, source->height() * scaleFactor);
        for (int y = 0; y < source->height(); ++y)
            for (int x = 0; x < source->width(); ++x) {
                const uint32_t rgb = source->getPixel32(x, y) & 0xFFFFFF;
                for (int dy = 0; dy < scaleFactor; ++dy)
                    for (int dx = 0; dx < scaleFactor; ++dx) {
                        const int tx = x * scaleFactor + dx, ty = y * scaleFactor + dy;
                        bitmap->setPixel32(tx, ty, (bitmap->getPixel32(tx, ty) & 0xFF000000u) | rgb);
                    }
            }
    }
    // Drops the alpha bits so that the entries can equal the 24-bit colours compared below:
    // 0xFFFF0000 becomes 0xFF0000. This rewrites the caller's own array.
    if (palette)
        for (rt::Value& entry : palette->items) entry = rt::Value(static_cast<int32_t>(entry.toInt() & 0xFFFFFF));
    std::string out;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            const int32_t rgb = static_cast<int32_t>(bitmap->getPixel32(x, y) & 0xFFFFFF);
            int32_t v;
            if (palette) {
                // The cell is the index of the first palette entry with the pixel's colour; the
                // loop stops as soon as `v` is set. A colour not in the palette stays -1.
                v = -1;
                for (int32_t i = 0; i < palette->length() && v < 0; ++i)
                    if (palette->get(i).toInt() == rgb) v = i;
            } else {
                // Without a palette, black is 1 and any other colour 0, and `invertSolid` swaps
                // the two. Alpha plays no part, so a transparent black pixel counts as black.
                v = (rgb == 0) != invertSolid ? 1 : 0;
            }
            appendCell(out, v, x == 0, x == 0 && y == 0);
        }
    return out;
}

// An empty `part` is found in any text, so the answer is then true.
bool OrbStringUtil::contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string OrbStringUtil::remove(const std::string& text, const std::string& part) {
    // An empty part would be found at the same place again and again, and the loop would never
    // end.
    if (part.empty()) return text;
    std::string out;
    size_t start = 0;
    // A single pass over the original text: what joins up after a removal is not searched again,
    // so removing "ab" from "aabb" leaves "ab".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, start)) {
        out.append(text, start, at - start);
        start = at + part.size();
    }
    return out.append(text, start);
}

std::string OrbStringUtil::insert(const std::string& text, int32_t position, const std::string& addition) {
    // Positions count in rt::String's units, not in bytes of the UTF-8 text. One past the end
    // appends: position 10 in "abc" is taken as 3.
    auto s = rt::String::make(text);
    const int32_t length = s->length();
    const int32_t head = std::clamp(position, 0, length);
    const int32_t restFrom = position < 0 ? std::max(0, length + position) : std::min(position, length);
    return s->substr(0, head)->utf8() + addition + s->substr(restFrom)->utf8();
}

rt::Ref<rt::Array> OrbStringUtil::sortAlphabetically(rt::Array* texts) {
    if (!texts) rt::throwNullReference();
    // The reference is to the caller's own array, so the sort happens in place and the returned
    // array is the same object. Letter case is ignored for the comparison only; the entries keep
    // theirs.
    rt::Ref<rt::Array> sorted(texts);
    rt::boundedSort(sorted->items, [](const rt::Value& a, const rt::Value& b) { return lower(a.toString()) < lower(b.toString()); });
    return sorted;
}

bool OrbStringUtil::isNullOrEmpty(const rt::Value& text) { return text.isNull() || text.toString().empty(); }

// A run of other characters gives one underscore, so "Hello, World 2" becomes "hello_world_2".
// Capitals are lowered first and do not start a new word: "HelloWorld" becomes "helloworld".
std::string OrbStringUtil::toUnderscoreCase(const std::string& text) {
    std::string out;
    bool inRun = false;
    for (char c : lower(text)) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
            inRun = false;
        } else if (!inRun) {
            out += '_';
            inRun = true;
        }
    }
    return out;
}

std::string OrbStringUtil::toTitleCase(const std::string& text) {
    // The lookahead demands at least one numeral letter; without it the empty word would match,
    // since each later part may be empty.
    const auto roman = rt::make<rt::EReg>("^(?=[MDCLXVI])M*(C[MD]|D?C*)(X[CL]|L?X*)(I[XV]|V?I*)$", "i");
    static const char* const exempt[] = {"a", "an", "the", "at", "by", "for", "in", "of",
                                         "on", "to", "up", "and", "as", "but", "or", "nor"};
    // Lowering everything first lets "HELLO" end as "Hello". "the war of henry iv" becomes "The
    // War of Henry IV".
    std::vector<std::string> words = split(lower(text), ' ');
    for (size_t i = 0; i < words.size(); ++i) {
        std::string& w = words[i];
        // The numeral test comes first and raises the whole word, including an ordinary word that
        // is also a valid numeral, such as "mix".
        if (roman->match(w)) w = upper(w);
        else if (i > 0 && std::find(std::begin(exempt), std::end(exempt), w) != std::end(exempt)) continue;
        else if (!w.empty()) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) out += (i ? " " : "") + words[i];
    return out;
}

std::string OrbStringUtil::imageToCSV(const rt::Value& image, bool invertSolid, int32_t scaleFactor,
                                      rt::Array* palette) {
    // Stays null for an id that is not found, which is also logged, and for a value that is
    // neither text nor a class. bitmapToCSV then throws a null reference.
    rt::Ref<platform::BitmapData> bitmap;
    if (image.isString()) {
        const std::string id = image.toString();
        if (platform::Assets::exists(id, "IMAGE"))
            bitmap = platform::Assets::getBitmapData(id);
        else
            OrbG::log->error(rt::Value("Could not find a BitmapData asset with ID '" + id + "'."));
    } else if (const rt::ClassInfo* c = image.asClass()) {
        static const rt::Name kBitmapData("bitmapData");
        // The class is constructed without arguments, and only the bitmap in its `bitmapData`
        // field is kept.
        bitmap = rt::Ref<platform::BitmapData>(rt::getField(c->construct({}), kBitmapData).as<platform::BitmapData>());
    }
    return bitmapToCSV(bitmap.get(), invertSolid, scaleFactor, palette);
}

RT_REFLECT(OrbStringUtil, "orb.util.OrbStringUtil", rt::Object) {
    // getDebugString is overloaded, so a lambda picks the version that takes an array.
    r.staticMethod("getDebugString", [](rt::Array* pairs) { return OrbStringUtil::getDebugString(pairs); });
    r.staticMethod("formatTicks", &OrbStringUtil::formatTicks);
    // The values in braces stand in for trailing arguments that a call by name leaves out, because
    // a function pointer does not carry C++ default arguments. They have to keep the order of the
    // last parameters.
    r.staticMethod("formatTime", &OrbStringUtil::formatTime, {false});
    r.staticMethod("formatArray", &OrbStringUtil::formatArray);
    r.staticMethod("formatStringMap", &OrbStringUtil::formatStringMap);
    r.staticMethod("formatMoney", &OrbStringUtil::formatMoney, {true, true});
    r.staticMethod("formatBytes", &OrbStringUtil::formatBytes, {2});
    r.staticMethod("filterDigits", &OrbStringUtil::filterDigits);
    r.staticMethod("htmlFormat", &OrbStringUtil::htmlFormat, {12, "FFFFFF", false, false, false});
    r.staticMethod("getClassName", &OrbStringUtil::getClassName, {false});
    r.staticMethod("getEnumName", &OrbStringUtil::getEnumName, {false});
    r.staticMethod("formatPackage", &OrbStringUtil::formatPackage, {false});
    r.staticMethod("getHost", &OrbStringUtil::getHost);
    r.staticMethod("getDomain", &OrbStringUtil::getDomain);
    r.staticMethod("sameClassName", &OrbStringUtil::sameClassName, {true});
    r.staticMethod("toIntArray", &OrbStringUtil::toIntArray);
    r.staticMethod("toFloatArray", &OrbStringUtil::toFloatArray);
    r.staticMethod("arrayToCSV", &OrbStringUtil::arrayToCSV, {false});
    r.staticMethod("bitmapToCSV", &OrbStringUtil::bitmapToCSV, {false, 1, rt::Value()});
    r.staticMethod("imageToCSV", &OrbStringUtil::imageToCSV, {false, 1, rt::Value()});
    r.staticMethod("contains", &OrbStringUtil::contains);
    r.staticMethod("remove", &OrbStringUtil::remove);
    r.staticMethod("insert", &OrbStringUtil::insert);
    r.staticMethod("sortAlphabetically", &OrbStringUtil::sortAlphabetically);
    r.staticMethod("isNullOrEmpty", &OrbStringUtil::isNullOrEmpty);
    r.staticMethod("toUnderscoreCase", &OrbStringUtil::toUnderscoreCase);
    r.staticMethod("toTitleCase", &OrbStringUtil::toTitleCase);
}
