/*
 * Builds a battlefield in layers and keeps its props moving with the music. `create` adds the
 * scenery from back to front, fills the foreground group and picks the song's intro; `createPost`
 * puts that group in front and, if the speaker character is present, has `spawnGunners` turn its
 * notes into running soldiers. Beats and even countdown ticks both lead to `everyoneDance`. Intro
 * callbacks go through `linked`, which reaches the stage by a shared link that the destructor
 * clears.
 */
#include "states/stages/Tank.h"

#include "backend/ClientPrefs.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/Intact.h"
#include "states/PlayState.h"
#include "states/stages/StageKit.h"

namespace {

// Wraps a single animation name in the list the sprite expects. The smoke passes `loop` as true;
// the watchtower and foreground tanks leave it false and are set going by `everyoneDance`.
rt::Ref<BGSprite> animated(const char* image, double x, double y, double scrollX, double scrollY, const char* anim,
                           bool loop = false) {
    return rt::make<BGSprite>(std::string(image), x, y, scrollX, scrollY, std::vector<std::string>{anim}, loop);
}

}  // namespace

// Callbacks may still hold the link after the stage is gone; with the target cleared they find
// nothing and do nothing.
Tank::~Tank() { _link->target = nullptr; }

rt::Value Tank::linked(const char* name, std::function<void(Tank&)> action) const {
    // Captures the link instead of the stage, because the stage owns the runner that can hold
    // these callbacks, and a strong reference would close a cycle. `hold` gives a reference that
    // keeps the stage alive while the action runs.
    return StageKit::callback(name, [link = _link, action = std::move(action)] {
        if (const rt::Ref<Tank> stage = link->hold()) action(*stage);
    });
}

void Tank::create() {
    const bool full = !ClientPrefs::data->lowQuality;
    add(rt::make<BGSprite>(std::string("tankSky"), -400, -400, 0, 0));
    if (full) {
        const int32_t cloudX = OrbG::random->int_(-700, -100);
        const int32_t cloudY = OrbG::random->int_(-20, 20);
        auto clouds = rt::make<BGSprite>(std::string("tankClouds"), cloudX, cloudY, 0.1, 0.1);
        // Velocity is applied in a sprite's update, which an inactive sprite doesn't get, so the
        // clouds must be active to drift.
        clouds->set_active(true);
        clouds->velocity->x = OrbG::random->float_(5, 15);
        add(clouds);
        add(StageKit::scaledStill("tankMountains", -300, -20, 0.2, 1.2));
        add(StageKit::scaledStill("tankBuildings", -200, 0, 0.3, 1.1));
    }
    add(StageKit::scaledStill("tankRuins", -200, 0, 0.35, 1.1));
    if (full) {
        add(animated("smokeLeft", -200, -100, 0.4, 0.4, "SmokeBlurLeft", true));
        add(animated("smokeRight", 1100, -100, 0.4, 0.4, "SmokeRight", true));
        tankWatchtower = animated("tankWatchtower", 100, 50, 0.5, 0.5, "watchtower gradient color");
        add(tankWatchtower);
    }
    tankGround = rt::make<BackgroundTank>();
    add(tankGround);
    // Added while still empty to fix its depth: soldiers that join later draw over the rolling
    // tank but behind the ground.
    gunnerRun = rt::make<OrbTypedGroup<GunnersBG>>();
    add(gunnerRun);
    add(StageKit::scaledStill("tankGround", -420, -150, 1, 1.15));

    // Filled here but added to the stage only in `createPost`, so that it ends up in front of the
    // characters.
    foregroundSprites = rt::make<OrbTypedGroup<BGSprite>>();
    // Rows are in drawing order, so "tank3" lies over the rest. With low quality the `fullOnly`
    // rows are left out, and "tank0", "tank2" and "tank5" remain.
    const struct {
        const char* image;
        double x, y, scrollX, scrollY;
        const char* anim;
        bool fullOnly;
    } tanks[] = {{"tank0", -500, 650, 1.7, 1.5, "fg", false},         {"tank1", -300, 750, 2, 0.2, "fg", true},
                 {"tank2", 450, 940, 1.5, 1.5, "foreground", false}, {"tank4", 1300, 900, 1.5, 1.5, "fg", true},
                 {"tank5", 1620, 700, 1.5, 1.5, "fg", false},        {"tank3", 1300, 1200, 3.5, 2.5, "fg", true}};
    for (const auto& t : tanks)
        if (full || !t.fullOnly)
            foregroundSprites->add(animated(t.image, t.x, t.y, t.scrollX, t.scrollY, t.anim).get());

    const std::string song = get_songName().toString();
    // This choice matters later: `createPost` spawns soldiers only when it finds a "vira-speaker"
    // character in the group.
    setDefaultGF(song == "overload" ? "vira-speaker" : "gf-gunners");
    if (!PlayState::isStoryMode || PlayState::seenCutscene) return;
    if (song == "grumble") setStartCallback(linked("grumbleIntro", [](Tank& self) { self.grumbleIntro(); }));
    else if (song == "cannons") setStartCallback(linked("cannonsIntro", [](Tank& self) { self.cannonsIntro(); }));
    else if (song == "overload") setStartCallback(linked("overloadIntro", [](Tank& self) { self.overloadIntro(); }));
}

