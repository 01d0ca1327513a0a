#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace platform {

class GlyphAtlas;

// A font face loaded from a file or from bytes (TrueType, OpenType or any other format FreeType
// reads), and the registry of fonts the text fields find by name.
//
// `fontName` is the full name stored in the font data (for example "DejaVu Sans Bold", or
// "Nokia Cellphone FC Small" for family "Nokia Cellphone FC", style "Small"); data without a full
// name give the family followed by the style unless the style is "Regular". `fontStyle` is
// "regular", "bold", "italic" or "boldItalic"; `fontType` is "embedded" ("embeddedCFF" for CFF
// outlines) for a loaded font and "device" for one without data.
//
// Lookup: `fromName` finds a registered font by its exact name. `resolve` is what text layout
// uses: the registered font of that exact name when it has data; otherwise the system's DejaVu
// Sans (loaded once from the system font folder); when that cannot be loaded, the first
// registered font with data; null when there is none at all.
class Font : public rt::Object {
    RT_CLASS(Font);

public:
    // A font without data, named `name`; it lays out no text.
    explicit Font(std::string name = {});
    ~Font() override;

    // Null when the file cannot be read or holds no font FreeType can open. During a script's work
    // the data and the face are charged to the scripts' memory, and a font that would take them
    // past their bound raises its error.
    static rt::Ref<Font> fromFile(const std::string& path);
    static rt::Ref<Font> fromBytes(std::vector<uint8_t> bytes);

    // Loads font data into a font without data, which takes the name and style stored in them;
    // false (and the font unchanged) when it has data already or FreeType cannot open them.
    bool loadBytes(std::vector<uint8_t> bytes);
    bool loadFile(const std::string& path);
    // As loadBytes, for data that stay in memory as long as the program runs (its embedded
    // resources): they are read where they are, not copied.
    bool loadResident(std::span<const uint8_t> bytes);
    // Names the file the font's data are read from when first needed (by its metrics, glyphs or
    // shaping, `hasData`, or the list of registered fonts) rather than now. The font keeps the
    // name it has; style and type come with the data, as from loadFile.
    void loadFileOnUse(std::string path);
    // As loadResident, with the data read when first needed, as loadFileOnUse does with a file:
    // until then nothing of them is touched, so their pages take no memory.
    void loadResidentOnUse(std::span<const uint8_t> bytes);
    // Reads the data named for first use now. Scripts reach `fontStyle` and `fontType` through
    // it, so they always find the style and type of the data.
    void settleData() { loadedFace(); }

    std::string fontName;
    std::string fontStyle = "regular";
    std::string fontType = "device";

    bool hasData() const { return loadedFace() != nullptr; }

    // Registers `font` under its `fontName`; a later font of the same name takes the place of the
    // earlier one. Fonts stay registered for the whole run. By name it also takes a font class,
    // which it constructs once.
    static void registerFont(const rt::Ref<Font>& font);
    // The registered fonts in registration order (the platform's device fonts are never listed).
    static std::vector<rt::Ref<Font>> enumerateFonts(bool enumerateDeviceFonts = false);
    static Font* fromName(const std::string& name);
    static Font* resolve(const std::string& name);
    static Font* systemDefault();
    static const char* const kSystemDefaultPath;

    // ---- Metrics and glyphs, in pixels at `size` ----
    double ascent(double size) const;
    double descent(double size) const;
    // Offset of the underline's top below the baseline, and its thickness.
    double underlinePosition(double size) const;
    double underlineThickness(double size) const;
    // Whether a bold format makes bold glyphs from this face's regular outlines.
    bool synthesisesBold(bool bold) const;
    // HarfBuzz font over the same data, scaled in units per em (callers set the scale they shape at).
    hb_font_t* shaper() const { return loadedFace() ? shaper_ : nullptr; }
    FT_FaceRec_* face() const { return loadedFace(); }
    // The glyph images of one pixel size and synthesised style; made on first use.
    GlyphAtlas& atlas(int pixelSize, bool bold, bool italic);

private:
    bool open(std::span<const uint8_t> data);
    // The face, after reading the file named by loadFileOnUse if that is still to do.
    FT_FaceRec_* loadedFace() const;
    bool hasPendingData() const { return !pendingFile_.empty() || !pendingResident_.empty(); }

    std::vector<uint8_t> bytes_;  // owned data; FreeType and HarfBuzz read them for the font's life
    std::string pendingFile_;     // the file to read on first use
    std::span<const uint8_t> pendingResident_;  // the resident data to open on first use
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    std::map<uint32_t, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace platform
