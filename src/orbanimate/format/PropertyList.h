#pragma once

#include <string>

#include "runtime/EReg.h"
#include "runtime/Reflect.h"

namespace pugi {
class xml_node;
}

// Reads an XML property list (the format of Cocos2D sheet descriptions) into plain values:
// dictionaries become records, arrays lists, and brace tuples such as {{2,4},{64,32}} lists of
// the numbers' texts.
class PropertyList : public rt::Object {
    RT_CLASS(PropertyList);

public:
    // A date, with the time of day as a second group; scripts may replace it.
    static rt::Ref<rt::EReg> _dateRegex;

    // The root dictionary of the text, or an empty record when the root holds none.
    static rt::Value parse(const std::string& text);
    static rt::Value parseDict(const pugi::xml_node& node);
    static rt::Value parseValue(const pugi::xml_node& node);
    // The first match of `_dateRegex` in the text, "yyyy-mm-dd" or "yyyy-mm-ddThh:mm:ssZ", read
    // as local time.
    static rt::Value parseDate(const std::string& text);
};
