#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/graphics/frames/bmfont/BMFontPadding.h"
#include "orb/graphics/frames/bmfont/BMFontSpacing.h"
#include "runtime/BytesInput.h"
#include "runtime/Xml.h"

// The info block of an AngelCode font: how the font was rendered. Keys missing from a text line
// keep the starting values (size -1, stretchH 100, aa 1, the rest 0, false or null).
class BMFontInfo : public rt::Object {
    RT_CLASS(BMFontInfo);

public:
    // A padding or spacing not given is a fresh one of zeros.
    BMFontInfo(std::optional<std::string> face, int32_t size, bool bold, bool italic, std::optional<std::string> charset,
               bool unicode, int32_t stretchH, bool smooth, int32_t aa, rt::Ref<BMFontPadding> padding = nullptr,
               rt::Ref<BMFontSpacing> spacing = nullptr, int32_t outline = 0, bool fixedHeight = false);

    std::optional<std::string> face;
    int32_t size;
    bool bold;
    bool italic;
    std::optional<std::string> charset;
    bool unicode;
    int32_t stretchH;
    bool smooth;
    int32_t aa;
    rt::Ref<BMFontPadding> padding;
    rt::Ref<BMFontSpacing> spacing;
    int32_t outline;
    bool fixedHeight;

    // The attribute text of an `info` line; never fails.
    static rt::Ref<BMFontInfo> fromText(const std::string& attributes);
    // The `info` element; fails without `face` or `size`, warns where other attributes lack.
    static rt::Ref<BMFontInfo> fromXml(const rt::Xml& element);
    // The input on the block's size word; the size must cover the fixed part (15 bytes).
    static rt::Ref<BMFontInfo> fromBytes(rt::BytesInput& input);
};
