/*
 * Registers a three-case enum with the runtime and wraps a font source in the matching case. The
 * factories go through info(), so the registration is in place before a value is created.
 */
#include "orb/graphics/frames/bmfont/BMFontFileType.h"

const rt::EnumInfo* BMFontFileType::info() {
    static const rt::EnumInfo* registered = [] {
        // The order of this list must match Index, since create() is given those numbers.
        auto e = rt::make<rt::EnumInfo>("orb.graphics.frames.bmfont.BMFontFileType",
                                        std::vector<rt::EnumInfo::Constructor>{{"TEXT", 1}, {"XML", 1}, {"BINARY", 1}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return registered;
}

rt::Value BMFontFileType::TEXT(const std::string& text) { return rt::Value(info()->create(TEXT_INDEX, {rt::Value(text)})); }

rt::Value BMFontFileType::XML(const rt::Ref<rt::Xml>& element) {
    return rt::Value(info()->create(XML_INDEX, {rt::Value(element)}));
}

rt::Value BMFontFileType::BINARY(const rt::Ref<rt::Bytes>& bytes) {
    return rt::Value(info()->create(BINARY_INDEX, {rt::Value(bytes)}));
}

// Forces registration during static initialization, even if no value is ever created.
[[maybe_unused]] static const rt::EnumInfo* const registeredAtStart = BMFontFileType::info();
