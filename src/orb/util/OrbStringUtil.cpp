#include "orb/util/OrbStringUtil.h"

#include "orb/math/OrbMath.h"
#include "runtime/Numbers.h"

namespace {
int32_t defaultPrecision() { return 3; }
bool isSpace(char c) { return (c > 8 && c < 14) || c == ' '; }
}  // namespace

int32_t (*OrbStringUtil::debugPrecision)() = &defaultPrecision;

void OrbStringUtil::appendPair(std::string& text, LabelValuePair* pair, int32_t precision) {
    if (!pair) rt::throwNullReference();
    text += pair->label;
    text += ": ";
    const rt::Value& v = pair->value;
    text += v.isNumber() ? rt::formatFloat(OrbMath::roundDecimal(v.toFloat(), precision)) : v.toString();
    text += " | ";
    pair->put();
}

std::string OrbStringUtil::finish(std::string text) {
    // Drop the last separator's "| ", trim, close.
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin) + ")";
}

std::string OrbStringUtil::getDebugString(std::initializer_list<rt::Ref<LabelValuePair>> pairs) {
    const int32_t precision = debugPrecision();
    std::string text = "(";
    for (const auto& pair : pairs) appendPair(text, pair.get(), precision);
    return finish(std::move(text));
}

std::string OrbStringUtil::getDebugString(const rt::Array* pairs) {
    if (!pairs) rt::throwNullReference();
    const int32_t precision = debugPrecision();
    std::string text = "(";
    for (int32_t i = 0; i < pairs->length(); ++i) appendPair(text, pairs->get(i).as<LabelValuePair>(), precision);
    return finish(std::move(text));
}

RT_REFLECT(OrbStringUtil, "orb.util.OrbStringUtil", rt::Object) {
    r.staticMethod("getDebugString", [](rt::Array* pairs) { return OrbStringUtil::getDebugString(pairs); });
}
