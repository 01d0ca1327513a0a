/*
 * Holds the parsing steps shared by the font block readers. The text walk runs one compiled
 * pattern over a line again and again, starting each search where the last match ended. The number
 * helpers turn missing or unreadable text into 0 instead of failing, while the block size check
 * throws.
 */
#include "orb/graphics/frames/bmfont/BMFontUtil.h"

// Must be defined before pcre2.h is included, as it makes the generic pcre2_ names mean the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace {

// The attribute pattern, compiled once. Unicode letters, digits and white space count; bytes
// that are not valid UTF-8 simply match nothing.
class AttributePattern {
public:
    AttributePattern() {
        // Group 1 is the key, 2 the optional quote, 3 the value. The value ends at the first
        // matching quote followed by white space or the end, so `letter="""` gives a single quote
        // mark. Without an opening quote, group 2 is empty and the value stops before the next
        // white space.
        static const char pattern[] = R"((\w+?)=("?)(.*?)\2(?=\s|$))";
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                              PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
        match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~AttributePattern() {
        pcre2_match_data_free(match_);
        pcre2_code_free(code_);
    }
    // The destructor frees both raw handles, so a copy would free them twice.
    AttributePattern(const AttributePattern&) = delete;
    AttributePattern& operator=(const AttributePattern&) = delete;

    // The next match at or after `from`: the offsets of the whole match and its groups.
    const PCRE2_SIZE* find(const std::string& text, size_t from) {
        const int found = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, match_,
                                      nullptr);
        // No match and a match error are both negative and end the walk alike. The offsets belong
        // to match_ and last only until the next find.
        return found > 0 ? pcre2_get_ovector_pointer(match_) : nullptr;
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* match_ = nullptr;
};

AttributePattern& attFinder() {
    static AttributePattern pattern;
    return pattern;
}

}  // namespace

void BMFontUtil::forEachAttribute(const std::string& text, const AttributeCallback& callback) {
    size_t position = 0;
    while (const PCRE2_SIZE* at = attFinder().find(text, position)) {
        // Taken out before the callback, which may start a walk of its own.
        const std::string key = text.substr(at[2], at[3] - at[2]);
        // Group n lies at offsets 2n and 2n + 1, so 6 and 7 bound the value; 4 and 5, the quote,
        // are skipped.
        const std::string value = text.substr(at[6], at[7] - at[6]);
        // A match holds at least a key character and `=`, so the position moves forward and the
        // loop ends.
        position = at[1];
        callback(key, value);
    }
}

int32_t BMFontUtil::wholeNumber(const std::optional<std::string>& text) {
    return text ? rt::parseInt(*text).value_or(0) : 0;
}

std::vector<int32_t> BMFontUtil::wholeNumbers(const std::optional<std::string>& text, size_t count) {
    std::vector<int32_t> numbers(count, 0);
    if (!text) return numbers;
    size_t start = 0;
    // With "1,,3" and a count of 4 the starts are 0, 2 and 3, then 5 lies past the end: the result
    // is 1, 0, 3, 0. A start equal to the size is still valid for substr, a larger one would
    // throw.
    for (size_t i = 0; i < count && start <= text->size(); ++i) {
        const size_t comma = std::min(text->find(',', start), text->size());
        numbers[i] = wholeNumber(text->substr(start, comma - start));
        start = comma + 1;
    }
    return numbers;
}

void BMFontUtil::warnUnexpected(const std::string& key, const std::string& value) {
    OrbG::log->warn(rt::Value("Unexpected font char attribute: " + key + "=" + value));
}

int32_t BMFontUtil::readBlockSize(rt::BytesInput& input, const char* block) {
    const int32_t size = input.readInt32();
    // What is left is counted after the size word, so a block ending exactly with the data passes.
    if (size > input.bytesLeft())
        throw rt::Error(rt::Value("Invalid block size for " + std::string(block) + " block: " + std::to_string(size) +
                                  " bytes declared, " + std::to_string(input.bytesLeft()) + " left"));
    return size;
}

RT_REFLECT(BMFontUtil, "orb.graphics.frames.bmfont.BMFontUtil", rt::Object) {
    r.staticMethod("forEachAttribute", [](const std::string& text, const rt::Value& callback) {
        BMFontUtil::forEachAttribute(text, [&](const std::string& key, const std::string& value) {
            rt::callValue(callback, key, value);
        });
    });
}
