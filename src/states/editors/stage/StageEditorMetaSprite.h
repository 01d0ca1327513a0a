#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

// One object of the stage being edited: the sprite the editor shows, paired with the values its
// entry in the stage file's "objects" list stores. Position, opacity, angle, visibility and the
// flips live on the sprite; colour, image, scale, scroll and smoothing are stored here and
// applied to the sprite by their setters. A character layer ("gf", "dad", "boyfriend") wraps the
// editor's character and writes only its type.
class StageEditorMetaSprite : public rt::Object {
    RT_CLASS(StageEditorMetaSprite);

public:
    // `data` is an entry of a stage file's "objects" list (or null); its values are stored without
    // being applied, since whoever made the sprite set it up from the same entry.
    StageEditorMetaSprite(const rt::Value& data, rt::Ref<OrbSprite> sprite);

    rt::Ref<OrbSprite> sprite;
    std::optional<std::string> type;
    std::optional<std::string> name;
    int32_t filters = 3;
    std::string color = "FFFFFF";
    std::string image = "unknown";
    rt::Ref<rt::Array> scroll = pair(1, 1);
    rt::Ref<rt::Array> scale = pair(1, 1);
    bool antialiasing = true;
    std::optional<std::string> firstAnimation;
    rt::Value animations;

    bool get_visible() const;
    bool set_visible(bool value);
    double get_x() const;
    double set_x(double value);
    double get_y() const;
    double set_y(double value);
    double get_alpha() const;
    double set_alpha(double value);
    double get_angle() const;
    double set_angle(double value);
    bool get_flipX() const;
    bool set_flipX(bool value);
    bool get_flipY() const;
    bool set_flipY(bool value);
    // Tints the sprite with the parsed colour (white when it does not parse); keeps the text.
    std::string set_color(const std::string& value);
    // Loads the image into the sprite by type, ignoring a failed load; keeps the key.
    std::string set_image(const std::string& value);
    // Smoothing only while the game's setting allows it; keeps the asked-for flag.
    bool set_antialiasing(bool value);

    // Missing values keep their element.
    void setScale(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
    void setScrollFactor(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);

    // The sprite runs and draws only under a quality view its filters name; character layers
    // always.
    void update(int32_t curFilters, double elapsed);
    void draw(int32_t curFilters);
    // The object's entry of the stage file.
    rt::Ref<rt::Record> formatToJson() const;

    // Whether the type is one of the character layers' names.
    bool isReserved() const;
    static bool isReservedName(const std::string& value);
    // The field names in declaration order, the order a copy walks them.
    static const std::vector<std::string>& fieldNames();

private:
    static rt::Ref<rt::Array> pair(double x, double y);
    bool shown(int32_t curFilters) const;
};
