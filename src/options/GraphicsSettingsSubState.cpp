/*
 * Builds the graphics page and the character that previews smoothing. The character is made first,
 * the rows follow, and it joins the page's members after build has run. The position of the
 * smoothing row is noted while the list grows, and changeSelection compares the selection with it
 * to show or hide the character. The two callbacks read the stored settings and apply them, one to
 * the page's sprites and one through ClientPrefs.
 */
#include "options/GraphicsSettingsSubState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Language.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/text/OrbText.h"
#include "states/MenuFx.h"

GraphicsSettingsSubState::GraphicsSettingsSubState() {
    title = Language::getPhrase("graphics_menu", rt::Value("Graphics Settings"));
    rpcTitle = "Graphics Settings Menu";

    boyfriend = rt::make<Character>(840, 170, "bf", true);
    // Scales to three quarters of the width in whole pixels: 410 wide becomes floor(307.5) = 307.
    // updateHitbox follows so that the hitbox matches the new size.
    boyfriend->setGraphicSize(std::floor(boyfriend->width * 0.75));
    boyfriend->updateHitbox();
    boyfriend->dance();
    // The callback takes a bare pointer because an owning reference would let the character keep
    // itself alive through its own animation controller.
    Character* dancer = boyfriend.get();
    boyfriend->animation->finishCallback =
        rt::Value(rt::makeFunction("danceAgain", 1, [dancer](std::span<const rt::Value>) {
            // Starting the dance again when an animation ends keeps the preview moving without a
            // beat to drive it.
            dancer->dance();
            return rt::Value();
        }));
    boyfriend->set_visible(false);

    addOption(rt::make<Option>("Low Quality",
                               "If checked, disables some background details,\ndecreases loading times and improves performance.",
                               "lowQuality"));
    auto smoothing = rt::make<Option>(
        "Anti-Aliasing", "If unchecked, disables anti-aliasing, increases performance\nat the cost of sharper visuals.",
        "antialiasing");
    smoothing->onChange = menufx::action("onChangeAntiAliasing", [this] { onChangeAntiAliasing(); });
    addOption(smoothing);
    // Must be read right after the smoothing row is added and before the next one. With Low
    // Quality ahead of it, the position is 1.
    antialiasingOption = optionsArray->length() - 1;
    addOption(rt::make<Option>(
        "Shaders", "If unchecked, disables shaders.\nIt's used for some visual effects, and also CPU intensive for weaker PCs.",
        "shaders"));
    addOption(rt::make<Option>("GPU Caching",
                               "If checked, allows the GPU to be used for caching textures, decreasing RAM usage.\nDon't "
                               "turn this on if you have a shitty Graphics Card.",
                               "cacheOnGPU"));
    auto framerate = addOption(rt::make<Option>("Framerate", "Pretty self explanatory, isn't it?", "framerate", OptionType::INT));
    framerate->minValue = rt::Value(ClientPrefs::kLeastFramerate);
    framerate->maxValue = rt::Value(ClientPrefs::kMostFramerate);
    // The refresh-rate hook may be unset. The 0 used then is lifted to the lowest allowed frame
    // rate by the clamp below.
    const int32_t refresh = ClientPrefs::displayRefreshRate ? ClientPrefs::displayRefreshRate() : 0;
    framerate->defaultValue = rt::Value(std::clamp(refresh, ClientPrefs::kLeastFramerate, ClientPrefs::kMostFramerate));
    framerate->displayFormat = "%v FPS";
    framerate->onChange = menufx::action("onChangeFramerate", [this] { onChangeFramerate(); });

    build();
    // Index 1 makes the character the second member, ahead of what build put from that position
    // on.
    insert(1, boyfriend.get());
}

void GraphicsSettingsSubState::changeSelection(int32_t change) {
    // The base call comes first because it settles curSelected, which the comparison needs. The
    // character must exist by then, as it is used without a check.
    BaseOptionsMenu::changeSelection(change);
    boyfriend->set_visible(curSelected == antialiasingOption);
}

void GraphicsSettingsSubState::onChangeAntiAliasing() {
    const bool smooth = ClientPrefs::data->antialiasing;
    for (const rt::Value& member : members->items) {
        // The cast gives null for members that are not sprites, and text is left out by the second
        // test. Just the page's direct members are visited, not what a group among them holds.
        auto* sprite = member.as<OrbSprite>();
        if (sprite && !member.as<OrbText>()) sprite->antialiasing = smooth;
    }
}

void GraphicsSettingsSubState::onChangeFramerate() { ClientPrefs::applyFramerate(ClientPrefs::data->framerate); }

RT_REFLECT(GraphicsSettingsSubState, "options.GraphicsSettingsSubState", BaseOptionsMenu) {
    using C = GraphicsSettingsSubState;
    r.construct([](rt::Args) { return rt::make<GraphicsSettingsSubState>(); });
    r.field("antialiasingOption", &C::antialiasingOption);
    r.field("boyfriend", &C::boyfriend);
    // The listed 0 gives scripts the same default argument as the C++ declaration.
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("onChangeAntiAliasing", &C::onChangeAntiAliasing);
    r.method("onChangeFramerate", &C::onChangeFramerate);
}
