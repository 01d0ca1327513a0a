/*
 * Registers the script callbacks that make atlas sprites, load their atlases and add animations to
 * them. The sprites live in the state's variables map under their tag, which is how the later
 * callbacks find the one that makeOrbAnimateSprite stored. An animation added while the sprite
 * shows nothing starts at once.
 */
#include "vorpalua/OrbAnimateFunctions.h"

#include <array>

#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ModchartAnimateSprite.h"

namespace {

VorpaOrbAnimate* atlasSprite(const std::string& tag) {
    // The typed cast gives null both for an unknown tag and for an object of another kind, so
    // callers need a single check.
    return rt::deref(MusicBeatState::getVariables()).get(tag).as<VorpaOrbAnimate>();
}

// Starts the new animation while nothing of the atlas plays: through the script sprite's own
// playAnim, so its offset applies.
void playIfIdle(VorpaOrbAnimate& sprite, const std::string& name) {
    if (sprite.anim->get_curSymbol()) return;
    // Calling anim->play directly on a script sprite would start the animation but leave its
    // stored offset unapplied.
    if (auto* scripted = dynamic_cast<ModchartAnimateSprite*>(&sprite)) scripted->playAnim(name, true);
    else sprite.anim->play(name, true);
}

}  // namespace

void OrbAnimateFunctions::implement(GroobaLua& script) {
    script.addCallback("makeOrbAnimateSprite", [](const LuaArgs& a) {
        std::string tag;
        // Dots separate the segments of object paths, so they are taken out of the tag:
        // "my.sprite" is stored as "mysprite", and that is the name later calls find it by.
        for (char c : a.text(0, "null"))
            if (c != '.') tag.push_back(c);
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        // A tag names one object, so an earlier holder is taken out of the state before its place
        // is reused; destroy comes last because remove still works with the object.
        if (const rt::Value old = variables->get(tag); !old.isNull()) {
            rt::callMethod(old, "kill", {});
            rt::callMethod(rt::Value(static_cast<const rt::Object*>(PlayState::instance)), "remove",
                           std::array{old, rt::Value(true)});
            rt::callMethod(old, "destroy", {});
        }
        auto sprite = rt::make<ModchartAnimateSprite>(a.number(1), a.number(2));
        // Without a folder argument the sprite starts with no atlas, and loadAnimateAtlas can
        // supply one later.
        if (const std::optional<std::string> folder = a.text(3)) Paths::loadAnimateAtlas(sprite, rt::Value(*folder));
        // The sprite is only stored under its tag here; this callback does not add it to the state
        // for drawing.
        variables->set(tag, rt::Value(sprite));
        sprite->active = true;
        return rt::Value();
    });
    script.addCallback("loadAnimateAtlas", [](const LuaArgs& a) {
        if (VorpaOrbAnimate* sprite = atlasSprite(a.text(0, "null")))
            Paths::loadAnimateAtlas(rt::Ref<VorpaOrbAnimate>(sprite), rt::Value(a.text(1, "null")), a.text(2), a.text(3));
        return rt::Value();
    });
    script.addCallback("addAnimationBySymbol", [](const LuaArgs& a) {
        VorpaOrbAnimate* sprite = atlasSprite(a.text(0, "null"));
        // False tells the script that the tag holds no atlas sprite; true means the add call was
        // made, not that the symbol was found.
        if (!sprite) return rt::Value(false);
        const std::string name = a.text(1, "null");
        sprite->anim->addBySymbol(name, a.text(2, "null"), a.number(3, 24), a.boolean(4), a.number(5), a.number(6));
        playIfIdle(*sprite, name);
        return rt::Value(true);
    });
    script.addCallback("addAnimationBySymbolIndices", [](const LuaArgs& a) {
        VorpaOrbAnimate* sprite = atlasSprite(a.text(0, "null"));
        if (!sprite) return rt::Value(false);
        const std::string name = a.text(1, "null");
        // The indices may be a list or text: "0, 2,0x10" becomes 0, 2, 16, and a missing argument
        // becomes the single frame 0.
        sprite->anim->addBySymbolIndices(name, a.text(2, "null"), LuaUtils::parseIndices(a.any(3)), a.number(4, 24),
                                         a.boolean(5), a.number(6), a.number(7));
        playIfIdle(*sprite, name);
        return rt::Value(true);
    });
}
