#include "runtime/TextSearch.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/ScriptMemory.h"

namespace rt {

namespace {

// Needles up to this length are looked for from the end by plain comparison, at most this many
// comparisons a place; longer ones by the failure table below.
constexpr size_t kShortNeedle = 32;

// The last start of a long `needle` in `text`: Knuth-Morris-Pratt over both read backwards.
size_t findLastLong(std::string_view text, std::string_view needle, ScriptWork& work) {
    const size_t m = needle.size();
    ScriptMemory::checkRoom(m * sizeof(uint32_t));
    // back[i]: the longest proper border of the needle's last i + 1 bytes.
    std::vector<uint32_t> back(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k && needle[m - 1 - i] != needle[m - 1 - k]) k = back[k - 1];
        if (needle[m - 1 - i] == needle[m - 1 - k]) ++k;
        back[i] = static_cast<uint32_t>(k);
        work.step();
    }
    for (size_t i = text.size(), k = 0; i-- > 0;) {
        while (k && text[i] != needle[m - 1 - k]) k = back[k - 1];
        if (text[i] == needle[m - 1 - k]) ++k;
        if (k == m) return i;
        work.step();
    }
    return std::string_view::npos;
}

}  // namespace

size_t findText(std::string_view text, std::string_view needle, size_t from, ScriptWork& work) {
    if (from > text.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    // Windows of at least twice the needle, overlapping by the needle less a byte: glibc's memmem
    // is linear in its window and the needle, so the whole search is linear in the text.
    const size_t window = std::max(ScriptWork::kUnits, 2 * needle.size());
    for (size_t at = from; at + needle.size() <= text.size(); at += window - needle.size() + 1) {
        const size_t length = std::min(window, text.size() - at);
        if (const void* found = memmem(text.data() + at, length, needle.data(), needle.size()))
            return static_cast<size_t>(static_cast<const char*>(found) - text.data());
        work.step(length);
    }
    return std::string_view::npos;
}

size_t findLastText(std::string_view text, std::string_view needle, size_t from, ScriptWork& work) {
    if (needle.size() > text.size()) return std::string_view::npos;
    from = std::min(from, text.size() - needle.size());
    const std::string_view searched = text.substr(0, from + needle.size());
    if (needle.size() > kShortNeedle) return findLastLong(searched, needle, work);
    // Windows from the end, overlapping by the needle less a byte.
    const size_t window = ScriptWork::kUnits;
    for (size_t end = searched.size();; end -= window - needle.size() + 1) {
        const size_t start = end > window ? end - window : 0;
        const size_t found = searched.substr(start, end - start).rfind(needle);
        if (found != std::string_view::npos) return start + found;
        if (start == 0) return std::string_view::npos;
        work.step((end - start) * needle.size());
    }
}

}  // namespace rt
