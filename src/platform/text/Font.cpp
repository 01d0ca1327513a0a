/*
 * Opens font data with FreeType and HarfBuzz, keeps the list of registered fonts, and turns the
 * face's design units into pixels. Each way of loading ends in open(), which makes the face and
 * the shaper over the same bytes without copying them, so those bytes must outlive both. Data
 * named for later use wait until loadedFace() reads them; the metrics, the atlases and hasData()
 * go through it, and new code should do so before touching face_. The registry holds strong
 * references, and lookups hand out plain pointers into it.
 */
#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_MODULE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/text/GlyphAtlas.h"
#include "runtime/Error.h"
#include "runtime/FileBytes.h"
#include "runtime/ProgramHeap.h"
#include "runtime/ScriptMemory.h"
#include "runtime/String.h"

namespace platform {

namespace {

// FreeType's memory is the program's heap's: a face a script's work opens is charged to the scripts'
// memory, and refused past their bound (the face does not open).
FT_MemoryRec_ libraryMemory{
    nullptr,
    [](FT_Memory, long size) { return rt::ProgramHeap::allocateForLibrary(size_t(size)); },
    [](FT_Memory, void* block) { rt::ProgramHeap::deallocate(block); },
    [](FT_Memory, long, long size, void* block) { return rt::ProgramHeap::reallocateForLibrary(block, size_t(size)); },
};

// The one FreeType library, made on the first call. A failure is kept too: the static then holds
// null, and each later open() returns false.
FT_Library library() {
    static FT_Library lib = [] {
        // Made once for the game and every script.
        const rt::ScriptMemory::Uncharged uncharged;
        FT_Library l = nullptr;
        if (FT_New_Library(&libraryMemory, &l) != 0) return FT_Library(nullptr);
        // FT_New_Library, which is needed to pass our own memory functions, makes a library with
        // no modules. Without this line it could open no font format.
        FT_Add_Default_Modules(l);
        FT_Set_Default_Properties(l);
        return l;
    }();
    return lib;
}

// A function's static, so it exists by the time the first caller needs it, whatever the order in
// which other statics are made.
std::vector<rt::Ref<Font>>& registry() {
    static std::vector<rt::Ref<Font>> fonts;
    return fonts;
}

// The full name (name id 4) of the font data: the Windows Unicode entry, US English first;
// else a Macintosh Roman entry; empty when there is none.
std::string fullName(FT_Face face) {
    std::string mac;
    std::u16string best;
    bool bestIsUs = false;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != TT_NAME_ID_FULL_NAME) continue;
        if (n.platform_id == TT_PLATFORM_MICROSOFT &&
            (n.encoding_id == TT_MS_ID_UNICODE_CS || n.encoding_id == TT_MS_ID_UCS_4)) {
            const bool us = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES;
            // The first Windows entry is kept until a US English one turns up; once that is held,
            // later entries are passed over.
            if (!best.empty() && (bestIsUs || !us)) continue;
            best.clear();
            // Windows names are UTF-16 with the high byte first: the bytes 00 41 give 0x0041, "A".
            // The bound b + 1 drops an odd last byte instead of reading past the string.
            for (FT_UInt b = 0; b + 1 < n.string_len; b += 2) best += char16_t((n.string[b] << 8) | n.string[b + 1]);
            bestIsUs = us;
        } else if (n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN && mac.empty()) {
            for (FT_UInt b = 0; b < n.string_len; ++b) rt::appendUtf8(mac, n.string[b]);
        }
    }
    return best.empty() ? mac : rt::String::fromUtf16(best)->utf8();
}

}  // namespace

const char* const Font::kSystemDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Font::Font(std::string name) : fontName(std::move(name)) {}

// The order matters: the atlases hold the face's pointer, so they go before it. The bytes go last,
// as members are destroyed after this body, because the shaper and the face read them until they
// are released.
Font::~Font() {
    atlases_.clear();
    if (shaper_) hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
}

rt::Ref<Font> Font::fromFile(const std::string& path) {
    auto font = rt::make<Font>();
    return font->loadFile(path) ? font : nullptr;
}

