#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/BytesInput.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"

// What the readers of the three description forms share: the attribute walk of the text form,
// the value conversions of the text and XML forms, and the checked block size of the binary form.
class BMFontUtil : public rt::Object {
    RT_CLASS(BMFontUtil);

public:
    using AttributeCallback = std::function<void(const std::string& key, const std::string& value)>;

    // Calls back once per key=value pair of a line's attribute text, left to right. A key is a
    // run of letters, digits and underscores; a value is quoted (quotes removed, spaces kept) or
    // runs to the next white space; text that is no pair is skipped.
    static void forEachAttribute(const std::string& text, const AttributeCallback& callback);

    // A whole number as the runtime parses it; 0 when the text holds none.
    static int32_t wholeNumber(const std::optional<std::string>& text);
    // False only for the exact text "0".
    static bool flag(const std::string& text) { return text != "0"; }
    // The first `count` comma-separated whole numbers of the text; missing ones are 0.
    static std::vector<int32_t> wholeNumbers(const std::optional<std::string>& text, size_t count);

    // The warning of a page or glyph line for a key it does not know.
    static void warnUnexpected(const std::string& key, const std::string& value);

    // T::fromXml of every child element with the name, in document order.
    template <class T>
    static std::vector<rt::Ref<T>> listFromXml(const rt::Xml& container, const std::string& name) {
        std::vector<rt::Ref<T>> list;
        for (const rt::Ref<rt::Xml>& element : container.elementsNamed(name)) list.push_back(T::fromXml(*element));
        return list;
    }

    // Reads a block's size word and refuses a size beyond the data left, before anything is read
    // or made for the block.
    static int32_t readBlockSize(rt::BytesInput& input, const char* block);
};
