/*
 * Stateless helpers that word, limit, round and store option values and step through lists of
 * choices.
 */
#include "options/OptionValues.h"

#include <cmath>

#include "orb/math/OrbMath.h"

namespace optionvalues {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string compose(const std::string& format, OptionType type, const rt::Value& value, const rt::Value& defaultValue) {
    rt::Value shown = value;
    if (type == OptionType::PERCENT)
        shown = value.isInt() ? rt::Value(value.toInt() * 100) : rt::Value(value.toFloat() * 100);
    std::string text = format;
    replaceAll(text, "%v", shown.toString());
    replaceAll(text, "%d", defaultValue.toString());
    return text;
}

double bounded(double value, const rt::Value& min, const rt::Value& max) {
    if (!min.isNull() && value < min.toFloat()) return min.toFloat();
    if (!max.isNull() && value > max.toFloat()) return max.toFloat();
    return value;
}

double rounded(double value, OptionType type, int32_t decimals) {
    // For an INT row 2.5 becomes 3 and -2.5 becomes -2.
    return type == OptionType::INT ? std::floor(value + 0.5) : OrbMath::roundDecimal(value, decimals);
}

rt::Value stored(double value, OptionType type) {
    // The cast drops the fraction, so 2.9 would be stored as 2 unless it was rounded first.
    return type == OptionType::INT ? rt::Value(static_cast<int32_t>(value)) : rt::Value(value);
}

int32_t choiceIndex(const rt::Array* choices, const rt::Value& value) {
    const std::string text = value.toString();
    for (int32_t i = 0; choices && i < choices->length(); ++i)
        if (choices->get(i).toString() == text) return i;
    return -1;
}

int32_t nextChoice(int32_t current, int32_t count, bool back) {
    // With three choices, 2 forward gives 3 and then 0, and 0 back gives -1 and then 2.
    int32_t index = back ? current - 1 : current + 1;
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    return index;
}

}  // namespace optionvalues