rt::Ref<Font> Font::fromBytes(std::vector<uint8_t> bytes) {
    auto font = rt::make<Font>();
    return font->loadBytes(std::move(bytes)) ? font : nullptr;
}

// Read in one piece: a font file is megabytes, which a character-wise read takes long over.
bool Font::loadFile(const std::string& path) {
    // With an error code the check returns false for a missing or unreachable path where the other
    // overload would throw. Directories are refused here as well.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::optional<std::vector<uint8_t>> bytes = rt::readFileBytes(path);
    return bytes && loadBytes(std::move(*bytes));
}

// The bytes move into the font before open() because FreeType keeps pointing at them. When open()
// fails or throws they are emptied again, so the font stays without data and can be loaded later.
bool Font::loadBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty() || face_ || hasPendingData()) return false;
    bytes_ = std::move(bytes);
    try {
        if (open(bytes_)) return true;
    } catch (...) {
        bytes_ = {};
        throw;
    }
    bytes_ = {};
    return false;
}

// Nothing is stored in bytes_, so there is nothing to undo on failure: open() sets its members
// only after FreeType has accepted the data.
bool Font::loadResident(std::span<const uint8_t> bytes) {
    return !bytes.empty() && !face_ && !hasPendingData() && open(bytes);
}

// Ignored when the font has data or has already been given some to load, so the first call wins.
// An empty path leaves nothing pending.
void Font::loadFileOnUse(std::string path) {
    if (!face_ && !hasPendingData()) pendingFile_ = std::move(path);
}

void Font::loadResidentOnUse(std::span<const uint8_t> bytes) {
    if (!face_ && !hasPendingData()) pendingResident_ = bytes;
}

FT_FaceRec_* Font::loadedFace() const {
    if (hasPendingData()) {
        // Fonts are made on the heap and never const: the read completes the font as it stands.
        Font& self = const_cast<Font&>(*this);
        // Both pending values are taken out before loading. loadFile and loadResident refuse a
        // font that still has pending data, and clearing first also means that a failed read is
        // not tried again on each use.
        const std::string path = std::exchange(self.pendingFile_, {});
        const std::span<const uint8_t> resident = std::exchange(self.pendingResident_, {});
        // open() overwrites fontName with the name in the data. Restoring it keeps the font
        // findable under the name it was registered with.
        const std::string name = fontName;
        if (!path.empty()) self.loadFile(path);
        else self.loadResident(resident);
        self.fontName = name;
    }
    return face_;
}

// Makes the face and the shaper over `data`, then fills in name, style and type. The members stay
// untouched until FreeType succeeds, which the callers rely on when they report failure.
bool Font::open(std::span<const uint8_t> data) {
    if (!library()) return false;
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Memory_Face(library(), data.data(), FT_Long(data.size()), 0, &face)) {
        // Running out of memory is raised as an error only while a script is being charged; any
        // other failure just means the font does not open.
        if (error == FT_Err_Out_Of_Memory && rt::ScriptMemory::charging()) throw rt::Error(rt::Value(rt::ScriptMemory::message()));
        return false;
    }
    face_ = face;
    // The blob refers to the data in place, with no destroy callback, so HarfBuzz never frees
    // them.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.data()), unsigned(data.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    shaper_ = hb_font_create(hbFace);
    // The shaper holds its own reference to the face, and the face to the blob. These calls drop
    // only the local references.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);

    const std::string family = face->family_name ? face->family_name : "";
    const std::string style = face->style_name ? face->style_name : "";
    fontName = fullName(face);
    if (fontName.empty()) fontName = style.empty() || style == "Regular" ? family : family + " " + style;
    const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD, italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    fontStyle = bold && italic ? "boldItalic" : bold ? "bold" : italic ? "italic" : "regular";
    const char* format = FT_Get_Font_Format(face);
    fontType = format && std::strcmp(format, "CFF") == 0 ? "embeddedCFF" : "embedded";
    return true;
}

// Names are compared as they stand at the moment of the call. A replacement takes the old font's
// position, so the list keeps its order; a null font is ignored.
void Font::registerFont(const rt::Ref<Font>& font) {
    if (!font) return;
    auto& fonts = registry();
    for (auto& f : fonts)
        if (f->fontName == font->fontName) {
            f = font;
            return;
        }
    fonts.push_back(font);
}

