/*
 * Builds a menu whose buttons and song panel sit in one column of sprites that moves up or down by
 * 800 pixels. create places the sprites, and update reads the pointer each frame and calls
 * goToFreeplay, goToMenu or selectSong; the first two move the column through slide. inFreeplay
 * decides which buttons answer a click, and transitioning stops clicks once the state is being
 * left. create must run before update, which uses the sprites without a null check.
 */
#include "states/MainMenu2State.h"

#include <cmath>

#include "backend/TextUtil.h"
#include "backend/Paths.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"
#include "states/SongStart.h"
#include "runtime/Error.h"

namespace {

rt::Ref<OrbSprite> picture(double x, double y, const std::string& image) {
    auto sprite = rt::make<OrbSprite>(x, y);
    sprite->loadGraphic(rt::Value(Paths::image("Hollowtinkers_2_Menu/" + image)));
    sprite->antialiasing = menufx::antialiasing();
    return sprite;
}

// Tests only whether the pointer is over the sprite; update checks the press itself.
bool clicked(OrbSprite* sprite) { return OrbG::mouse->overlaps(sprite); }

}  // namespace

void MainMenu2State::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    OrbG::mouse->set_visible(true);
    if (OrbG::sound->music) OrbG::sound->music->stop();
    OrbG::sound->playMusic(rt::Value(Paths::music("MainMenu2")), 1);

    static const char* const kBackgrounds[] = {"MainMenu_Ek", "MainMenu_Pembo", "MainMenu_Mevvo"};
    // A draw of 1 to 3 becomes index 0 to 2, so the range must change with the list.
    bg = picture(0, 0, kBackgrounds[OrbG::random->int_(1, 3) - 1]);
    // The extra 15 percent is slack for the sway: at a width of 1280 the picture is 1472 wide, 96
    // to spare on each side, while a scroll of 640 at factor 0.04 shifts it by about 26.
    bg->setGraphicSize(std::floor(OrbG::width * 1.15));
    bg->updateHitbox();
    bg->screenCenter();
    bg->scrollFactor->set(0.04, 0.04);
    add(bg.get());

    titleKii = picture(0, 40, "Title_Kii");
    titleKii->screenCenter(0x01);
    btnFreeplay = picture(230, 260, "M_Freeplay");
    btnSettings = picture(230, 380, "M_Settings");
    btnQuit = picture(230, 500, "M_Quit");
    // The sprites from here on start below a 720 pixel screen; slide(-800) takes this one from 960
    // to 160 and btnMP from 1080 to 280.
    txtSelect = picture(0, 960, "F_Select");
    txtSelect->screenCenter(0x01);
    btnMP = picture(180, 1080, "F_MP");
    btnBack = picture(0, 1360, "F_Back");
    btnBack->screenCenter(0x01);
    photoMP = picture(650, 1050, "F_MPPhoto");
    photoMP->set_visible(false);
    for (OrbSprite* sprite : {titleKii.get(), btnFreeplay.get(), btnSettings.get(), btnQuit.get(), txtSelect.get(),
                              btnMP.get(), btnBack.get(), photoMP.get()}) {
        sprite->scrollFactor->set(0.08, 0.08);
        add(sprite);
    }

    tvOverlay = picture(0, 0, "tv_overlay");
    tvOverlay->setGraphicSize(OrbG::width, OrbG::height);
    tvOverlay->updateHitbox();
    tvOverlay->screenCenter();
    tvOverlay->scrollFactor->set(0, 0);
    tvOverlay->set_alpha(0.85);
    add(tvOverlay.get());
    MusicBeatState::create();
}

