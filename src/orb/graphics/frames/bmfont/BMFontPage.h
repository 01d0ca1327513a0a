#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/BytesInput.h"
#include "runtime/Xml.h"

// One texture page of an AngelCode font: the number glyphs refer to and the image file's name.
class BMFontPage : public rt::Object {
    RT_CLASS(BMFontPage);

public:
    BMFontPage(int32_t id, std::optional<std::string> file) : id(id), file(std::move(file)) {}

    int32_t id;
    std::optional<std::string> file;

    // The attribute text of a `page` line; unknown keys are logged as warnings.
    static rt::Ref<BMFontPage> fromText(const std::string& attributes);
    // A `page` element; fails without `id` or `file`.
    static rt::Ref<BMFontPage> fromXml(const rt::Xml& element);
    // Every `page` child of the `pages` element, in document order.
    static std::vector<rt::Ref<BMFontPage>> listFromXml(const rt::Xml& pages);
    // The input on the block's size word: names ending in a zero byte, numbered from 0.
    static std::vector<rt::Ref<BMFontPage>> listFromBytes(rt::BytesInput& input);
};
