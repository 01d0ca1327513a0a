#include "states/stages/objects/BackgroundDancer.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Array.h"

namespace {

rt::Ref<rt::Array> frameRange(int32_t first, int32_t last) {
    auto out = rt::make<rt::Array>();
    for (int32_t i = first; i <= last; ++i) out->push(i);
    return out;
}

}  // namespace

BackgroundDancer::BackgroundDancer(double x, double y) : OrbSprite(x, y) {
    set_frames(Paths::getSparrowAtlas("limo/limoDancer"));
    animation->addByIndices("danceLeft", "bg dancer sketch PINK", frameRange(0, 14), "", 24, false);
    animation->addByIndices("danceRight", "bg dancer sketch PINK", frameRange(15, 29), "", 24, false);
    animation->play(std::string("danceLeft"));
    set_antialiasing(ClientPrefs::data->antialiasing);
}

void BackgroundDancer::dance() {
    danceDir = !danceDir;
    animation->play(std::string(danceDir ? "danceRight" : "danceLeft"), true);
}

RT_REFLECT(BackgroundDancer, "states.stages.objects.BackgroundDancer", OrbSprite) {
    using C = BackgroundDancer;
    r.construct([](rt::Args a) { return rt::make<C>(a.num(0), a.num(1)); });
    r.field("danceDir", &C::danceDir);
    r.method("dance", &C::dance);
}
