#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/BytesInput.h"
#include "runtime/Xml.h"

// One glyph of an AngelCode font: its character code, its rectangle on a texture page and how it
// is placed and advanced. `letter` comes only from the text and XML forms.
class BMFontChar : public rt::Object {
    RT_CLASS(BMFontChar);

public:
    // Binary records are this many bytes.
    static constexpr int32_t RECORD_SIZE = 20;

    BMFontChar(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xoffset, int32_t yoffset,
               int32_t xadvance, int32_t page, int32_t chnl, std::optional<std::string> letter = std::nullopt)
        : id(id), x(x), y(y), width(width), height(height), xoffset(xoffset), yoffset(yoffset), xadvance(xadvance),
          page(page), chnl(chnl), letter(std::move(letter)) {}

    int32_t id;
    int32_t x, y, width, height;
    int32_t xoffset, yoffset, xadvance;
    int32_t page;
    int32_t chnl;
    std::optional<std::string> letter;

    // The attribute text of a `char` line; unknown keys are logged as warnings.
    static rt::Ref<BMFontChar> fromText(const std::string& attributes);
    // A `char` element; fails without `id`, `x`, `y`, `width` or `height`.
    static rt::Ref<BMFontChar> fromXml(const rt::Xml& element);
    static std::vector<rt::Ref<BMFontChar>> listFromXml(const rt::Xml& chars);
    // The input on the block's size word: 20-byte records while the size lasts.
    static std::vector<rt::Ref<BMFontChar>> listFromBytes(rt::BytesInput& input);
};