std::vector<rt::Ref<Font>> Font::enumerateFonts(bool) {
    // Listed fonts show the style and type of their data.
    for (const auto& f : registry()) f->loadedFace();
    return registry();
}

// Compares names only and loads nothing, so a font whose data are still pending is found without
// reading them. Null when no name matches.
Font* Font::fromName(const std::string& name) {
    for (auto& f : registry())
        if (f->fontName == name) return f.get();
    return nullptr;
}

Font* Font::systemDefault() {
    // Tried once, and a null result is remembered. If loading throws, the static stays unmade and
    // the next call tries again.
    static rt::Ref<Font> font = fromFile(kSystemDefaultPath);
    return font.get();
}

Font* Font::resolve(const std::string& name) {
    // hasData() reads pending data, so a registered font whose file turns out to be unreadable
    // falls through to the system font.
    if (Font* f = fromName(name); f && f->hasData()) return f;
    if (Font* f = systemDefault()) return f;
    for (auto& f : registry())
        if (f->hasData()) return f.get();
    return nullptr;
}

double Font::ascent(double size) const {
    // loadedFace() has to run first, as it may be what sets face_. An ascender of 1600 in an em of
    // 2000 units gives 16 pixels at size 20.
    return loadedFace() ? double(face_->ascender) * size / face_->units_per_EM : 0;
}

double Font::descent(double size) const {
    // FreeType counts upwards from the baseline, so the descender is normally negative. The sign
    // is turned to give a positive depth: -500 of 2000 units at size 20 gives 5.
    return loadedFace() ? -double(face_->descender) * size / face_->units_per_EM : 0;
}

double Font::underlinePosition(double size) const {
    return loadedFace() ? -double(face_->underline_position) * size / face_->units_per_EM : 0;
}

double Font::underlineThickness(double size) const {
    const double t = loadedFace() ? double(face_->underline_thickness) * size / face_->units_per_EM : 0;
    // At least one pixel, so that an underline does not vanish at small sizes; a font without data
    // also gets 1.
    return std::max(t, 1.0);
}

GlyphAtlas& Font::atlas(int pixelSize, bool bold, bool italic) {
    // Synthesised styles only where the face lacks them.
    loadedFace();
    bold = bold && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
    italic = italic && !(face_->style_flags & FT_STYLE_FLAG_ITALIC);
    // Size in the upper bits, then one bit each for bold and italic: 12 pixels with synthesised
    // bold is 12 * 4 + 2 = 50. The flags are settled above, so a bold request on a bold face
    // shares the plain atlas.
    const uint32_t key = uint32_t(pixelSize) << 2 | uint32_t(bold) << 1 | uint32_t(italic);
    auto& slot = atlases_[key];
    if (!slot) slot = std::make_unique<GlyphAtlas>(face_, pixelSize, bold, italic);
    return *slot;
}

// The same test as in atlas(). The two must change together, or callers would expect widened
// glyphs where the atlas draws plain ones.
bool Font::synthesisesBold(bool bold) const {
    return bold && loadedFace() && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
}


RT_REFLECT(Font, "openfl.text.Font", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<Font>(a.str(0)); });
    r.field("fontName", &Font::fontName);
    r.field("fontStyle", &Font::fontStyle, &Font::settleData);
    r.field("fontType", &Font::fontType, &Font::settleData);
    r.staticMethod("registerFont", [](const rt::Value& font) {
        const rt::ClassInfo* cls = font.asClass();
        // A class is constructed without arguments and the instance registered; any other value is
        // taken as the font itself.
        const rt::Value instance = cls ? cls->construct({}) : font;
        Font::registerFont(rt::Ref<Font>(instance.as<Font>()));
    });
    r.staticMethod("enumerateFonts", [](bool device) {
        auto list = rt::make<rt::Array>();
        for (const auto& f : Font::enumerateFonts(device)) list->push(rt::Value(f));
        return list;
    });
    r.staticMethod("fromFile", &Font::fromFile);
}

}  // namespace platform
