/*
 * Reads the texture pages of a font from text, XML or binary data and exposes them to runtime
 * reflection. Text and XML state a page's id, while the binary block holds only file names, so
 * there the position in the block becomes the id.
 */
#include "orb/graphics/frames/bmfont/BMFontPage.h"

#include "orb/graphics/frames/bmfont/AttribAccess.h"
#include "orb/graphics/frames/bmfont/BMFontUtil.h"

rt::Ref<BMFontPage> BMFontPage::fromText(const std::string& attributes) {
    // A line without `id` or `file` still gives a page, with id -1 or a null file.
    auto page = rt::make<BMFontPage>(-1, std::nullopt);
    BMFontUtil::forEachAttribute(attributes, [&](const std::string& key, const std::string& value) {
        if (key == "id") page->id = BMFontUtil::wholeNumber(value);
        else if (key == "file") page->file = value;
        else BMFontUtil::warnUnexpected(key, value);
    });
    return page;
}

rt::Ref<BMFontPage> BMFontPage::fromXml(const rt::Xml& x) {
    const int32_t id = AttribAccess::int_(x, "id");
    return rt::make<BMFontPage>(id, AttribAccess::string_(x, "file"));
}

std::vector<rt::Ref<BMFontPage>> BMFontPage::listFromXml(const rt::Xml& pages) {
    return BMFontUtil::listFromXml<BMFontPage>(pages, "page");
}

std::vector<rt::Ref<BMFontPage>> BMFontPage::listFromBytes(rt::BytesInput& input) {
    std::vector<rt::Ref<BMFontPage>> list;
    for (int32_t left = BMFontUtil::readBlockSize(input, "pages"); left > 0;) {
        std::string file = input.readUntil(0);
        // The extra 1 is the zero byte that ends the name. Names "a.png" and "b.png" fill 12
        // bytes, so left goes 12, 6, 0. The length must be taken before the name is moved away
        // below.
        left -= int32_t(file.size()) + 1;
        // The list's size before the push is the new id, so the first page is 0.
        list.push_back(rt::make<BMFontPage>(int32_t(list.size()), std::move(file)));
    }
    return list;
}

RT_REFLECT(BMFontPage, "orb.graphics.frames.bmfont.BMFontPage", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<BMFontPage>(a.integer(0), a.has(1) ? std::optional<std::string>(a.str(1)) : std::nullopt);
    });
    r.field("id", &BMFontPage::id);
    r.field("file", &BMFontPage::file);
    r.staticMethod("fromText", &BMFontPage::fromText);
    r.staticMethod("fromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontPage::fromXml(rt::deref(x)); });
    r.staticMethod("listFromXml", [](const rt::Ref<rt::Xml>& x) { return BMFontPage::listFromXml(rt::deref(x)); });
    r.staticMethod("listFromBytes", [](rt::BytesInput* input) { return BMFontPage::listFromBytes(rt::deref(input)); });
    r.method("toString", [](BMFontPage*) { return std::string("BMFontPage"); });
}