void MainMenu2State::update(double elapsed) {
    OrbBasePoint& scroll = *OrbG::camera->scroll;
    // Closes part of the gap to the pointer's offset from the screen centre. With a width of 1280,
    // the pointer at 960 and 0.02 seconds elapsed, the target is 320 and a tenth of the gap is
    // covered, so scroll.x goes from 0 to 32.
    scroll.x += (OrbG::mouse->screenX - OrbG::width * 0.5 - scroll.x) * elapsed * 5;
    scroll.y += (OrbG::mouse->screenY - OrbG::height * 0.5 - scroll.y) * elapsed * 5;

    const bool leaving = transitioning;
    const bool panel = inFreeplay;
    const bool click = OrbG::mouse->get_justPressed();
    if (!leaving && panel) {
        photoMP->set_visible(OrbG::mouse->overlaps(btnMP.get()));
        if (click && clicked(btnMP.get())) {
            selectSong("morning-patrol");
        } else if (click && clicked(btnBack.get())) {
            menufx::playSound("cancelMenu");
            goToMenu();
        }
    } else if (!leaving && click) {
        if (clicked(btnFreeplay.get())) {
            menufx::playSound("confirmMenu");
            goToFreeplay();
        } else if (clicked(btnSettings.get())) {
            menufx::playSound("cancelMenu");
        } else if (clicked(btnQuit.get())) {
            transitioning = true;
            menufx::playSound("cancelMenu");
            // MainMenuState::create starts its theme only when a track exists and is not playing,
            // so this stop is what lets it start.
            if (OrbG::sound->music) OrbG::sound->music->stop();
            scroll.set(0, 0);
            MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
        }
    }
    MusicBeatState::update(elapsed);
}

void MainMenu2State::slide(double dy) {
    // titleKii and bg are left out, so they stay in place while the column moves.
    for (OrbSprite* sprite :
         {btnFreeplay.get(), btnSettings.get(), btnQuit.get(), txtSelect.get(), btnMP.get(), btnBack.get(), photoMP.get()})
        OrbTween::tween(rt::Value(rt::Ref<OrbSprite>(sprite)), menufx::fields({{"y", rt::deref(sprite).y + dy}}), 0.6,
                        menufx::tweenOptions(OrbEase::expoOut));
}

void MainMenu2State::goToFreeplay() {
    inFreeplay = true;
    slide(-800);
}

void MainMenu2State::goToMenu() {
    inFreeplay = false;
    slide(800);
    // update changes the photo's visibility only while the panel is open, so nothing else would
    // hide it after this.
    photoMP->set_visible(false);
}

void MainMenu2State::selectSong(const std::string& name) {
    const std::string lower = TextUtil::toLower(name);
    // SONG is overwritten even when the song is then refused. Both refusals return before
    // transitioning is set, so the menu keeps taking clicks.
    PlayState::SONG = songstart::tryChart(lower + "-hard", lower);
    if (PlayState::SONG.isNull()) {
        menufx::playSound("cancelMenu");
        return;
    }
    if (songstart::audioMissing(*this)) return;
    PlayState::storyDifficulty = 2;
    transitioning = true;
    menufx::playSound("confirmMenu");
    OrbG::camera->scroll->set(0, 0);
    songstart::playAfterFade();
}

RT_REFLECT(MainMenu2State, "states.MainMenu2State", MusicBeatState) {
    using C = MainMenu2State;
    r.construct([](rt::Args) { return rt::make<MainMenu2State>(); });
    r.field("bg", &C::bg);
    r.field("titleKii", &C::titleKii);
    r.field("btnFreeplay", &C::btnFreeplay);
    r.field("btnSettings", &C::btnSettings);
    r.field("btnQuit", &C::btnQuit);
    r.field("txtSelect", &C::txtSelect);
    r.field("btnMP", &C::btnMP);
    r.field("photoMP", &C::photoMP);
    r.field("btnBack", &C::btnBack);
    r.field("tvOverlay", &C::tvOverlay);
    r.field("inFreeplay", &C::inFreeplay);
    r.field("transitioning", &C::transitioning);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("goToFreeplay", &C::goToFreeplay);
    r.method("goToMenu", &C::goToMenu);
    r.method("selectSong", &C::selectSong);
}
