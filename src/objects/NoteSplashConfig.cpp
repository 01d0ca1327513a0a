/*
 * Builds the one configuration record a splash skin is played from, whichever form its files take.
 * JSON goes through readJson, which checks the top-level values and keeps the animation records.
 * The text form goes through readText, scanVariants and scanConfig in that order, since the
 * variant count has to be known before animation records can be generated. countVariants and
 * frameRates then read either kind of record. Apart from one default frame-rate list, no state is
 * kept between calls.
 */
#include "objects/NoteSplashConfig.h"

#include <cmath>

#include "backend/CoolUtil.h"
#include "backend/GameLog.h"
#include "orb/math/OrbMath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Json.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace {

// Used by countVariants alone. scanConfig numbers by the length of its lane list, so the two agree
// when that list has four names.
constexpr int32_t kLanes = 4;

// A JSON value where a boolean belongs: booleans as they are, numbers by their whole part.
bool flag(const rt::Value& v) {
    // A number is cut to its whole part, so 0.5 reads as false and 1.5 as true; nulls, strings and
    // lists are false.
    if (v.isBool()) return v.rawBool();
    return v.isNumber() && rt::toInt32(v.toFloat()) != 0;
}

// Each single space separates, so "22  26" with two spaces gives "22", "" and "26", and an empty
// line still gives one empty token.
std::vector<std::string> splitAtSpaces(const std::string& line) {
    std::vector<std::string> tokens;
    size_t start = 0;
    for (size_t at; (at = line.find(' ', start)) != std::string::npos; start = at + 1)
        tokens.push_back(line.substr(start, at - start));
    tokens.push_back(line.substr(start));
    return tokens;
}

// The fallback covers both a missing token and one that does not parse, so a line holding only
// "30" sets the low rate and leaves the high one at its default.
int32_t integerToken(const std::vector<std::string>& tokens, size_t i, int32_t fallback) {
    return i < tokens.size() ? rt::parseInt(tokens[i]).value_or(fallback) : fallback;
}

double decimalToken(const std::vector<std::string>& tokens, size_t i) {
    if (i >= tokens.size()) return 0;
    const double value = rt::parseFloatPrefix(tokens[i]);
    return std::isnan(value) ? 0 : value;
}

}  // namespace

rt::Value NoteSplashConfig::createConfig() {
    auto config = rt::make<rt::Record>();
    config->set("animations", rt::make<rt::Record>());
    config->set("scale", 1.0);
    config->set("allowRGB", true);
    config->set("allowPixel", true);
    config->set("rgb", rt::Value());
    return config;
}

rt::Value NoteSplashConfig::addAnimationToConfig(rt::Value config, double scale, const std::string& name,
                                                 const std::string& prefix, const rt::Ref<rt::Array>& fps,
                                                 const rt::Ref<rt::Array>& offsets, const rt::Ref<rt::Array>& indices,
                                                 int32_t noteData) {
    // With a null argument the new record is reachable only through the return value, so such a
    // caller must keep it.
    if (config.isNull()) config = createConfig();
    auto animation = rt::make<rt::Record>();
    animation->set("name", name);
    animation->set("prefix", prefix);
    animation->set("noteData", noteData);
    animation->set("indices", indices);
    animation->set("offsets", offsets);
    animation->set("fps", fps);
    rt::setField(rt::getField(config, "animations"), rt::Name(name), animation);
    // The scale belongs to the whole skin, not to the animation: the last call decides it.
    rt::setField(config, "scale", scale);
    return config;
}

rt::Value NoteSplashConfig::readJson(const std::string& text, const std::string& path) {
    rt::Value file;
    try {
        file = rt::Json::parse(text);
    } catch (const rt::Error& e) {
        GameLog::trace("Splash skin " + path + " is not valid JSON (" + e.what() + "); its text form is used");
        return {};
    }
    if (file.isNull()) return {};

    // Filled from scratch instead of from createConfig, so a scale that is not a number becomes 0
    // and a flag that is neither boolean nor number becomes false.
    auto config = rt::make<rt::Record>();
    auto animations = rt::make<rt::Record>();
    config->set("animations", animations);
    const rt::Value scale = rt::getField(file, "scale");
    config->set("scale", scale.isNumber() ? scale.toFloat() : 0.0);
    config->set("allowRGB", flag(rt::getField(file, "allowRGB")));
    config->set("allowPixel", flag(rt::getField(file, "allowPixel")));
    const rt::Value rgb = rt::getField(file, "rgb");
    config->set("rgb", rgb.asArray() ? rgb : rt::Value());
    if (const rt::Record* read = rt::getField(file, "animations").asRecord()) {
        for (const auto& [key, animation] : read->fields()) {
            const std::string where = "Splash animation \"" + key.str() + "\" of " + path;
            if (!animation.asRecord()) {
                // One bad entry is dropped and the rest of the skin still loads, so what ends up
                // in `animations` is made of records only.
                GameLog::trace(where + " is not an object; skipped");
                continue;
            }
            animations->set(key, animation);
            // Only reported: the record stays without the list, and frameRates supplies the range
            // when asked.
            if (!rt::getField(animation, "fps").asArray())
                GameLog::trace(where + " has no \"fps\" list; it plays at 22 to 26 frames per second");
        }
    }
    return config;
}