void Tank::createPost() {
    add(foregroundSprites);
    if (ClientPrefs::data->lowQuality) return;
    const rt::Ref<OrbTypedSpriteGroup> girlfriends = get_gfGroup();
    if (!girlfriends) return;
    for (const rt::Value& member : girlfriends->get_members()->items) {
        // Members that are null or of another type come out as null here and are passed over.
        const Character* character = member.as<Character>();
        if (character && character->curCharacter == "vira-speaker") {
            spawnGunners();
            return;
        }
    }
}

void Tank::spawnGunners() {
    auto first = rt::make<GunnersBG>(20, 500, true);
    first->resetShit(20, 1500, true);
    first->strumTime = 10;
    first->set_visible(false);
    gunnerRun->add(first.get());
    // Without notes the group holds just the hidden soldier added above.
    if (!GunnersBG::animationNotes) return;
    for (const rt::Value& entry : GunnersBG::animationNotes->items) {
        // Keeps about 16 in 100 notes, so 500 notes give roughly 80 soldiers.
        if (OrbG::random->float_(0, 100) >= 16) continue;
        // `recycle` may return a soldier used before, so its time, position and direction flag are
        // all set again below.
        GunnersBG* soldier = gunnerRun->recycle([] { return rt::make<GunnersBG>(0, 0, false); });
        const rt::Array* note = entry.asArray();
        const rt::Value lane = note ? note->get(1) : rt::Value();
        soldier->strumTime = note ? note->get(0).toFloat() : 0;
        // Lanes 0 and 1 give true; higher lanes, a missing lane or an entry that isn't an array
        // give false. The height falls between 250 and 300.
        soldier->resetShit(500, 200 + OrbG::random->int_(50, 100), !lane.isNull() && lane.toFloat() < 2);
        gunnerRun->add(soldier);
    }
}

void Tank::countdownTick(Countdown, int32_t num) {
    // Ticks 0, 2 and 4 dance, 1 and 3 don't.
    if ((num & 1) == 0) everyoneDance();
}

void Tank::beatHit() { everyoneDance(); }

// The group and its sprites are tested on every call, since the fields are also open to scripts by
// name and may change between beats.
void Tank::everyoneDance() {
    if (!ClientPrefs::data->lowQuality && intact(tankWatchtower.get())) tankWatchtower->dance();
    if (!intact(foregroundSprites.get())) return;
    foregroundSprites->forEachMember([](BGSprite* sprite) {
        if (intact(sprite)) sprite->dance();
    });
}

// `spawnGunners`, the finish and skip steps and the animation listener have no entry here, so they
// can't be reached by name.
RT_REFLECT(Tank, "states.stages.Tank", BaseStage) {
    using C = Tank;
    r.construct([](rt::Args) { return BaseStage::build<C>(); });
    r.field("tankWatchtower", &C::tankWatchtower);
    r.field("tankGround", &C::tankGround);
    r.field("gunnerRun", &C::gunnerRun);
    r.field("foregroundSprites", &C::foregroundSprites);
    r.field("cutsceneHandler", &C::cutsceneHandler);
    r.field("gunner", &C::gunner);
    r.field("vira", &C::vira);
    r.field("boyfriendCutscene", &C::boyfriendCutscene);
    r.field("audioPlaying", &C::audioPlaying);
    r.field("dualWieldAnimPlayed", &C::dualWieldAnimPlayed);
    r.method("create", &C::create);
    r.method("createPost", &C::createPost);
    r.method("countdownTick", &C::countdownTick);
    r.method("beatHit", &C::beatHit);
    r.method("everyoneDance", &C::everyoneDance);
    r.method("prepareCutscene", &C::prepareCutscene);
    r.method("grumbleIntro", &C::grumbleIntro);
    r.method("cannonsIntro", &C::cannonsIntro);
    r.method("overloadIntro", &C::overloadIntro);
    r.method("zoomBack", &C::zoomBack);
}
