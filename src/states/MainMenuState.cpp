/*
 * Runs a vertical menu in which one index, curSelected, ties together the highlight, the sprite
 * and the name of the target screen. create builds one sprite per name in optionShifts and stores
 * the index in the sprite's ID; update moves the index by keys or pointer, and changeItem restyles
 * the sprites to match. selectItem starts the exit animation and a camera fade, and the fade's
 * callback makes the new state and switches to it. transitioning is set as soon as an exit begins,
 * so later updates skip input.
 */
#include "states/MainMenuState.h"

#include <cmath>

#include "backend/Controls.h"
#include "backend/Paths.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbPoint.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "options/OptionsState.h"
#include "states/CreditsState.h"
#include "states/FreeplayState.h"
#include "states/GalleryMenuState.h"
#include "states/MenuFx.h"
#include "states/TitleState.h"
#include "runtime/Numbers.h"

namespace {

constexpr const char* kMenuFolder = "Hollowtinkers_Menu/New/";

// The screen an item leads to; null for a name outside the menu.
rt::Ref<OrbState> targetOf(const std::string& item) {
    // Each match builds a new state, so this is called only when the switch is about to happen.
    if (item == "Menu_Freeplay") return rt::make<FreeplayState>();
    if (item == "Menu_Settings") return rt::make<OptionsState>();
    if (item == "Menu_Credits") return rt::make<CreditsState>();
    if (item == "Menu_Gallery") return rt::make<GalleryMenuState>();
    return nullptr;
}

rt::Ref<OrbSprite> animatedSprite(double x, double y, const std::string& atlas, const std::string& name,
                                  const std::string& prefix, double fps) {
    auto sprite = rt::make<OrbSprite>(x, y);
    // The order matters: addByPrefix looks up frames in the atlas just set, and play needs the
    // animation registered under its name.
    sprite->set_frames(Paths::getSparrowAtlas(kMenuFolder + atlas));
    sprite->animation->addByPrefix(name, prefix, fps, true);
    sprite->animation->play(name);
    return sprite;
}

}  // namespace

std::string MainMenuState::vorpaEngineVersion = "0.7.3";

// The order here is the order on screen, and each position becomes the ID of its item. A name
// added here also needs a branch in targetOf, or choosing it fades out and goes nowhere.
MainMenuState::MainMenuState()
    : optionShifts(rt::make<rt::Array>(std::initializer_list<rt::Value>{"Menu_Freeplay", "Menu_Settings",
                                                                        "Menu_Credits", "Menu_Gallery"})) {}

void MainMenuState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    OrbG::mouse->set_visible(true);
    // A playing track keeps playing; a stopped one starts the menu theme; none stays none.
    if (OrbG::sound->music && !OrbG::sound->music->get_playing())
        OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")), 1);
    MusicBeatState::create();

    bgLoop = animatedSprite(0, 0, "Menu_loop", "loop", "Background", 8);
    bgLoop->setGraphicSize(1280, 720);
    bgLoop->updateHitbox();
    bgLoop->antialiasing = menufx::antialiasing();
    add(bgLoop.get());

    skarrowWalk = animatedSprite(0, 30, "SkarrowWalk", "walk", "walk", 10);
    // The width is that of the loaded frame, so the frames must be set first. updateHitbox follows
    // each resize so that the sprite's bounds match its new size.
    skarrowWalk->setGraphicSize(std::floor(skarrowWalk->width * 1.85));
    skarrowWalk->updateHitbox();
    skarrowWalk->antialiasing = menufx::antialiasing();
    add(skarrowWalk.get());

    // Two plain C strings cannot be joined with +, so the folder is made a std::string first;
    // elsewhere the other operand already is one.
    popOverlay = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image(std::string(kMenuFolder) + "POP")));
    popOverlay->setGraphicSize(1280, 720);
    popOverlay->updateHitbox();
    popOverlay->antialiasing = menufx::antialiasing();
    add(popOverlay.get());

    menuItems = rt::make<OrbTypedGroup<OrbSprite>>();
    add(menuItems.get());
    const int32_t count = optionShifts->length();
    for (int32_t i = 0; i < count; ++i) {
        // Rows are 110 pixels apart, so four items land at y 220, 330, 440 and 550.
        auto item = rt::make<OrbSprite>(80, 220 + 110 * i);
        item->loadGraphic(rt::Value(Paths::image(kMenuFolder + optionShifts->get(i).toString())));
        item->antialiasing = menufx::antialiasing();
        item->setGraphicSize(std::floor(item->width * 0.75));
        item->updateHitbox();
        item->ID = i;
        menuItems->add(item.get());
    }
    // A step of 0 keeps the index and only applies the styles, so it has to come after all items
    // are in the group.
    changeItem(0);
}

