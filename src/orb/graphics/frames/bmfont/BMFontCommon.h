#pragma once

#include <cstdint>
#include <string>

#include "runtime/BytesInput.h"
#include "runtime/Xml.h"

// The common block of an AngelCode font: what every glyph shares. Keys missing from a text line
// keep the starting values (lineHeight -1, base -1, scaleW 1, scaleH 1, the rest 0 or false).
class BMFontCommon : public rt::Object {
    RT_CLASS(BMFontCommon);

public:
    BMFontCommon(int32_t lineHeight, int32_t base, int32_t scaleW, int32_t scaleH, int32_t pages, bool packed,
                 int32_t alphaChnl, int32_t redChnl, int32_t greenChnl, int32_t blueChnl)
        : lineHeight(lineHeight), base(base), scaleW(scaleW), scaleH(scaleH), pages(pages), packed(packed),
          alphaChnl(alphaChnl), redChnl(redChnl), greenChnl(greenChnl), blueChnl(blueChnl) {}

    int32_t lineHeight;
    int32_t base;
    int32_t scaleW;
    int32_t scaleH;
    int32_t pages;
    bool packed;
    int32_t alphaChnl;
    int32_t redChnl;
    int32_t greenChnl;
    int32_t blueChnl;

    // The attribute text of a `common` line; never fails.
    static rt::Ref<BMFontCommon> fromText(const std::string& attributes);
    // The `common` element; fails without `lineHeight`, warns without `base`, `scaleW`, `scaleH`.
    static rt::Ref<BMFontCommon> fromXml(const rt::Xml& element);
    // The input on the block's size word, which must be 15.
    static rt::Ref<BMFontCommon> fromBytes(rt::BytesInput& input);
};
