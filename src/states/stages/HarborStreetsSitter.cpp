// The girlfriend on the street stage's speaker: she raises a knife while the player's health is
// at 0.5 or below, holds it (blinking on beats) and lowers it when health recovers; the speaker's
// eyes face the singer of each section.

#include <cmath>

#include "objects/Character.h"
#include "orb/math/OrbMath.h"
#include "orbanimate/animate/OrbAnim.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"
#include "states/stages/HarborStreets.h"
#include "states/stages/StreetKit.h"

// Moves at most one state per call. animationFinished is cleared by each step that uses it, so one
// finished animation cannot carry the machine through two states.
void HarborStreets::transitionState() {
    const rt::Ref<Character> gf = get_gf();
    const double health = StreetKit::hostNumber("health");
    switch (currentVedoState) {
        case VedoState::STATE_DEFAULT:
            if (health <= VULTURE_THRESHOLD) {
                currentVedoState = VedoState::STATE_PRE_RAISE;
                // Stops new dances while the current animation runs out; a recovery before the
                // raise gives dancing back without showing the knife.
                if (gf) gf->skipDance = true;
            }
            break;
        case VedoState::STATE_PRE_RAISE:
            if (health > VULTURE_THRESHOLD) {
                currentVedoState = VedoState::STATE_DEFAULT;
                if (gf) gf->skipDance = false;
            } else if (animationFinished) {
                currentVedoState = VedoState::STATE_RAISE;
                if (gf) {
                    gf->playAnim("raiseKnife");
                    gf->skipDance = true;
                    gf->danced = true;
                }
                animationFinished = false;
            }
            break;
        // Health is not read here: a recovery in the middle of the raise is acted on only once
        // READY is reached.
        case VedoState::STATE_RAISE:
            if (animationFinished) {
                currentVedoState = VedoState::STATE_READY;
                animationFinished = false;
            }
            break;
        case VedoState::STATE_READY:
            if (health > VULTURE_THRESHOLD) {
                currentVedoState = VedoState::STATE_LOWER;
                if (gf) gf->playAnim("lowerKnife");
            }
            break;
        // A new drop in health waits as well, until the machine is back in DEFAULT.
        case VedoState::STATE_LOWER:
            if (animationFinished) {
                currentVedoState = VedoState::STATE_DEFAULT;
                animationFinished = false;
                if (gf) gf->skipDance = false;
            }
            break;
    }
}

// Reports only the ends of the raise and the lowering, and steps the machine at once instead of
// waiting for the next call. Ends seen in other states are ignored.
void HarborStreets::onVedoAnimationFinished(const std::string& animationName) {
    if (!StreetKit::hostFlag("startedCountdown")) return;
    if (currentVedoState != VedoState::STATE_RAISE && currentVedoState != VedoState::STATE_LOWER) return;
    if (animationName == "raiseKnife" || animationName == "lowerKnife") {
        animationFinished = true;
        transitionState();
    }
}

void HarborStreets::updateDUzoEye(bool finishInstantly) {
    if (!duzo) return;
    const rt::Value notes = PlayState::SONG.isNull() ? rt::Value() : rt::getField(PlayState::SONG, "notes");
    const rt::Array* sections = notes.asArray();
    // A chart without sections leaves the eyes as they are.
    if (!sections || sections->length() == 0) return;
    // Clamps to the chart's sections: with 4 of them, -1 reads section 0 and 7 reads section 3.
    const auto index = static_cast<int32_t>(OrbMath::bound(std::trunc(double(curSection)), 0, sections->length() - 1));
    const rt::Value section = sections->get(index);
    // A null section, or a mustHitSection that is not true, turns the eyes left.
    const bool playerSings = !section.isNull() && rt::getField(section, "mustHitSection") == rt::Value(true);
    if (playerSings) duzo->lookRight();
    else duzo->lookLeft();
    // Jumps to the last frame, so the eyes are already turned; frames count from 0, hence the - 1.
    if (finishInstantly) duzo->eyes->anim->set_curFrame(duzo->eyes->anim->get_length() - 1);
}
