#pragma once

#include "objects/BGSprite.h"
#include "orb/sound/OrbSound.h"

// The harbor's passing train. It waits counting beats, may start on a beat 4 of 8, and once its
// sound has played 4.7 s it runs past car by car, blowing the girlfriend's hair, then waits again.
class HarborTrain : public BGSprite {
    RT_CLASS(HarborTrain);

public:
    explicit HarborTrain(double x = 0, double y = 0, const std::string& image = "harbor/train",
                         const std::string& sound = "train_passes");

    rt::Ref<OrbSound> sound;
    bool moving = false;
    bool finishing = false;
    bool startedMoving = false;
    // Seconds gathered toward the next movement step.
    double frameTiming = 0;
    int32_t cars = 8;
    int32_t cooldown = 0;

    void beatHit(int32_t curBeat);
    void start();
    void restart();
    void update(double elapsed) override;
};
