/*
 * Builds the bubble sprite with its animations and later switches between them. The `angry` given
 * to `make` decides which animations exist, so `showSide` may ask for an angry shape only on a
 * bubble made with it.
 */
#include "states/editors/content/SpeechBubble.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"

namespace SpeechBubble {

rt::Ref<OrbSprite> make(bool angry) {
    auto bubble = rt::make<OrbSprite>(70, 370);
    bubble->antialiasing = rt::deref(ClientPrefs::data).antialiasing;
    bubble->set_frames(Paths::getSparrowAtlas("speech_bubble"));
    bubble->scrollFactor->set(0, 0);
    OrbAnimationController& shapes = *bubble->animation;
    shapes.addByPrefix("normal", "speech bubble normal", 24);
    if (angry) shapes.addByPrefix("angry", "AHH speech bubble", 24);
    shapes.addByPrefix("center", "speech bubble middle", 24);
    if (angry) shapes.addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
    // Played before the sizing below, so the 0.9 scale is taken from this shape's width: 500 would
    // become 450.
    shapes.play(std::string("normal"), true);
    bubble->setGraphicSize(std::floor(bubble->get_width() * 0.9));
    bubble->updateHitbox();
    return bubble;
}

void showSide(OrbSprite& bubble, const std::string& side, bool angry) {
    bubble.set_flipX(side == "left");
    std::string shape = angry ? "angry" : "normal";
    // "center" replaces the shape chosen above; any side other than "left" and "center" shows the
    // unmirrored side shape.
    if (side == "center") shape = angry ? "center-angry" : "center";
    bubble.animation->play(shape, true);
    // Comes after `play`, so the offsets are worked out with the new shape already playing.
    DialogueBoxVorpa::updateBoxOffsets(&bubble);
}

}  // namespace SpeechBubble
