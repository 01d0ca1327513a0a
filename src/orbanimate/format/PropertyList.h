#pragma once

#include <string>

#include "runtime/Value.h"

namespace pugi {
class xml_node;
}

// Reads an XML property list (the format of Cocos2D sheet descriptions) into plain values:
// dictionaries become records, arrays lists, and brace tuples such as {{2,4},{64,32}} lists of
// the numbers' texts.
class PropertyList {
public:
    // The root dictionary of the text, or an empty record when the root holds none.
    static rt::Value parse(const std::string& text);
    static rt::Value parseDict(const pugi::xml_node& node);
    static rt::Value parseValue(const pugi::xml_node& node);
    // "yyyy-mm-dd" or "yyyy-mm-ddThh:mm:ssZ" anywhere in the text, read as local time.
    static rt::Value parseDate(const std::string& text);
};