void MainMenuState::changeItem(int32_t huh) {
    // With four items, 3 + 1 gives 4 and returns to 0, while 0 - 1 gives -1 and goes to 3. A
    // larger step is not wrapped by its remainder: 0 + 6 also gives 0. The saturating add keeps a
    // huge step from overflowing to the other sign.
    curSelected = rt::saturatingAdd(curSelected, huh);
    if (curSelected >= menuItems->length) curSelected = 0;
    else if (curSelected < 0) curSelected = menuItems->length - 1;
    menuItems->forEachMember([this](OrbSprite* item) {
        const bool highlighted = item->ID == curSelected;
        item->set_alpha(highlighted ? 1 : 0.6);
        const double scale = highlighted ? 0.82 : 0.75;
        item->scale->set(scale, scale);
        // The scale just changed, and update tests the pointer against these bounds.
        item->updateHitbox();
    });
}

void MainMenuState::update(double elapsed) {
    if (!transitioning) {
        Controls& controls = *Controls::instance;
        if (controls.get_UI_UP_P()) {
            menufx::playSound("scrollMenu");
            changeItem(-1);
        }
        if (controls.get_UI_DOWN_P()) {
            menufx::playSound("scrollMenu");
            changeItem(1);
        }
        // The pointer is read after the keys, so an item under it takes the highlight back from a
        // key press in the same frame.
        menuItems->forEachMember([this](OrbSprite* item) {
            if (!OrbG::mouse->overlaps(item)) return;
            if (item->ID != curSelected) {
                curSelected = item->ID;
                // The index was set directly, so a step of 0 is enough to restyle the items.
                changeItem(0);
                menufx::playSound("scrollMenu");
            }
            if (OrbG::mouse->get_justPressed()) selectItem();
        });
        if (controls.get_BACK()) {
            transitioning = true;
            menufx::playSound("cancelMenu");
            MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<TitleState>())));
        }
        if (controls.get_ACCEPT()) selectItem();
    }
    MusicBeatState::update(elapsed);
}

void MainMenuState::selectItem() {
    transitioning = true;
    menufx::playSound("confirmMenu");
    OrbSprite* chosen = nullptr;
    menuItems->forEachMember([&](OrbSprite* item) {
        if (item->ID == curSelected) chosen = item;
    });
    if (chosen) {
        OrbTween::tween(rt::Value(rt::Ref<OrbSprite>(chosen)), menufx::fields({{"scale.x", 1.3}, {"scale.y", 1.3}}), 0.5,
                        menufx::tweenOptions(OrbEase::expoOut));
        OrbTween::tween(rt::Value(rt::Ref<OrbSprite>(chosen)), menufx::fields({{"alpha", 0}}), 0.5,
                        menufx::tweenOptions(OrbEase::expoOut));
    }
    // The target is a multiple of the present scale: about 1.85 from create becomes about 4.6.
    OrbTween::tween(rt::Value(skarrowWalk),
                    menufx::fields({{"scale.x", skarrowWalk->scale->x * 2.5}, {"scale.y", skarrowWalk->scale->y * 2.5}}),
                    0.6, menufx::tweenOptions(OrbEase::expoIn));
    OrbTween::tween(rt::Value(skarrowWalk), menufx::fields({{"alpha", 0}}), 0.5, menufx::tweenOptions(OrbEase::quadIn));
    // The name is copied now because the fade's callback runs later and captures it by value. An
    // index outside the list yields a name that targetOf does not match, and then no switch takes
    // place.
    const std::string item = curSelected >= 0 && curSelected < optionShifts->length()
                                 ? optionShifts->get(curSelected).toString()
                                 : std::string();
    OrbG::camera->fade(0xFF000000, 0.6, false, menufx::action("chosen", [item] {
                           if (const rt::Ref<OrbState> target = targetOf(item))
                               MusicBeatState::switchState(NextState(target));
                       }));
}

RT_REFLECT(MainMenuState, "states.MainMenuState", MusicBeatState) {
    using C = MainMenuState;
    r.construct([](rt::Args) { return rt::make<MainMenuState>(); });
    r.field("curSelected", &C::curSelected);
    r.field("menuItems", &C::menuItems);
    r.field("optionShifts", &C::optionShifts);
    r.field("bgLoop", &C::bgLoop);
    r.field("skarrowWalk", &C::skarrowWalk);
    r.field("popOverlay", &C::popOverlay);
    r.field("transitioning", &C::transitioning);
    r.method("create", &C::create);
    r.method("update", &C::update);
    // The listed 0 is the default for a call by name without a step, matching the one in the
    // class.
    r.method("changeItem", &C::changeItem, {0});
    r.method("selectItem", &C::selectItem);
    r.staticField("vorpaEngineVersion", &C::vorpaEngineVersion);
}
