#include "vorpalua/SpriteFunctions.h"

#include "backend/CoolUtil.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/OrbSprite.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "runtime/Error.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ObjectLookup.h"

namespace {

rt::Value stored(const std::string& key) { return rt::deref(MusicBeatState::getVariables()).get(key); }

bool isInstanceOfNamed(const rt::Value& value, const char* className) {
    const rt::ClassInfo* owner = rt::ClassInfo::byName(className);
    return owner && rt::isInstanceOf(value, owner);
}

}  // namespace

void SpriteFunctions::implement(GroobaLua& script) {
    script.addCallback("makeGraphic", [](const LuaArgs& a) {
        if (OrbSprite* sprite = LuaUtils::getObjectDirectly(a.text(0, "null")).as<OrbSprite>())
            sprite->makeGraphic(a.integer(1, 256), a.integer(2, 256),
                                static_cast<uint32_t>(CoolUtil::colorFromString(a.text(3, "FFFFFF"))));
        return rt::Value();
    });
    script.addCallback("loadGraphic", [](const LuaArgs& a) {
        OrbSprite* sprite = ObjectLookup::path(a.text(0, "null")).as<OrbSprite>();
        const std::string image = a.text(1, "");
        if (!sprite || image.empty()) return rt::Value();
        const int32_t width = a.integer(2);
        const int32_t height = a.integer(3);
        sprite->loadGraphic(rt::Value(Paths::image(image)), width != 0 || height != 0, width, height);
        return rt::Value();
    });
    script.addCallback("loadFrames", [](const LuaArgs& a) {
        const rt::Ref<OrbSprite> sprite(ObjectLookup::path(a.text(0, "null")).as<OrbSprite>());
        const std::string image = a.text(1, "");
        if (sprite && !image.empty()) LuaUtils::loadFrames(sprite, image, a.text(2, "auto"));
        return rt::Value();
    });
    script.addCallback("loadMultipleFrames", [](const LuaArgs& a) {
        const rt::Value sprite = ObjectLookup::path(a.text(0, "null"));
        const rt::Array* images = a.any(1).asArray();
        if (!sprite.as<OrbSprite>() || !images || images->length() == 0) return rt::Value();
        std::vector<std::string> keys;
        for (const rt::Value& image : images->items) keys.push_back(image.toString());
        rt::setProperty(sprite, "frames", rt::Value(Paths::getMultiAtlas(keys)));
        return rt::Value();
    });
    script.addCallback("luaSpriteExists", [](const LuaArgs& a) {
        const rt::Value value = stored(a.text(0, "null"));
        return rt::Value(isInstanceOfNamed(value, "vorpalua.ModchartSprite") ||
                         isInstanceOfNamed(value, "vorpalua.ModchartAnimateSprite"));
    });
    script.addCallback("luaTextExists", [](const LuaArgs& a) {
        return rt::Value(stored(a.text(0, "null")).as<OrbText>() != nullptr);
    });
    // The tag as written: a sound kept under a formatted tag holding a blank or a dot is not found.
    script.addCallback("luaSoundExists", [](const LuaArgs& a) {
        return rt::Value(stored("sound_" + a.text(0, "null")).as<OrbSound>() != nullptr);
    });
}
