/*
 * Builds the backdrop and keeps handles to the three bobbing sprites, so that countdown ticks and
 * song beats can both drive them through everyoneDance. A "Hey!" event interrupts the lower crowd
 * with its cheer, unless the event names the player alone. In story mode, create also registers an
 * end callback. That callback passes straight on to endSong unless the next song in the playlist
 * is "frost-nightmare", in which case a blackout delays endSong by 1.5 seconds.
 */
#include "states/stages/Mall.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"

void Mall::create() {
    add(StageKit::scaledStill("christmas/bgWalls", -1000, -500, 0.2, 0.8));
    if (!ClientPrefs::data->lowQuality) {
        upperBoppers = rt::make<BGSprite>(std::string("christmas/upperBop"), -240, -90, 0.33, 0.33,
                                          std::vector<std::string>{"Upper Crowd Bob"});
        upperBoppers->setGraphicSize(static_cast<int32_t>(upperBoppers->width * 0.85));
        upperBoppers->updateHitbox();
        add(upperBoppers);
        add(StageKit::scaledStill("christmas/bgEscalator", -1100, -600, 0.3, 0.9));
    }
    add(rt::make<BGSprite>(std::string("christmas/christmasTree"), 370, -250, 0.4, 0.4));
    bottomBoppers = rt::make<MallCrowd>(-300, 140);
    add(bottomBoppers);
    add(rt::make<BGSprite>(std::string("christmas/fgSnow"), -600, 700));
    santa = rt::make<BGSprite>(std::string("christmas/santa"), -840, 150, 1, 1,
                               std::vector<std::string>{"santa idle in fear"});
    add(santa);
    // The result is dropped: this only requests the sound while the stage is built, under the same
    // name that gingerbreadEndCutscene plays later.
    Paths::sound("Lights_Shut_off");
    setDefaultGF("gf-christmas");
    if (PlayState::isStoryMode && !PlayState::seenCutscene)
        setEndCallback(StageKit::callback("gingerbreadEndCutscene",
                                          [self = rt::Ref<Mall>(this)] { self->gingerbreadEndCutscene(); }));
}

void Mall::countdownTick(Countdown, int32_t) { everyoneDance(); }

void Mall::beatHit() { everyoneDance(); }

// The cast gives the braced list a single element type, without which the loop would not compile.
// The upper crowd is null with low quality, so the pointers go through intact before use.
void Mall::everyoneDance() {
    // Whichever of them a script left here.
    for (BGSprite* dancer : {upperBoppers.get(), static_cast<BGSprite*>(bottomBoppers.get()), santa.get()})
        if (intact(dancer)) dancer->dance(true);
}

void Mall::eventCalled(const std::string& eventName, const std::string& value1, const std::string&,
                       std::optional<double>, std::optional<double> flValue2, double) {
    if (eventName != "Hey!") return;
    // Trimming and lower-casing let " BF " match "bf"; an empty or unknown name goes on to the
    // cheer.
    const std::string who = TextUtil::trim(TextUtil::toLower(value1));
    // These address the player alone, whose cheer the play state handles.
    if (who == "0" || who == "bf" || who == "boyfriend") return;
    bottomBoppers->animation->play(std::string("hey"), true);
    // An event without a second number sets the timer to 0.
    bottomBoppers->heyTimer = flValue2.value_or(0);
}

void Mall::gingerbreadEndCutscene() {
    // Entry 1 is taken as the next song, so the song that has just ended must still be entry 0
    // here. A null playlist or one with a single entry gives a null value and ends the song at
    // once.
    const rt::Ref<rt::Array>& playlist = PlayState::storyPlaylist;
    const rt::Value next = playlist && playlist->length() > 1 ? playlist->get(1) : rt::Value();
    if (next.isNull() || Paths::formatToSongPath(next.toString()) != "frost-nightmare") {
        endSong();
        return;
    }
    StageKit::playSound("Lights_Shut_off");
    const double zoom = OrbG::camera->zoom;
    // At zoom 1 this spans from one screen width left of the origin to two widths right of it, and
    // likewise vertically. The zero scroll factor keeps it there wherever the camera has moved.
    auto black = rt::make<OrbSprite>(-OrbG::width * zoom, -OrbG::height * zoom);
    black->makeGraphic(OrbG::width * 3, OrbG::height * 3, 0xFF000000);
    black->scrollFactor->set(0, 0);
    add(black);
    if (const auto hud = get_camHUD()) hud->set_visible(false);
    set_inCutscene(true);
    set_canPause(false);
    rt::make<OrbTimer>()->start(1.5, StageKit::callback("lightsOut", [self = rt::Ref<Mall>(this)] { self->endSong(); }));
}

RT_REFLECT(Mall, "states.stages.Mall", BaseStage) {
    using C = Mall;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("upperBoppers", &C::upperBoppers);
    r.field("bottomBoppers", &C::bottomBoppers);
    r.field("santa", &C::santa);
    r.method("create", &C::create);
    r.method("countdownTick", &C::countdownTick);
    r.method("beatHit", &C::beatHit);
    r.method("eventCalled", &C::eventCalled);
    r.method("everyoneDance", &C::everyoneDance);
    r.method("gingerbreadEndCutscene", &C::gingerbreadEndCutscene);
}
