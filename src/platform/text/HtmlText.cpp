/*
 * Converts between simple HTML markup and UTF-16 text with styled runs. parse() walks the markup
 * once, gathers characters and decoded entities as UTF-8, and hands them to a Builder before each
 * tag, so that text gets the style in force where it stood. Open styling tags form a stack whose
 * entries each hold a complete style, so closing one simply brings back the style beneath it.
 * write() goes the other way, giving each line of the text its own paragraph and each run within
 * it a font tag.
 */
#include "platform/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "runtime/FloatText.h"
#include "runtime/Numbers.h"
#include "runtime/String.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters where char is signed: bytes of multi-byte characters would be negative,
    // which tolower does not accept.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case

    // When an attribute is repeated the first one counts. The pointer leads into this tag and is
    // valid only as long as it; null means the attribute is absent, while one written without a
    // value gives an empty string.
    const std::string* attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return &v;
        return nullptr;
    }
};

// Reads the tag whose "<" is at `at`; returns the position after its ">" (the end of the input
// when it is never closed).
size_t readTag(std::string_view html, size_t at, Tag& tag) {
    const size_t close = html.find('>', at);
    // The text between the angle brackets. A tag that is never closed takes the whole rest of the
    // input.
    const std::string_view body = html.substr(at + 1, (close == std::string_view::npos ? html.size() : close) - at - 1);
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    };
    // Stops at a space, "=" or "/", so "br/" gives the name "br". It may return an empty word,
    // which the callers must handle by moving on themselves.
    auto word = [&] {
        const size_t start = i;
        while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '=' &&
               body[i] != '/')
            ++i;
        return lower(body.substr(start, i - start));
    };
    skipSpace();
    if (i < body.size() && body[i] == '/') tag.closing = true, ++i;
    tag.name = word();
    while (i < body.size()) {
        skipSpace();
        if (i < body.size() && body[i] == '/') {
            ++i;
            continue;
        }
        std::string key = word();
        if (key.empty()) {
            // No name could be read here, as with a stray "=". Stepping over one character keeps
            // the loop moving; without it the loop would never end.
            ++i;
            continue;
        }
        std::string value;
        skipSpace();
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char quote = body[i++];
                // A missing closing quote makes find return npos, which min turns into the end of
                // the tag. The position then becomes one past that end, which the loop's condition
                // and the checks on i allow for.
                const size_t end = std::min(body.find(quote, i), body.size());
                value = body.substr(i, end - i);
                i = end + 1;
            } else {
                // An unquoted value runs to the next space, so "/" and "=" belong to it: face=a/b
                // gives "a/b".
                const size_t start = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = body.substr(start, i - start);
            }
        }
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return close == std::string_view::npos ? html.size() : close + 1;
}

// The character of the entity whose "&" is at `at`, appended to `out`; returns the position after
// it, or `at` when there is no known entity there.
size_t readEntity(std::string_view html, size_t at, std::string& out) {
    const size_t semi = html.find(';', at);
    // A semicolon more than ten characters away is taken as unrelated to this "&", which leaves
    // names of at most nine characters.
    if (semi == std::string_view::npos || semi - at > 10) return at;
    const std::string_view name = html.substr(at + 1, semi - at - 1);
    uint32_t code = 0;
    if (name == "lt") code = '<';
    else if (name == "gt") code = '>';
    else if (name == "amp") code = '&';
    else if (name == "quot") code = '"';
    else if (name == "apos") code = '\'';
    else if (name == "nbsp") code = 0xA0;
    else if (name.size() > 1 && name[0] == '#') {
        // "&#65;" and "&#x41;" both give 65, "A". The length limit leaves at most eight decimal or
        // seven hexadecimal digits, so a number of plain digits fits 32 bits before its range is
        // checked.
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        char* end = nullptr;
        code = uint32_t(std::strtoul(digits.c_str(), &end, hex ? 16 : 10));
        // The whole text must be a number from 1 to 0x10FFFF. Otherwise the unchanged position
        // tells the caller to keep the "&" as an ordinary character.
        if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF) return at;
    } else {
        return at;
    }
    rt::appendUtf8(out, code);
    return semi + 1;
}

