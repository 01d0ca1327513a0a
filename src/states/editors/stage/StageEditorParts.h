#pragma once

// Small pieces the stage editor's files share: lists of texts for the widgets, page labels,
// button colours and the reading of numbers and lists from the stage record.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "backend/ui/VorpaUIButton.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "runtime/Record.h"

namespace stage_editor {

inline rt::Ref<rt::Array> texts(const std::vector<std::string>& items) {
    auto list = rt::make<rt::Array>();
    for (const std::string& item : items) list->push(rt::Value(item));
    return list;
}

inline rt::Ref<OrbText> label(double x, double y, double fieldWidth, const std::string& text) {
    return rt::make<OrbText>(x, y, fieldWidth, text);
}

inline void colourButton(VorpaUIButton& button, uint32_t background, uint32_t text) {
    button.normalStyle->set("bgColor", rt::Value(static_cast<int32_t>(background)));
    button.normalStyle->set("textColor", rt::Value(static_cast<int32_t>(text)));
}

inline rt::Value field(const rt::Value& record, const char* key) {
    const rt::Record* fields = record.asRecord();
    return fields ? fields->get(key) : rt::Value();
}

// A number of the record, 0 when missing or not a finite number.
inline double number(const rt::Value& value) {
    if (!value.isNumber()) return 0;
    const double read = value.toFloat();
    return std::isfinite(read) ? read : 0;
}

// Element `index` of a list, 0 when missing.
inline double element(const rt::Value& list, int32_t index) {
    const rt::Array* items = list.asArray();
    return items ? number(items->get(index)) : 0;
}

inline bool hasPair(const rt::Value& list) {
    const rt::Array* items = list.asArray();
    return items && items->length() >= 2;
}

inline rt::Ref<rt::Array> pair(double x, double y) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{x, y});
}

// Text of a value; "" for null.
inline std::string text(const rt::Value& value) { return value.isNull() ? std::string() : value.toString(); }

}  // namespace stage_editor
