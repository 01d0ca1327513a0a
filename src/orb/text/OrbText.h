#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/text/OrbTextFormatMarkerPair.h"
#include "orb/text/OrbTextFormatRange.h"
#include "platform/text/TextField.h"
#include "runtime/ScriptMemory.h"

class OrbAtlas;

// The text sprite: a sprite that owns a platform text field and renders it, with its border
// passes and range formats, into a cached graphic of its own.
//
// Setters never redraw: they write into the field or its default format and set `_regen`; the
// bitmap is rebuilt at most once, on the next draw, hitbox update, size or bounds query
// (`regenGraphic`). A rebuild at an unchanged size clears and reuses the bitmap; a new size makes
// a fresh graphic under a key from the base "text" and lets the cache drop the old one.
class OrbText : public OrbSprite {
    RT_CLASS(OrbText);

public:
    // Pixels added to the text height when the height follows the text.
    static int32_t VERTICAL_GUTTER;

    // A field width of 0 or less sizes the field to its text. A null or empty text shows as ""
    // while the field holds one space, so the bitmap is still one line high.
    explicit OrbText(double x = 0, double y = 0, double fieldWidth = 0, std::optional<std::string> text = std::nullopt,
                     int32_t size = 8, bool embeddedFont = true);

    std::string text;
    OrbTextBorderStyle borderStyle = OrbTextBorderStyle::NONE;
    uint32_t borderColor = 0;
    double borderSize = 1;
    double borderQuality = 1;
    // Null after `destroy`.
    rt::Ref<platform::TextField> textField;
    bool _autoHeight = true;
    // Factors of `borderSize` by which the text is moved back after a shadow.
    rt::Ref<OrbBasePoint> shadowOffset;
    rt::Ref<platform::TextFormat> _defaultFormat;
    rt::Ref<platform::TextFormat> _formatAdjusted;
    std::vector<rt::Ref<OrbTextFormatRange>> _formatRanges;
    std::optional<std::string> _font;
    bool _regen = true;
    // The border layer, used while the border colour is translucent. A blank layer is made only
    // when something draws into it or reads it (`settleBorderLayer`): a text without a border
    // style never does, and would otherwise hold a second picture of its size.
    rt::Ref<platform::BitmapData> _borderPixels;
    rt::Ref<platform::ColorTransformObject> _borderColorTransform;
    bool _hasBorderAlpha = false;

    // Properties.
    const std::string& get_text() const { return text; }
    // Returns the text now held; a text equal to the field's own leaves the field as it is.
    const std::string& set_text(const std::string& value);
    int32_t get_size() const;
    int32_t set_size(int32_t value);
    std::optional<std::string> get_font() const { return _font; }
    // An id of a font asset selects that font's name; null selects the default font.
    std::optional<std::string> set_font(const std::optional<std::string>& value);
    bool get_embedded() const;
    std::optional<std::string> get_systemFont() const;
    std::optional<std::string> set_systemFont(const std::optional<std::string>& value);
    bool get_bold() const;
    bool set_bold(bool value);
    bool get_italic() const;
    bool set_italic(bool value);
    bool get_underline() const;
    bool set_underline(bool value);
    bool get_wordWrap() const;
    bool set_wordWrap(bool value);
    std::string get_alignment() const;
    std::optional<std::string> set_alignment(const std::optional<std::string>& value);
    OrbTextBorderStyle set_borderStyle(OrbTextBorderStyle style);
    uint32_t set_borderColor(uint32_t color);
    double set_borderSize(double value);
    double set_borderQuality(double value);
    double get_fieldWidth() const;
    double set_fieldWidth(double value);
    // A height set above 0 holds for the bitmap even while the field sizes itself to the text,
    // which then fits only its width.
    double get_fieldHeight() const;
    double set_fieldHeight(double value);
    bool get_autoSize() const;
    bool set_autoSize(bool value);

    // Formatting.
    // Gives the field the default format, over its whole text too, and marks.
    void updateDefaultFormat();
    OrbText* setFormat(const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                       uint32_t color = 0xFFFFFFFF, const std::optional<std::string>& alignment = std::nullopt,
                       std::optional<OrbTextBorderStyle> borderStyle = std::nullopt, uint32_t borderColor = 0,
                       bool embeddedFont = true);
    OrbText* setBorderStyle(OrbTextBorderStyle style, uint32_t color = 0, double size = 1, double quality = 1);
    rt::Ref<platform::TextFormat> dtfCopy() const;
    static void copyTextFormat(const platform::TextFormat& from, platform::TextFormat& to, bool withAlign = true);
    // -1 bounds are not given: no start and no end format the whole text.
    OrbText* addFormat(rt::Ref<OrbTextFormat> format, int32_t start = -1, int32_t end = -1);
    // Removes the format's entries, or with both bounds cuts them out of start..end.
    OrbText* removeFormat(const rt::Ref<OrbTextFormat>& format, std::optional<int32_t> start = std::nullopt,
                          std::optional<int32_t> end = std::nullopt);
    OrbText* clearFormats();
    // The default format and every range onto the field, in border colours when asked.
    void applyFormats(const rt::Ref<platform::TextFormat>& formatAdjusted, bool useBorderColor = false);
    // Text without its markers, and one range per enclosed part; no rules leave all as it was.
    virtual OrbText* applyMarkup(const std::string& input, const std::vector<rt::Ref<OrbTextFormatMarkerPair>>& rules);

