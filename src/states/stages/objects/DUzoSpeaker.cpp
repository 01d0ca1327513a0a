/*
 * Builds the speaker from layered sprites and leaves its animations resting on their last frames.
 * Parts are added from back to front, so the order of the add calls decides what covers what.
 * After construction, beatHit restarts the body's clip, and the two look methods move the eyes
 * according to the side they last turned to.
 */
#include "states/stages/objects/DUzoSpeaker.h"

#include <initializer_list>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orbanimate/animate/OrbAnim.h"
#include "states/stages/StreetKit.h"

namespace {

rt::Ref<rt::Array> numbers(std::initializer_list<double> values) {
    auto out = rt::make<rt::Array>();
    for (const double v : values) out->push(v);
    return out;
}

// The entry at the index, 0 past the end.
double stepAt(const rt::Ref<rt::Array>& steps, int32_t index) {
    // A missing array counts as zero steps too, so a bar without an entry lands on the one before
    // it.
    return steps && index < steps->length() ? steps->get(index).toFloat() : 0.0;
}

}  // namespace

DUzoSpeaker::DUzoSpeaker(double x, double y)
    : OrbTypedSpriteGroup(x, y),
      VIZ_POS_X(numbers({0, 59, 56, 66, 54, 52, 51})),
      VIZ_POS_Y(numbers({0, -8, -3.5, -0.4, 0.5, 4.7, 7})) {
    const bool antialias = ClientPrefs::data->antialiasing;

    bg = rt::make<OrbSprite>(90, 20);
    bg->loadGraphic(rt::Value(Paths::image("duzo/stereoBG")));
    bg->set_antialiasing(antialias);
    add(bg.get());

    // Added between the panel and the eyes, which places the bars in front of the panel and behind
    // the speaker body.
    addBars(antialias);

    eyeBg = rt::make<OrbSprite>(-30, 215);
    // A single white pixel is stretched to 160 by 60; the hitbox is then updated to match that
    // size.
    eyeBg->makeGraphic(1, 1, 0xFFFFFFFF);
    eyeBg->scale->set(160, 60);
    eyeBg->updateHitbox();
    add(eyeBg.get());

    eyes = rt::make<VorpaOrbAnimate>(-10, 230);
    Paths::loadAnimateAtlas(eyes, rt::Value("duzo/systemEyes"));
    // Both glances come from one symbol: frames 0 to 17 for the left and 18 to 35 for the right.
    eyes->anim->addBySymbolIndices("lookleft", "a bot eyes lookin", StreetKit::frameRange(0, 17), 24, false);
    eyes->anim->addBySymbolIndices("lookright", "a bot eyes lookin", StreetKit::frameRange(18, 35), 24, false);
    eyes->anim->play("lookright", true);
    // Jumps to the end of the right glance, so the eyes rest on the side that lookingAtRight names
    // at the start.
    eyes->anim->set_curFrame(eyes->anim->get_length() - 1);
    add(eyes.get());

    speaker = rt::make<VorpaOrbAnimate>(-65, -10);
    Paths::loadAnimateAtlas(speaker, rt::Value("duzo/duzoSystem"));
    speaker->anim->addBySymbol("anim", "Duzo System", 24, false);
    speaker->anim->play("anim", true);
    // Starts at the end of the bump, so the body is still until the first beatHit.
    speaker->anim->set_curFrame(speaker->anim->get_length() - 1);
    speaker->set_antialiasing(antialias);
    add(speaker.get());
}

void DUzoSpeaker::addBars(bool antialias) {
    const rt::Ref<OrbAtlasFrames> frames = Paths::getSparrowAtlas("duzo/dUzoViz");
    double vizX = 0, vizY = 0;
    for (int32_t i = 1; i <= VIZ_MAX; ++i) {
        volumes->push(0.0);
        // The steps add up from bar to bar. Bar 1 stands at (140, 74), bar 2 at (199, 66) and bar
        // 3 at (255, 62.5).
        vizX += stepAt(VIZ_POS_X, i - 1);
        vizY += stepAt(VIZ_POS_Y, i - 1);
        auto bar = rt::make<OrbSprite>(vizX + 140, vizY + 74);
        bar->set_frames(frames);
        // The bars share one atlas and differ by prefix, "viz1" to "viz7". At 0 frames a second
        // the clip does not advance by itself, and finishing it below picks the resting frame.
        bar->animation->addByPrefix("VIZ", "viz" + std::to_string(i), 0);
        bar->animation->play("VIZ", true);
        if (const auto current = bar->animation->get_curAnim()) current->finish();
        bar->set_antialiasing(antialias);
        vizSprites->push(rt::Value(bar));
        // Hitbox and offsets depend on the frame shown, so they are set after the animation has
        // been chosen and finished.
        bar->updateHitbox();
        bar->centerOffsets();
        add(bar.get());
    }
}

void DUzoSpeaker::beatHit() { speaker->anim->play("anim", true); }

void DUzoSpeaker::lookLeft() {
    // The flag records the side last looked at, so repeated calls for the same side do not restart
    // the glance.
    if (lookingAtRight) eyes->anim->play("lookleft", true);
    lookingAtRight = false;
}

void DUzoSpeaker::lookRight() {
    if (!lookingAtRight) eyes->anim->play("lookright", true);
    lookingAtRight = true;
}

rt::Ref<OrbSound> DUzoSpeaker::set_snd(const rt::Ref<OrbSound>& value) { return snd = value; }

RT_REFLECT(DUzoSpeaker, "states.stages.objects.DUzoSpeaker", OrbTypedSpriteGroup) {
    using C = DUzoSpeaker;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1)); });
    r.field("VIZ_MAX", &C::VIZ_MAX);
    r.field("VIZ_POS_X", &C::VIZ_POS_X);
    r.field("VIZ_POS_Y", &C::VIZ_POS_Y);
    r.field("bg", &C::bg);
    r.field("vizSprites", &C::vizSprites);
    r.field("eyeBg", &C::eyeBg);
    r.field("eyes", &C::eyes);
    r.field("speaker", &C::speaker);
    r.field("volumes", &C::volumes);
    r.property("snd", &C::snd, &C::get_snd, &C::set_snd);
    r.field("lookingAtRight", &C::lookingAtRight);
    r.method("beatHit", &C::beatHit);
    r.method("lookLeft", &C::lookLeft);
    r.method("lookRight", &C::lookRight);
}
