#pragma once

#include <string>

#include "runtime/Bytes.h"
#include "runtime/Enum.h"
#include "runtime/Xml.h"

// The form of an AngelCode font source with what is read from it: TEXT(the description text),
// XML(the element holding the description) or BINARY(the bytes).
class BMFontFileType {
public:
    enum Index : int32_t { TEXT_INDEX = 0, XML_INDEX = 1, BINARY_INDEX = 2 };

    static const rt::EnumInfo* info();
    static rt::Value TEXT(const std::string& text);
    static rt::Value XML(const rt::Ref<rt::Xml>& element);
    static rt::Value BINARY(const rt::Ref<rt::Bytes>& bytes);
};
