#include "TankIntros.h"

#include <cmath>
#include <numbers>

#include "Atlas.h"
#include "Characters.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFps = 24;

// Keyframes that move the mouth for `seconds`: pictures 0 (closed) to 2 (wide), three frames
// each, with a pause after every phrase of seven.
std::vector<std::pair<int, int>> talking(double seconds, int seed) {
    std::vector<std::pair<int, int>> keys;
    const int total = int(std::lround(seconds * kFps));
    for (int frame = 0, i = 0; frame < total; ++i) {
        const bool pause = i % 8 == 7;
        const int held = std::min(pause ? 9 : 3, total - frame);
        keys.push_back({pause ? 0 : 1 + (i * 5 + seed) % 2, held});
        frame += held;
    }
    return keys;
}

// Pictures 0..n-1 in turn, each held `held` frames, `rounds` times.
std::vector<std::pair<int, int>> inTurn(int pictures, int held, int rounds = 1) {
    std::vector<std::pair<int, int>> keys;
    for (int r = 0; r < rounds; ++r)
        for (int p = 0; p < pictures; ++p) keys.push_back({p, held});
    return keys;
}

// The intros place the captain's double 419 and 225 pixels right of and below the opponent, the
// rescue 150 and 450 pixels from the girlfriend: the drawings stand back by as much, in frames of
// the characters' own size, so that each double covers the character it stands in for.
void writeGunner(const Context& context) {
    const Look captain = characterLook("captain");
    const auto [width, height] = characterFrameSize("captain");
    const auto talker = [captain, width, height](double gesture) {
        return [captain, gesture, width, height](cairo_t* cr, int picture) {
            Pose p;
            p.mouth = picture * 0.45;
            p.frontArm = 0.1 + gesture * (picture ? 0.5 : 0.35);
            p.headTilt = gesture * 0.1 * (picture - 1);
            drawFigure(cr, captain, p, width, height);
        };
    };
    Atlas atlas(-419, -225);
    atlas.symbol("TANK TALK 1 P1", 3, width, height, talker(0.3), talking(5.9, 0));
    atlas.symbol("TANK TALK 1 P2", 3, width, height, talker(0.9), talking(5.5, 1));
    atlas.symbol("TANK TALK 2", 3, width, height, talker(0.6), talking(11, 0));
    atlas.symbol("TANK TALK 3 P1 UNCUT", 3, width, height, talker(1), talking(19, 1));
    atlas.symbol("TANK TALK 3 P2 UNCUT", 3, width, height, talker(0.5), talking(11, 0));
    atlas.write(context.out, "shared/images/cutscenes/gunner", kFps);
}

void writeViraAppears(const Context& context) {
    const Look girlfriend = characterLook("gf");
    const Look vira = characterLook("vira");
    const auto [width, height] = characterFrameSize("gf");
    Atlas atlas(-150, -450);
    atlas.symbol("GF Dancing at Gunpoint", 4, width, height, [girlfriend, width, height](cairo_t* cr, int picture) {
        Pose p;
        p.leanX = 0.04 * std::sin(picture / 4.0 * 2 * kPi);
        p.frontArm = p.backArm = 0.3;
        p.sad = true;
        drawOnSpeaker(cr, girlfriend, p, width, height);
    }, inTurn(4, 3));
    atlas.symbol("GF Time to Die sequence", 4, width, height, [girlfriend, width, height](cairo_t* cr, int picture) {
        Pose p;
        p.sad = true;
        p.eyesClosed = picture > 1;
        p.frontArm = p.backArm = 0.7 + 0.05 * picture;
        p.stretch = -0.3 * picture;
        drawOnSpeaker(cr, girlfriend, p, width, height);
    }, inTurn(4, 12));
    atlas.symbol("Vira Saves them sequence", 4, width, height, [vira, width, height](cairo_t* cr, int picture) {
        Pose p;
        p.frontArm = 0.5;
        p.backArm = 0.3 + 0.1 * picture;
        p.mouth = picture == 3 ? 0.6 : 0;
        cairo_push_group(cr);
        drawOnSpeaker(cr, vira, p, width, height);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.4 + 0.2 * picture);
    }, inTurn(4, 18));
    atlas.symbol("Vira Dual Wield on Speaker idle", 2, width, height, [vira, width, height](cairo_t* cr, int picture) {
        Pose p;
        p.frontArm = 0.55;
        p.backArm = 0.55;
        p.stretch = -0.4 * picture;
        drawOnSpeaker(cr, vira, p, width, height);
    }, inTurn(2, 6, 3));
    atlas.write(context.out, "shared/images/cutscenes/viraAppears", kFps);
}

}  // namespace

std::vector<Step> tankIntroSteps() {
    return {{"tank intro gunner", writeGunner}, {"tank intro vira", writeViraAppears}};
}