// Writes text and runs together so that they always match: each run begins where the text ended
// before it, leaving no gaps or overlaps. Both outputs belong to the caller and are cleared at the
// start.
class Builder {
public:
    Builder(std::u16string& text, std::vector<TextRun>& runs) : text_(text), runs_(runs) {
        text_.clear();
        runs_.clear();
    }

    void append(const std::string& utf8, const TextStyle& style) {
        // Must come before the pending break is looked at: parse() flushes at every tag, often
        // with nothing gathered, and such a call must not write the break.
        if (utf8.empty()) return;
        if (pendingBreak_) {
            // Cleared before the nested call, which would otherwise see the break still pending
            // and call itself without end. The break takes the style of the text after it.
            pendingBreak_ = false;
            append("\n", style);
        }
        // Positions count UTF-16 units, not bytes or characters: a character outside the basic
        // plane takes two.
        const int32_t begin = int32_t(text_.size());
        text_ += rt::String::make(utf8)->toUtf16();
        const int32_t end = int32_t(text_.size());
        // Neighbouring pieces of equal style grow one run, so a tag that changes nothing does not
        // split the text.
        if (!runs_.empty() && runs_.back().end == begin && runs_.back().style == style) runs_.back().end = end;
        else runs_.push_back({begin, end, style});
    }
    // The paragraph's line break is written only once more text follows; an empty paragraph
    // after another still counts.
    void endParagraph(const TextStyle& style) {
        // With "<p>a</p><p></p><p>b</p>" the second closing tag writes the first one's break and
        // leaves its own pending, which "b" then writes: "a", two breaks, "b". A break still
        // pending at the end is never written.
        if (pendingBreak_) {
            pendingBreak_ = false;
            append("\n", style);
        }
        pendingBreak_ = true;
    }

private:
    std::u16string& text_;
    std::vector<TextRun>& runs_;
    bool pendingBreak_ = false;
};

// Takes "#336699", "0x336699" or "336699". Only the low 24 bits are kept, so "#FF336699" gives
// 0x336699 too; an empty value or one with other characters after the digits gives nothing.
std::optional<uint32_t> parseColor(std::string_view value) {
    if (value.starts_with('#')) value.remove_prefix(1);
    else if (value.starts_with("0x") || value.starts_with("0X")) value.remove_prefix(2);
    const std::string digits(value);
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(digits.c_str(), &end, 16);
    if (digits.empty() || *end != '\0') return std::nullopt;
    return uint32_t(rgb & 0xFFFFFF);
}