    // Rendering.
    void regenGraphic();
    // Takes the picture of `from` (a text drawn elsewhere, whose picture now shows nowhere) to
    // draw this text into at the next rebuild, instead of making a new one: for a text whose
    // picture is not of the size it needs and whose `from` is. The border layer goes with the
    // picture; its own are let go, and `from` makes itself new ones when it is drawn again.
    // False, changing nothing, when the sizes do not suit or only one of them has a border layer.
    bool takePicture(OrbText& from);
    // Packs the rendered bitmap into the atlas under the graphic's key and shows it from there;
    // false when the atlas took nothing.
    bool stampOnAtlas(const rt::Ref<OrbAtlas>& atlas);
    void drawTextFieldTo(platform::BitmapData& target);
    // The matrix the field is drawn through: the sprite's, moved past the picture's margin.
    platform::Matrix fieldMatrix();
    void applyBorderStyle();
    void copyTextWithOffset(double x, double y);
    void applyBorderTransparency();
    // Makes the blank border layer the text owes, if it owes one.
    void settleBorderLayer();

    // Sprite overrides.
    void destroy() override;
    void draw() override;
    double get_width() override;
    double get_height() override;
    void updateHitbox() override;
    void drawFrame(bool force = false) override;
    void updateColorTransform() override;
    void calcFrame(bool runOnCpp = false) override;
    rt::Ref<OrbRect> getScreenBounds(rt::Ref<OrbRect> newRect = nullptr, rt::Ref<OrbCamera> camera = nullptr) override;
    uint32_t set_color(uint32_t value) override;
    rt::Ref<OrbGraphic> set_graphic(rt::Ref<OrbGraphic> value) override;
    rt::Ref<OrbFramesCollection> set_frames(rt::Ref<OrbFramesCollection> value) override;

protected:
    explicit OrbText(rt::NoInit) : OrbSprite(rt::NoInit{}) {}
    void constructText(double x, double y, double fieldWidth, const std::optional<std::string>& text, int32_t size,
                       bool embeddedFont);

private:
    // What regenGraphic does, in the work of whoever it is for.
    void rebuildPicture();
    // The width and height of the picture the text needs; `oldHeight` when it has no lines.
    std::pair<int32_t, int32_t> pictureSize(int32_t oldHeight);
    // During a script call, refuses sizes whose picture (made at the next draw, outside the call)
    // would take the scripts' memory past its bound: the text is emptied and the script gets the
    // error (rt::ScriptMemory).
    void refuseHugePicture();
    // What a picture of these sizes and, with a border, its layer take.
    size_t pictureBytes(int32_t width, int32_t height) const;
    // Counts the picture about to be made against the scripts' memory for as long as it is this
    // text's, whoever sized it: any script can reach a text and its text field, and the picture
    // is made at the next draw, outside the script's call. False when that would pass the bound.
    // During a script's call or errand the picture's bitmap counts (and refuses) itself.
    bool claimPicture(int32_t width, int32_t height);
    // A picture that was refused: the text is emptied, and its field holds one blank line.
    void emptyRefused();
    rt::ScriptMemory::Charge pictureCharge_;
    // The height last set through `fieldHeight` above 0, 0 after an automatic height was set.
    double heldHeight_ = 0;
    // The height while `_autoHeight` is off: the one set, else (turned off by name) the field's.
    double fixedHeight() const { return heldHeight_ > 0 ? heldHeight_ : textField->fieldHeight(); }
    // Where border copies go: the layer while the border is translucent, else the bitmap.
    platform::BitmapData& borderTarget();
    // The fading of the border layer; `layerBlank` when the layer is known to hold only
    // transparent pixels, which the fade leaves as they are and whose drawing changes nothing.
    void fadeBorderLayer(bool layerBlank);
    // Owes a blank border layer of the size in place of the one held.
    void oweBorderLayer(int32_t width, int32_t height);
    // The size of the blank border layer owed; width -1 when none is.
    int32_t owedLayerWidth_ = -1, owedLayerHeight_ = 0;
    // The places of the border's copies of the text, kept so that redrawing the picture takes no
    // memory.
    std::vector<platform::Matrix> borderCopies_;
    platform::TextField& field() const { return rt::deref(textField); }
    platform::TextFormat& defaults() const { return rt::deref(_defaultFormat); }
};
