/*
 * Drives a train through three phases kept in flags: waiting, where beatHit counts beats;
 * sounding, after start has set moving; and running, once the sound position reaches the departure
 * mark. update then moves the sprite in steps and reuses it for successive cars, and restart
 * returns the flags to waiting. beatHit must be called on each beat, because the wait is counted
 * there.
 */
#include "states/stages/objects/HarborTrain.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/stages/StageKit.h"

namespace {

// The sound position from which the train moves.
constexpr double kDepartureMs = 4700;

}  // namespace

HarborTrain::HarborTrain(double x, double y, const std::string& image, const std::string& soundKey)
    : BGSprite(image, x, y) {
    // The whole run happens in update, so the sprite has to be active.
    set_active(true);
    set_antialiasing(ClientPrefs::data->antialiasing);
    sound = rt::make<OrbSound>();
    sound->loadEmbedded(rt::Value(Paths::sound(soundKey)));
    OrbG::sound->list->add(sound.get());
}

void HarborTrain::beatHit(int32_t curBeat) {
    if (!moving) cooldown += 1;
    if (curBeat % 8 != 4) return;
    // The roll is drawn on every such beat, moving or not.
    if (OrbG::random->float_(0, 100) < 30 && !moving && cooldown > 8) {
        // A negative value lengthens the next wait: from -4 it takes 13 waiting beats to exceed 8,
        // from 0 it takes nine.
        cooldown = OrbG::random->int_(-4, 0);
        start();
    }
}

void HarborTrain::start() {
    moving = true;
    if (!sound->get_playing()) sound->play(true);
}

void HarborTrain::update(double elapsed) {
    if (moving) {
        frameTiming += elapsed;
        // Reset rather than reduced: the steps per second follow the frame rate.
        if (frameTiming >= 1.0 / 24) {
            if (sound->get_time() >= kDepartureMs) {
                // Stays set until restart, so the run goes on even if the sound position later
                // falls below the mark.
                startedMoving = true;
                if (const auto gf = StageKit::hostCharacter("gf")) {
                    gf->playAnim("hairBlow");
                    gf->specialAnim = true;
                }
            }
            if (startedMoving) {
                x -= 400;
                // Each jump back stands for the next car: from -1150 three steps lead to -2350,
                // which jumps again. The eighth jump brings cars to 0, and the last car then runs
                // on until it is past -4000.
                if (x < -2000 && !finishing) {
                    x = -1150;
                    cars -= 1;
                    if (cars <= 0) finishing = true;
                }
                if (x < -4000 && finishing) restart();
            }
            frameTiming = 0;
        }
    }
    BGSprite::update(elapsed);
}

void HarborTrain::restart() {
    if (const auto gf = StageKit::hostCharacter("gf")) {
        gf->danced = false;
        gf->playAnim("hairFall");
        gf->specialAnim = true;
    }
    // Beyond the right edge, where the next run enters. cooldown is left alone, since beatHit
    // already rolled it when this run began.
    x = OrbG::width + 200;
    moving = false;
    finishing = false;
    cars = 8;
    startedMoving = false;
}

RT_REFLECT(HarborTrain, "states.stages.objects.HarborTrain", BGSprite) {
    using C = HarborTrain;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.str(2, "harbor/train"), a.str(3, "train_passes"));
    });
    r.field("sound", &C::sound);
    r.field("moving", &C::moving);
    r.field("finishing", &C::finishing);
    r.field("startedMoving", &C::startedMoving);
    r.field("frameTiming", &C::frameTiming);
    r.field("cars", &C::cars);
    r.field("cooldown", &C::cooldown);
    r.method("beatHit", &C::beatHit);
    r.method("restart", &C::restart);
    r.method("start", &C::start);
    r.method("update", &C::update);
}
