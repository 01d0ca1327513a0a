/*
 * Builds terminal escape sequences and removes colour sequences when the console is judged not to
 * take them. The builders put a sequence before or after the text without looking at colour
 * support; stripColor is the place where that decision applies. It is made on the first stripColor
 * call, from environment variables, and kept in colorSupported, which later calls read. The class
 * also publishes a table that lets scripts use its text functions as extensions of strings.
 */
#include "quorvex/rune/utils/Ansi.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "quorvex/hscript/proxy/ProxyType.h"
#include "runtime/Maps.h"

namespace quorvex::rune::utils {
namespace {

constexpr const char* kEsc = "\x1b[";

std::string env(const char* name) {
    // getenv gives null for an unset variable, which must not reach the std::string constructor.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A variable that is set but empty still counts here, which env could not show.
bool isSet(const char* name) { return std::getenv(name) != nullptr; }

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The TERM values of colour terminals: "-256" or "-256color" at the end, a known terminal name at
// the start, or a colour word anywhere (case-insensitive).
bool colourTerm(std::string term) {
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
    std::transform(term.begin(), term.end(), term.begin(), [](unsigned char c) { return std::tolower(c); });
    if (endsWith(term, "-256") || endsWith(term, "-256color")) return true;
    for (const char* start : {"screen", "xterm", "vt100", "vt220", "rxvt"})
        if (term.rfind(start, 0) == 0) return true;
    for (const char* word : {"color", "ansi", "cygwin", "linux"})
        if (term.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string Ansi::reset(const std::string& text) { return text + kEsc + "0m"; }
// The attribute stays in force after the text until a reset follows, as in reset(attr("hi", 1)).
std::string Ansi::attr(const std::string& text, int32_t attribute) { return kEsc + std::to_string(attribute) + "m" + text; }
// The colour becomes the digit after 4, so 1 gives code 41, while fg passes its number to the 38;5
// palette form. The std::string is needed because two character pointers cannot be added.
std::string Ansi::bg(const std::string& text, int32_t colour) { return kEsc + std::string("4") + std::to_string(colour) + "m" + text; }
std::string Ansi::fg(const std::string& text, int32_t colour) { return kEsc + std::string("38;5;") + std::to_string(colour) + "m" + text; }
std::string Ansi::clearScreen() { return kEsc + std::string("2J"); }
std::string Ansi::clearLine() { return kEsc + std::string("K"); }

rt::Value& Ansi::colorSupported() {
    static rt::Value decided;
    return decided;
}

bool Ansi::detectColor() {
    const std::string term = env("TERM");
    // "dumb" rules colour out before any other variable is looked at.
    if (term == "dumb") return false;
    if (isSet("TERM") && colourTerm(term)) return true;
    const std::string program = env("TERM_PROGRAM");
    return program == "iTerm.app" || program == "Apple_Terminal" || isSet("COLORTERM") || isSet("ANSICON") ||
           isSet("ConEmuANSI") || isSet("WT_SESSION");
}

std::string Ansi::stripColor(const std::string& text) {
    // A value already stored in colorSupported, false included, skips the detection.
    if (colorSupported().isNull()) colorSupported() = rt::Value(detectColor());
    if (colorSupported().toBool()) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            const size_t m = text.find('m', i + 2);
            if (m != std::string::npos) {
                // The loop's own increment then steps past the 'm', so ESC "[38;5;1mhi" leaves
                // "hi". With no 'm' after it, the sequence is copied as it stands.
                i = m;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

rt::Value& Ansi::usingTable() {
    static rt::Value table = [] {
        // Strings have no registered class: the table asks for an instance of a class, as a
        // string's kind reads.
        const rt::Value string = hscript::proxy::ProxyType::typeof_(rt::Value(""));
        auto m = rt::make<rt::StringMap>();
        // clearScreen and clearLine are left out because they take no text to act as receiver.
        for (const char* f : {"reset", "attr", "bg", "fg", "stripColor"}) m->set(f, string);
        return rt::Value(m);
    }();
    return table;
}

RT_REFLECT(Ansi, "quorvex.rune.utils.Ansi", rt::Object) {
    r.staticMethod("reset", &Ansi::reset);
    r.staticMethod("attr", &Ansi::attr);
    r.staticMethod("bg", &Ansi::bg);
    r.staticMethod("fg", &Ansi::fg);
    r.staticMethod("clearScreen", &Ansi::clearScreen);
    r.staticMethod("clearLine", &Ansi::clearLine);
    r.staticMethod("stripColor", &Ansi::stripColor);
    r.staticField("colorSupported", &Ansi::colorSupported());
    // The name has to follow the class's dotted path, as RuneUsingClass describes, so the two must
    // change together.
    r.staticField("__runeUsing_quorvex_rune_utils_Ansi", &Ansi::usingTable());
}

}  // namespace quorvex::rune::utils