// Working byte by byte is right for UTF-8, as the bytes of multi-byte characters never equal these
// four. The quote is included because the result also goes into quoted attributes.
std::string escape(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

// `base` is read throughout the walk, so it must not refer to a style inside `runs`, which is
// cleared first. Tags left open at the end need no closing.
void HtmlText::parse(const std::string& html, const TextStyle& base, std::u16string& text,
                     std::vector<TextRun>& runs) {
    Builder out(text, runs);
    std::vector<std::pair<std::string, TextStyle>> open;  // tags that change the style
    auto current = [&]() -> const TextStyle& { return open.empty() ? base : open.back().second; };
    std::string pending;
    auto flush = [&] {
        out.append(pending, current());
        pending.clear();
    };

    for (size_t i = 0; i < html.size();) {
        if (html[i] == '&') {
            const size_t next = readEntity(html, i, pending);
            // Not an entity: the "&" stays as text and the walk goes on with the next character.
            if (next == i) pending += html[i++];
            else i = next;
            continue;
        }
        if (html[i] != '<') {
            pending += html[i++];
            continue;
        }
        // The text gathered so far must be written before the stack changes, or it would take the
        // new tag's style.
        flush();
        Tag tag;
        i = readTag(html, i, tag);
        if (tag.name == "br") {
            out.append("\n", current());
            continue;
        }
        const bool styling = tag.name == "font" || tag.name == "b" || tag.name == "i" || tag.name == "u" ||
                             tag.name == "p";
        // Other tags are dropped, but the text between them is kept.
        if (!styling) continue;
        if (tag.closing) {
            // Searches from the innermost tag outwards; a closing tag with no open partner is
            // ignored.
            const auto match = std::find_if(open.rbegin(), open.rend(), [&](const auto& o) { return o.first == tag.name; });
            if (match == open.rend()) continue;
            // A copy, because the erase below destroys the entry and endParagraph still needs its
            // style.
            const TextStyle closed = match->second;
            // A reverse iterator's base lies one past its element, hence the prev. Tags opened
            // inside the closed one go with it: in "<b><i>x</b>y" the "y" is neither bold nor
            // italic.
            open.erase(std::prev(match.base()), open.end());
            if (tag.name == "p") out.endParagraph(closed);
            continue;
        }
        // Starts from the style in force, so a tag changes only what it names and inherits the
        // rest. An unreadable colour or alignment leaves the inherited one.
        TextStyle style = current();
        if (tag.name == "b") style.bold = true;
        else if (tag.name == "i") style.italic = true;
        else if (tag.name == "u") style.underline = true;
        else if (tag.name == "p") {
            if (const std::string* a = tag.attribute("align"))
                if (auto align = textFormatAlignFromName(lower(*a))) style.align = *align;
        } else {
            if (const std::string* a = tag.attribute("color"))
                if (auto rgb = parseColor(*a)) style.color = *rgb;
            if (const std::string* a = tag.attribute("size"))
                if (const double size = rt::parseFloatPrefix(*a); size == size) style.size = size;
            if (const std::string* a = tag.attribute("face")) style.font = *a;
        }
        open.emplace_back(tag.name, style);
    }
    flush();
}

// Expects the runs in order of position. The loop's body runs at least once, so empty text still
// gives one empty paragraph, and text ending in a line break gives an empty last one.
std::string HtmlText::write(const std::u16string& text, const std::vector<TextRun>& runs) {
    std::string out;
    const size_t n = text.size();
    size_t begin = 0;
    for (;;) {
        size_t end = begin;
        while (end < n && text[end] != u'\n' && text[end] != u'\r') ++end;
        // The paragraph's alignment is its first character's.
        const TextRun* first = runs.empty() ? nullptr : &runs.back();
        // The first run ending after `begin` holds the paragraph's first character. When none
        // does, as for an empty last paragraph, the last run stands in.
        for (const TextRun& r : runs)
            if (size_t(r.end) > begin) {
                first = &r;
                break;
            }
        out += "<p align=\"";
        out += textFormatAlignName(first ? first->style.align : TextFormatAlign::LEFT);
        out += "\">";
        for (const TextRun& r : runs) {
            // Cuts the run to this paragraph. For "ab", a line break and "cd" in one run from 0 to
            // 5, the first paragraph takes 0 to 2 and the second 3 to 5, so the break itself is
            // never written.
            const size_t b = std::max(begin, size_t(r.begin)), e = std::min(end, size_t(r.end));
            if (b >= e) continue;
            const TextStyle& s = r.style;
            // Room for "#", six digits and the terminator; the mask below keeps the number to six
            // digits.
            char color[8];
            std::snprintf(color, sizeof color, "#%06X", unsigned(s.color & 0xFFFFFF));
            out += "<font";
            if (!s.font.empty()) out += " face=\"" + escape(s.font) + "\"";
            out += " size=\"" + rt::formatFloat(s.size) + "\" color=\"" + color + "\">";
            if (s.bold) out += "<b>";
            if (s.italic) out += "<i>";
            if (s.underline) out += "<u>";
            out += escape(rt::String::fromUtf16(std::u16string_view(text).substr(b, e - b))->utf8());
            // Closed in the reverse of the order in which they were opened, so that the tags nest.
            if (s.underline) out += "</u>";
            if (s.italic) out += "</i>";
            if (s.bold) out += "</b>";
            out += "</font>";
        }
        out += "</p>";
        if (end >= n) break;
        // A carriage return followed by a line feed counts as one break: in "a\r\nb" the first
        // paragraph ends at 1 and the next begins at 3.
        begin = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    }
    return out;
}

}  // namespace platform