NoteSplashConfig::TextSkin NoteSplashConfig::readText(const std::string& text) {
    TextSkin skin;
    const std::vector<std::string> lines = CoolUtil::listFromString(text);
    if (!lines.empty()) skin.anim = lines[0];
    if (lines.size() >= 2) {
        const std::vector<std::string> fps = splitAtSpaces(lines[1]);
        skin.fpsLow = integerToken(fps, 0, DEFAULT_FPS_LOW);
        skin.fpsHigh = integerToken(fps, 1, DEFAULT_FPS_HIGH);
    }
    if (lines.size() >= 3) {
        // The built-in (0, 0) goes first, otherwise it would take noteData 0 and shift each pair
        // of the file by one.
        skin.offsets.clear();
        for (size_t i = 2; i < lines.size(); ++i) {
            // A blank line holds no place: the pair after it takes the next free index.
            if (lines[i].empty()) continue;
            const std::vector<std::string> pair = splitAtSpaces(lines[i]);
            skin.offsets.emplace_back(decimalToken(pair, 0), decimalToken(pair, 1));
        }
    }
    return skin;
}

int32_t NoteSplashConfig::scanVariants(const std::string& anim, const rt::Array& laneNames,
                                       const std::function<bool(const std::string&)>& hasFrames) {
    // Without lane names every variant would count, without end.
    if (laneNames.length() == 0) return 0;
    int32_t variants = 0;
    for (;;) {
        // Names in the sheet count from 1 while `variants` counts finished ones from 0. If all
        // lanes have frames for 1 and 2 but one lane lacks 3, the loop returns 2.
        const std::string number = std::to_string(variants + 1);
        for (const rt::Value& lane : laneNames.items)
            if (!hasFrames(anim + " " + lane.toString() + " " + number)) return variants;
        ++variants;
    }
}

rt::Value NoteSplashConfig::scanConfig(const TextSkin& skin, const rt::Array& laneNames, int32_t variants) {
    rt::Value config = createConfig();
    const int32_t lanes = laneNames.length();
    const auto offsetCount = static_cast<int32_t>(skin.offsets.size());
    for (int32_t variant = 0; variant < variants; ++variant) {
        for (int32_t lane = 0; lane < lanes; ++lane) {
            const std::string laneName = laneNames.items[static_cast<size_t>(lane)].toString();
            // With four lanes, lane 1 of variant 2 gets 1 + 2 × 4 = 9. Its name is the lane name
            // followed by 3, and with four offset pairs index 9 wraps to pair 1, so a short list
            // repeats for later variants.
            const int32_t noteData = lane % lanes + variant * lanes;
            const std::string name = variant == 0 ? laneName : laneName + std::to_string(variant + 1);
            const auto& [x, y] = skin.offsets[static_cast<size_t>(OrbMath::wrap(noteData, 0, offsetCount - 1))];
            // Fresh lists are made for each animation because the record stores the very lists it
            // is given; shared ones would let a change to one animation's offsets move the others.
            addAnimationToConfig(config, 1, name, skin.anim + " " + laneName + " " + std::to_string(variant + 1),
                                 rt::make<rt::Array>(std::vector<rt::Value>{skin.fpsLow, skin.fpsHigh}),
                                 rt::make<rt::Array>(std::vector<rt::Value>{x, y}), rt::make<rt::Array>(), noteData);
        }
    }
    return config;
}

int32_t NoteSplashConfig::countVariants(const rt::Value& config) {
    int32_t variants = 0;
    // Counting lane 0 is enough when variants are complete: noteData 0 to 11 contains 0, 4 and 8,
    // which gives 3.
    if (const rt::Record* animations = rt::getField(config, "animations").asRecord())
        for (const auto& [name, animation] : animations->fields())
            if (rt::getField(animation, "noteData").toInt() % kLanes == 0) ++variants;
    return variants;
}

rt::Ref<rt::Array> NoteSplashConfig::frameRates(const rt::Value& animation) {
    if (rt::Array* fps = rt::getField(animation, "fps").asArray()) return rt::Ref<rt::Array>(fps);
    // One list shared by all animations without rates of their own, so callers must only read it.
    static const rt::Ref<rt::Array> defaults =
        rt::make<rt::Array>(std::vector<rt::Value>{DEFAULT_FPS_LOW, DEFAULT_FPS_HIGH});
    return defaults;
}
