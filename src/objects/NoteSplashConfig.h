#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Value.h"

// The skin configuration of note splashes and its two file forms.
//
// A configuration is a plain record, as scripts and the note-splash editor see it: `animations`
// (a record of animation records by name), `scale`, `allowRGB`, `allowPixel` and `rgb` (a list
// of up to three colour records, or null). An animation record holds `name`, `prefix`,
// `noteData` (lane + 4 × variant), `indices`, `offsets` (x, y) and `fps` (lowest and highest
// frame rate).
//
// The JSON form is read strictly and its records are kept as read; the legacy text form names
// the frame prefix, the frame-rate range and the offset pairs, and the animations are then found
// by scanning the atlas for frames named "<prefix> <lane name> <variant>".
class NoteSplashConfig {
public:
    NoteSplashConfig() = delete;

    // What the text form holds; its defaults are the built-in values of a skin without files.
    struct TextSkin {
        std::string anim = "note splash";
        int32_t fpsLow = 22;
        int32_t fpsHigh = 26;
        std::vector<std::pair<double, double>> offsets{{0, 0}};
    };

    static constexpr int32_t DEFAULT_FPS_LOW = 22;
    static constexpr int32_t DEFAULT_FPS_HIGH = 26;

    // A new configuration: no animations, scale 1, recolouring and pixelation allowed, no colours.
    static rt::Value createConfig();
    // Stores one animation record (holding the given lists themselves) in the configuration, a
    // new one when null, sets its scale and returns it.
    static rt::Value addAnimationToConfig(rt::Value config, double scale, const std::string& name,
                                          const std::string& prefix, const rt::Ref<rt::Array>& fps,
                                          const rt::Ref<rt::Array>& offsets, const rt::Ref<rt::Array>& indices,
                                          int32_t noteData);

    // The configuration of a JSON skin file; null when the text is the JSON null, or when it does
    // not parse (reported with the file's path), so that the caller falls back to the text form.
    // Animations without an `fps` list are reported and play at the default range.
    static rt::Value readJson(const std::string& text, const std::string& path);
    static TextSkin readText(const std::string& text);

    // How many complete variants the atlas has: variant n counts when every lane has frames
    // starting with "<anim> <lane> <n>", and counting stops at the first incomplete one.
    static int32_t scanVariants(const std::string& anim, const rt::Array& laneNames,
                                const std::function<bool(const std::string&)>& hasFrames);
    // The configuration of a text skin (or of none) with that many variants per lane.
    static rt::Value scanConfig(const TextSkin& skin, const rt::Array& laneNames, int32_t variants);

    // Variants per lane of a configuration: its animations whose `noteData` is a multiple of 4.
    static int32_t countVariants(const rt::Value& config);
    // The animation record's `fps` list, or the default range when it has none.
    static rt::Ref<rt::Array> frameRates(const rt::Value& animation);
};
