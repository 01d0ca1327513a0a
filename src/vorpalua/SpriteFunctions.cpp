/*
 * Creates sprites for scripts, puts them in the scene, changes their graphics and removes them.
 * Creation and display are separate steps: the make functions only store a sprite in the
 * script-variables map under its tag, and addLuaSprite later takes it from there and hands it to
 * addToScene. The map is also what the existence checks read. Functions that are given an unknown
 * tag or path leave everything as it is.
 */
#include "vorpalua/SpriteFunctions.h"

#include <algorithm>
#include <array>
#include <functional>

#include "backend/CoolUtil.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/OrbSprite.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ObjectLookup.h"

namespace {

// Null when nothing is stored under the key, which the callers' casts then turn into a null
// pointer.
rt::Value stored(const std::string& key) { return rt::deref(MusicBeatState::getVariables()).get(key); }

}  // namespace

namespace {

// A script sprite at (x, y) under the tag (dots removed), replacing a sprite of that tag; its
// graphic comes from `load` when an image is given.
void makeScriptSprite(const LuaArgs& a, const std::function<void(const rt::Ref<OrbSprite>&, const std::string&)>& load) {
    // The tag "my.sprite" is stored as "mysprite", and addLuaSprite must be given that second form
    // because it looks the tag up exactly as written.
    std::string tag;
    for (char c : a.text(0, "null"))
        if (c != '.') tag.push_back(c);
    // The old object goes before the new one is stored; afterwards the tag would name the new
    // sprite.
    LuaUtils::destroyObject(tag);
    // The class is found by its registered name and constructed through reflection, with the
    // position as its two arguments.
    const rt::ClassInfo& spriteClass = rt::deref(rt::ClassInfo::byName("vorpalua.ModchartSprite"));
    const std::array position{rt::Value(a.number(2)), rt::Value(a.number(3))};
    const rt::Ref<OrbSprite> sprite(spriteClass.construct(position).as<OrbSprite>());
    if (const std::string image = a.text(1, ""); !image.empty()) load(sprite, image);
    // Stored but not yet shown, so a script can set the sprite up before adding it.
    rt::deref(MusicBeatState::getVariables()).set(tag, rt::Value(sprite));
}

}  // namespace

// Puts an object at the end of the scene's members, or, when not on top, at the place of the
// lowest character group so that it is drawn behind the characters. While the player is dead the
// game over screen and its boyfriend take the roles of the scene and the group.
void SpriteFunctions::addToScene(const rt::Value& object, bool onTop) {
    const rt::Value target = LuaUtils::getTargetInstance();
    if (onTop) {
        rt::callMethod(target, "add", std::array{object});
        return;
    }
    // Without a play state this is false, and the object goes to the ordinary target instance.
    const bool dead = PlayState::instance && rt::getField(rt::Value(PlayState::instance), "isDead").toBool();
    const rt::Value container = dead ? LuaUtils::staticOf("substates.GameOverSubstate", "instance") : target;
    const rt::Value before = dead ? rt::getProperty(container, "boyfriend") : LuaUtils::getLowestCharacterGroup();
    const rt::Array& members = rt::deref(rt::getProperty(container, "members").asArray());
    const auto at = std::find(members.items.begin(), members.items.end(), before);
    // With members {sky, floor, group} and the group as the mark, the index is 2, the place the
    // group itself holds. If the mark is not among the members, insert is given -1.
    const int32_t index = at == members.items.end() ? -1 : static_cast<int32_t>(at - members.items.begin());
    rt::callMethod(container, "insert", std::array{rt::Value(index), object});
}

void SpriteFunctions::implement(GroobaLua& script) {
    script.addCallback("makeLuaSprite", [](const LuaArgs& a) {
        makeScriptSprite(a, [](const rt::Ref<OrbSprite>& sprite, const std::string& image) {
            sprite->loadGraphic(rt::Value(Paths::image(image)));
        });
        return rt::Value();
    });
    script.addCallback("makeAnimatedLuaSprite", [](const LuaArgs& a) {
        const std::string kind = a.text(4, "auto");
        // Capturing the local by reference works because makeScriptSprite calls the loader before
        // it returns and does not keep it.
        makeScriptSprite(a, [&kind](const rt::Ref<OrbSprite>& sprite, const std::string& image) {
            LuaUtils::loadFrames(sprite, image, kind);
        });
        return rt::Value();
    });
    script.addCallback("addLuaSprite", [](const LuaArgs& a) {
        const rt::Value sprite = rt::deref(MusicBeatState::getVariables()).get(a.text(0, "null"));
        // The cast filters out a missing tag and variables that are not sprites.
        if (sprite.as<OrbSprite>()) addToScene(sprite, a.boolean(1));
        return rt::Value();
    });
    script.addCallback("removeLuaSprite", [](const LuaArgs& a) {
        const std::string tag = a.text(0, "null");
        const rt::Value sprite = LuaUtils::getObjectDirectly(tag);
        if (!sprite.as<OrbSprite>()) return rt::Value();
        // The third argument names another container, such as a group the sprite was put in; left
        // out, the current scene is used.
        const rt::Value container = a.has(2) ? LuaUtils::getObjectDirectly(a.text(2, "null")) : LuaUtils::getTargetInstance();
        rt::callMethod(container, "remove", std::array{sprite, rt::Value(true)});
        // On by default. With false the sprite only leaves its container and keeps its tag, so
        // addLuaSprite can show it again.
        if (a.boolean(1, true)) {
            // The entry is dropped before the sprite is destroyed, so the map never offers a
            // destroyed one; the local value still refers to it for the next line.
            rt::deref(MusicBeatState::getVariables()).remove(tag);
            sprite.as<OrbSprite>()->destroy();
        }
        return rt::Value();
    });
    script.addCallback("makeGraphic", [](const LuaArgs& a) {
        // Left out, the sizes default to 256 and the colour to white.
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
        // The flag is true if either size is nonzero: 32 by 0 gives true, 0 by 0 gives false and
        // loads the image as one plain picture.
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
        // An empty or missing list ends the call here, so the sprite keeps the frames it has.
        if (!sprite.as<OrbSprite>() || !images || images->length() == 0) return rt::Value();
        std::vector<std::string> keys;
        for (const rt::Value& image : images->items) keys.push_back(image.toString());
        // Set by name through reflection, with all the listed images combined into one set of
        // frames.
        rt::setProperty(sprite, "frames", rt::Value(Paths::getMultiAtlas(keys)));
        return rt::Value();
    });
    script.addCallback("luaSpriteExists", [](const LuaArgs& a) {
        // True just for script-made sprites; another kind of object stored under the tag does not
        // count.
        return rt::Value(ObjectLookup::isScriptSprite(stored(a.text(0, "null"))));
    });
    script.addCallback("luaTextExists", [](const LuaArgs& a) {
        return rt::Value(stored(a.text(0, "null")).as<OrbText>() != nullptr);
    });
    // The tag as written: a sound kept under a formatted tag holding a blank or a dot is not found.
    script.addCallback("luaSoundExists", [](const LuaArgs& a) {
        return rt::Value(stored("sound_" + a.text(0, "null")).as<OrbSound>() != nullptr);
    });
}
