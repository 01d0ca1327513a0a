/*
 * Copies its input and works byte by byte on fixed ASCII ranges, so the result never depends on
 * the locale.
 */
#include "backend/TextUtil.h"

namespace {
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// Narrows a window from both ends before copying. Text of whitespace alone ends with start equal
// to end and gives ""; " a b " gives "a b".
std::string TextUtil::trim(std::string_view text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && isSpace(text[start])) ++start;
    while (end > start && isSpace(text[end - 1])) --end;
    return std::string(text.substr(start, end - start));
}

std::string TextUtil::toLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string TextUtil::toUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
