/*
 * Builds a sprite from an image, a sprite map and an animation that may each arrive as a file path
 * or as the text itself, and makes playback and drawing do nothing while there is no symbol.
 * loadAtlasEx parses everything first, then installs the animation, the frames and the origin in
 * that order. Destruction falls back to releasing the animation's parts one by one if the normal
 * route throws.
 */
#include "orbanimate/VorpaOrbAnimate.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "orbanimate/frames/OrbAnimateFrames.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Xml.h"

namespace {

// The last five characters, trimmed and in lower case ("" for a shorter text).
std::string extensionOf(const std::string& text) {
    if (text.size() < 5) return "";
    std::string tail = text.substr(text.size() - 5);
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    tail.erase(tail.begin(), std::find_if_not(tail.begin(), tail.end(), blank));
    tail.erase(std::find_if_not(tail.rbegin(), tail.rend(), blank).base(), tail.end());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail;
}

// Reads in binary mode, so a byte order mark stays in the text; loadAtlasEx strips it before
// parsing.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rt::Error(rt::Value("Cannot read the atlas file \"" + path + "\""));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Searching backwards from position 0 can only match at the start, so a mark further on is kept.
std::string VorpaOrbAnimate::_removeBOM(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
}

void VorpaOrbAnimate::loadAtlasEx(const rt::Value& image, const std::optional<std::string>& spriteMap,
                                  const rt::Value& animation) {
    if (!spriteMap) throw rt::Error(rt::Value("loadAtlasEx needs a sprite map"));
    rt::Value record = animation;
    // A string ending in ".json", in either case, is read as a file; another string is parsed as
    // JSON itself. A value that is not a string passes through as an already parsed record.
    if (animation.isString()) {
        const std::string text = animation.toString();
        record = rt::Json::parse(_removeBOM(extensionOf(text) == ".json" ? fileText(text) : text));
    }
    const std::string tail = extensionOf(*spriteMap);
    const bool jsonFile = tail == ".json";
    // The tail holds five characters and ".xml" has four, so the first is dropped: "map.xml" gives
    // "p.xml", then ".xml".
    const bool xmlFile = !tail.empty() && tail.substr(1) == ".xml";
    const std::string text = _removeBOM(jsonFile || xmlFile ? fileText(*spriteMap) : *spriteMap);
    rt::Value json;
    rt::Ref<rt::Xml> xml;
    if (jsonFile) {
        json = rt::Json::parse(text);
    } else if (xmlFile) {
        xml = rt::Xml::parse(text);
    } else {
        // Bare text has no extension to go by, so JSON is tried first and XML only after that
        // fails.
        try {
            json = rt::Json::parse(text);
        } catch (const rt::Error&) {
            xml = rt::Xml::parse(text);
        }
    }
    // Both texts are parsed by now, so malformed input throws before the sprite is changed.
    anim->_loadAtlas(record);
    set_frames(xml ? rt::Ref<OrbFramesCollection>(OrbAnimateFrames::fromSparrow(rt::Value(xml), image))
                   : rt::Ref<OrbFramesCollection>(OrbAnimateFrames::fromSpriteMap(json, image)));
    useInstanceOrigin();
}

void VorpaOrbAnimate::pauseAnimation() {
    if (hasSymbol()) anim->pause();
}

void VorpaOrbAnimate::resumeAnimation() {
    if (hasSymbol()) anim->play();
}

void VorpaOrbAnimate::draw() {
    if (hasSymbol()) OrbAnimate::draw();
}

void VorpaOrbAnimate::destroy() {
    // The fallback clears each instance pointer after destroying it, so no destroyed instance
    // stays reachable through `anim`.
    try {
        OrbAnimate::destroy();
    } catch (const std::exception&) {
        if (!anim) return;
        if (anim->curInstance) anim->curInstance->destroy();
        anim->curInstance = nullptr;
        if (anim->stageInstance) anim->stageInstance->destroy();
        anim->stageInstance = nullptr;
        if (anim->metadata) anim->metadata->destroy();
        anim->symbolDictionary = nullptr;
    }
}

RT_REFLECT(VorpaOrbAnimate, "orbanimate.VorpaOrbAnimate", OrbAnimate) {
    r.construct([](rt::Args a) {
        return rt::make<VorpaOrbAnimate>(a.num(0), a.num(1),
                                         a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt, a.value(3));
    });
    r.method("loadAtlasEx", &VorpaOrbAnimate::loadAtlasEx);
    r.method("pauseAnimation", &VorpaOrbAnimate::pauseAnimation);
    r.method("resumeAnimation", &VorpaOrbAnimate::resumeAnimation);
    r.method("draw", &VorpaOrbAnimate::draw);
    r.method("destroy", &VorpaOrbAnimate::destroy);
    r.sharedMethod("_removeBOM", &VorpaOrbAnimate::_removeBOM);
}
