/*
 * Runs the song menu, where two song buttons start a song, one button goes back, and a further
 * button to a second menu appears once unlocked. `create` builds the buttons and settles the
 * unlock from the scores and the save data. `update` handles clicks while `selectedSomethin` is
 * false and passes a chosen song to `selectSong`, which loads the chart into PlayState and begins
 * the change of state. The flag is what stops input on later frames while a transition runs.
 */
#include "states/FreeplayState.h"

#include "backend/TextUtil.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Difficulty.h"
#include "backend/GameLog.h"
#include "backend/Highscore.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/GlobalChanges.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbSave.h"
#include "runtime/Error.h"
#include "states/MainMenu2State.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"
#include "states/SongStart.h"

namespace {

// Only makes the sprite; the caller must add it to the state to have it drawn.
rt::Ref<OrbSprite> button(double x, double y, const std::string& image) {
    auto sprite = rt::make<OrbSprite>(x, y);
    sprite->loadGraphic(rt::Value(Paths::image(image)));
    sprite->antialiasing = menufx::antialiasing();
    return sprite;
}

// A button the state has not made (made by name and never created) is a null reference.
bool clicked(OrbSprite* sprite) { return OrbG::mouse->get_justPressed() && OrbG::mouse->overlaps(&rt::deref(sprite)); }

void hoverAlpha(OrbSprite* sprite) { rt::deref(sprite).set_alpha(OrbG::mouse->overlaps(sprite) ? 1 : 0.8); }

}  // namespace

// Shared by all instances and not tied to one menu's lifetime, so it has to be released through
// `destroyFreeplayVocals`.
rt::Ref<OrbSound> FreeplayState::vocals;

void FreeplayState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    OrbG::mouse->set_visible(true);

    bg = rt::make<OrbSprite>(0, 0);
    bg->set_frames(Paths::getSparrowAtlas("Hollowtinkers_Menu/Ek_Freeplay"));
    bg->animation->addByPrefix("idle", "ek-background", 24, true);
    bg->animation->play(std::string("idle"));
    bg->setGraphicSize(1280, 720);
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = menufx::antialiasing();
    add(bg.get());

    btnNP = button(180, 420, "Hollowtinkers_Menu/NP_FreeplayIcon");
    add(btnNP.get());
    btnTLM = button(830, 420, "Hollowtinkers_Menu/TLM_FreeplayIcon");
    add(btnTLM.get());
    backBtn = button(20, 20, "Hollowtinkers_Menu/Back");
    add(backBtn.get());

    // Difficulty 2 is the number `selectSong` gives to a "-hard" chart.
    const int32_t scoreNP = Highscore::getScore("nocturnal-protocol", 2);
    const int32_t scoreTLM = Highscore::getScore("the-lions-mouth", 2);
    const rt::Value saved = OrbG::save->get_data();
    // Both songs need a score above zero. The flag is flushed at once, so the unlock is written
    // out without waiting for another save.
    if (scoreNP > 0 && scoreTLM > 0 && !saved.isNull()) {
        rt::setField(saved, "menu2Unlocked", rt::Value(true));
        ClientPrefs::flushSave(*OrbG::save);
    }
    // Tests the saved flag, not the scores, so an earlier unlock still counts if the scores are
    // gone. Otherwise `btnNextKii` stays null, which is why `update` checks it before use.
    if (!saved.isNull() && rt::getField(saved, "menu2Unlocked") == rt::Value(true)) {
        btnNextKii = button(OrbG::width - 150, OrbG::height * 0.5 - 50, "Hollowtinkers_2_Menu/Next_Kii");
        add(btnNextKii.get());
    }
    MusicBeatState::create();
}

void FreeplayState::update(double elapsed) {
    const rt::Ref<OrbSound>& music = OrbG::sound->music;
    // Fades the music in by 0.5 a second, so from silence it takes 1.6 seconds to reach 0.8. It
    // stops rising once a choice is made.
    if (music && music->get_volume() < 0.8 && !selectedSomethin)
        music->set_volume(music->get_volume() + 0.5 * OrbG::elapsed);

    if (!selectedSomethin) {
        if (Controls::instance->get_BACK() || clicked(backBtn.get())) {
            selectedSomethin = true;
            menufx::playSound("cancelMenu");
            MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
        }
        if (clicked(btnNP.get())) selectSong("nocturnal-protocol");
        if (clicked(btnTLM.get())) selectSong("the-lions-mouth");
        if (btnNextKii && clicked(btnNextKii.get())) {
            selectedSomethin = true;
            menufx::playSound("confirmMenu");
            // The zoom and the fade below both last 1.5 seconds, so they end together; the change
            // of state is handed to the fade as its callback.
            OrbTween::tween(rt::Value(OrbG::camera), menufx::fields({{"zoom", 2.5}}), 1.5,
                            menufx::tweenOptions(OrbEase::expoIn));
            OrbG::camera->fade(0xFF000000, 1.5, false, menufx::action("toSecondMenu", [] {
                                   MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenu2State>())));
                               }));
        }
        hoverAlpha(btnNP.get());
        hoverAlpha(btnTLM.get());
        hoverAlpha(backBtn.get());
        if (btnNextKii) hoverAlpha(btnNextKii.get());
    }
    MusicBeatState::update(elapsed);
}

// Looks for the hard chart first and then the plain one: "nocturnal-protocol" tries
// "nocturnal-protocol-hard" with difficulty 2, then "nocturnal-protocol" with difficulty 1. The
// difficulty is set along with each attempt so that it matches the chart that was found.
void FreeplayState::selectSong(const std::string& name) {
    const std::string lower = TextUtil::toLower(name);
    PlayState::SONG = songstart::tryChart(lower + "-hard", lower);
    PlayState::storyDifficulty = 2;
    if (PlayState::SONG.isNull()) {
        PlayState::SONG = songstart::tryChart(lower, lower);
        PlayState::storyDifficulty = 1;
    }
    // Neither chart could be had. Returning before `selectedSomethin` is set keeps the menu
    // usable, so another song can be picked.
    if (PlayState::SONG.isNull()) {
        menufx::playSound("cancelMenu");
        return;
    }
    if (songstart::audioMissing(*this)) return;
    // Set only after the chart and audio checks have passed, because from here on `update` ignores
    // the buttons.
    selectedSomethin = true;
    menufx::playSound("confirmMenu");
    songstart::playAfterFade();
}

void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    // Dropping the reference makes a second call harmless: it finds null and skips the stop and
    // destroy.
    vocals = nullptr;
}

// Vocals a script sets are for song selection, after its song: they outlast the script.
[[maybe_unused]] static const bool kKeptPastTheScript = (GlobalChanges::keep("states.FreeplayState", "vocals"), true);

RT_REFLECT(FreeplayState, "states.FreeplayState", MusicBeatState) {
    using C = FreeplayState;
    r.construct([](rt::Args) { return rt::make<FreeplayState>(); });
    r.field("bg", &C::bg);
    r.field("backBtn", &C::backBtn);
    r.field("btnNP", &C::btnNP);
    r.field("btnTLM", &C::btnTLM);
    r.field("btnNextKii", &C::btnNextKii);
    r.field("selectedSomethin", &C::selectedSomethin);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("selectSong", &C::selectSong);
    r.staticField("vocals", &C::vocals);
    r.staticMethod("destroyFreeplayVocals", &C::destroyFreeplayVocals);
}
