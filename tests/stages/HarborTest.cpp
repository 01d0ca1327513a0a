/*
 * Tests the Harbor stage: its scenery, the window lights, the passing train and the glow event
 * with its gradient and particles. SetUp writes placeholder images and a silent train sound before
 * a test enters its host and builds the stage. Glow objects exist only after the event has been
 * announced through eventPushed, which withGlow does, and later calls switch, recolour or burst
 * them by number. Random choices are checked by running a second generator with the same seed
 * through the same draws.
 */
#include <set>

#include "StageGame.h"
#include "orb/util/OrbColor.h"
#include "states/QueuedEvent.h"
#include "states/stages/Harbor.h"

namespace {

constexpr const char* kGlow = "Harbor Glow";

class HarborTest : public StageGame {
protected:
    void SetUp() override {
        StageGame::SetUp();
        for (const char* key : {"harbor/sky", "harbor/city", "harbor/window", "harbor/behindTrain", "harbor/train",
                                "harbor/street", "harbor/gradient", "harbor/particle"})
            still(key, 100, 10);
        // Six seconds long, because the train waits for 4.7 s of sound and one test starts
        // playback at 4.8 s.
        longWav("mods/sounds/train_passes.ogg", 6000);
    }
    // A silent WAV of that many milliseconds (8 kHz, 8-bit mono).
    static void longWav(const std::string& path, int32_t ms) {
        // 8 kHz at one byte a sample makes 8 bytes a millisecond, so 6000 ms gives 48000 bytes.
        const uint32_t samples = static_cast<uint32_t>(ms) * 8;
        std::string bytes = "RIFF";
        // Copies the number in the machine's own byte order, which matches the WAV format on
        // little-endian platforms.
        auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size counts everything after itself: 4 bytes for WAVE, 24 for the format chunk,
        // 8 for the data header and then the samples.
        u32(36 + samples);
        bytes += "WAVEfmt ";
        // The comma operator runs these calls from left to right, which keeps the header fields in
        // order: chunk size, PCM, one channel, sample rate, bytes a second, bytes a frame, bits a
        // sample.
        u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
        bytes += "data";
        u32(samples);
        // Unsigned 8-bit samples have their middle at 0x80, so this value is silence and zero
        // would not be.
        bytes.append(samples, char(0x80));
        write(path, bytes);
    }
    rt::Ref<Harbor> withGlow() {
        auto stage = BaseStage::build<Harbor>();
        stage->eventPushed(rt::make<QueuedEvent>(0, kGlow, "1", ""));
        return stage;
    }
    // Passes the value only as a number and leaves the text arguments empty; nullopt stands for an
    // event without a number.
    static void glow(Harbor& stage, std::optional<double> value) {
        stage.eventCalled(kGlow, "", "", value, std::nullopt, 0);
    }
    // Steps of 400 px in updates of the train alone at a frame rate, from far right.
    static int32_t stepsOver(HarborTrain& train, int32_t frames, double fps) {
        // Far enough right that the steps never reach the point where a car is counted off: 20
        // steps of 400 end at 22000.
        const double start = train.x = 30000;
        for (int32_t i = 0; i < frames; ++i) train.update(1 / fps);
        return static_cast<int32_t>((start - train.x) / 400);
    }
};

TEST_F(HarborTest, SceneryPerQualitySetting) {
    struct Row {
        const char* what;
        double x, y, scroll, width;
    };
    const std::vector<Row> all{{"sky", -100, 0, 0.1, 100},        {"city", -10, 0, 0.3, 85},
                               {"window", -10, 0, 0.3, 85},       {"behindTrain", -40, 50, 1, 100},
                               {"train", 2000, 360, 1, 100},      {"street", -40, 50, 1, 100}};
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterHost();
        const auto stage = BaseStage::build<Harbor>();
        std::vector<Row> rows;
        // Low quality leaves out the sky and the part behind the train, so four of the six rows
        // remain, in the same order.
        for (const Row& r : all)
            if (!low || (std::string(r.what) != "sky" && std::string(r.what) != "behindTrain")) rows.push_back(r);
        const auto built = sprites(*host);
        ASSERT_EQ(built.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(std::make_pair(built[i]->x, built[i]->y), std::make_pair(rows[i].x, rows[i].y)) << rows[i].what;
            EXPECT_EQ(built[i]->scrollFactor->x, rows[i].scroll) << rows[i].what;
            EXPECT_NEAR(built[i]->width, rows[i].width, 1e-9) << rows[i].what;
        }
        EXPECT_EQ(stage->harborWindow->alpha, 0);
        EXPECT_TRUE(stage->harborTrain->active);
    }
}

TEST_F(HarborTest, WindowsChangeColourEveryFourBeatsAndFadeWithTheBeatLength) {
    enterHost();
    const auto stage = BaseStage::build<Harbor>();
    // No valid colour index, so the first pass also requires that a light was chosen.
    int32_t previous = -1;
    for (int32_t beat = 4; beat <= 400; beat += 4) {
        stage->curBeat = beat;
        stage->beatHit();
        ASSERT_NE(stage->curLight, previous) << beat;
        // Compares only red, green and blue, as the alpha byte may differ between the sprite and
        // the palette.
        EXPECT_EQ(stage->harborWindow->color & 0xFFFFFF, stage->harborLightsColors[size_t(stage->curLight)] & 0xFFFFFF);
        previous = stage->curLight;
    }
    EXPECT_EQ(stage->harborWindow->alpha, 1);
    // 100 BPM: 0.9 alpha a second.
    stage->update(0.5);
    // A beat at 100 BPM lasts 0.6 s. Half a second at 0.9 takes 0.45 away from 1 and leaves 0.55.
    EXPECT_NEAR(stage->harborWindow->alpha, 0.55, 1e-9);
}

TEST_F(HarborTest, TheTrainStartsOnASeededRollAfterItsCooldown) {
    enterHost();
    const auto stage = BaseStage::build<Harbor>();
    HarborTrain& train = *stage->harborTrain;
    OrbG::random->set_initialSeed(99);
    // Has the same seed as the global generator, so it yields the train's draws as long as both
    // draw in the same order.
    OrbRandom replay(99);
    int32_t cooldown = 0, startBeat = -1;
    for (int32_t beat = 1; beat <= 200 && startBeat < 0; ++beat) {
        ++cooldown;
        // The order of the conditions matters. The roll is drawn on each beat that gives 4 modulo
        // 8, even while the cooldown is too low; testing the cooldown first would skip draws and
        // put the replay out of step.
        if (beat % 8 == 4 && replay.float_(0, 100) < 30 && cooldown > 8) {
            cooldown = replay.int_(-4, 0);
            startBeat = beat;
        }
        train.beatHit(beat);
        ASSERT_EQ(train.cooldown, cooldown) << beat;
        ASSERT_EQ(train.moving, startBeat >= 0) << beat;
    }
    // Beat 4 also rolls, but the cooldown is only 4 there and must exceed 8, so beat 12 is the
    // earliest start.
    ASSERT_GE(startBeat, 12);
    EXPECT_TRUE(train.sound->get_playing());
    // Moving, it counts no beats.
    train.beatHit(startBeat + 1);
    EXPECT_EQ(train.cooldown, cooldown);
}

// The train waits for its sound to reach 4.7 s, then steps 400 px each time 1/24 s has gathered,
// the gathered time reset at each step: 20 steps a second at 60 fps, 15 at 30.
TEST_F(HarborTest, TheTrainRunsItsCarsOnceItsSoundPassesTheDepartureTime) {
    auto host = enterHost();
    // Replaced before the stage is built, by a character that owns the two hair animations the
    // train plays.
    host->gf = character("gf-train", {"hairBlow", "hairFall"});
    const auto stage = BaseStage::build<Harbor>();
    HarborTrain& train = *stage->harborTrain;
    train.start();
    EXPECT_EQ(stepsOver(train, 60, 60), 0);
    EXPECT_FALSE(train.startedMoving);

    train.sound->play(true, 4800);
    // Two frames at 60 fps gather 0.033 s, less than 1/24 s, so each step takes three frames: 60 /
    // 3 = 20. At 30 fps two frames are enough: 30 / 2 = 15.
    EXPECT_EQ(stepsOver(train, 60, 60), 20);
    EXPECT_TRUE(train.startedMoving);
    EXPECT_EQ(host->gf->getAnimationName(), "hairBlow");
    EXPECT_TRUE(host->gf->specialAnim);
    EXPECT_EQ(stepsOver(train, 30, 30), 15);
    train.x = 2000;

    // Every pass beyond -2000 counts off a car from -1150; after the last it runs out beyond -4000.
    int32_t carsSeen = 8;
    // The frame limit turns a train that never stops into a failed check instead of an endless
    // loop.
    for (int32_t frame = 0; frame < 2000 && train.moving; ++frame) {
        train.update(1.0 / 60);
        // The count is read only while the train moves, because stopping resets it to 8 and would
        // hide that it had reached 0.
        if (train.moving) {
            EXPECT_LE(train.cars, carsSeen);
            carsSeen = train.cars;
        }
    }
    EXPECT_FALSE(train.moving);
    EXPECT_EQ(carsSeen, 0);
    EXPECT_EQ(train.x, OrbG::width + 200);
    EXPECT_EQ(train.cars, 8);
    EXPECT_FALSE(train.finishing);
    EXPECT_FALSE(train.startedMoving);
    EXPECT_EQ(host->gf->getAnimationName(), "hairFall");
    EXPECT_TRUE(host->gf->specialAnim);
    EXPECT_FALSE(host->gf->danced);
    // The sound runs on; a new start does not restart it.
    const double position = train.sound->get_time();
    // A restart would put the sound back to its beginning, below the position just read.
    train.start();
    EXPECT_GE(train.sound->get_time(), position);
}

TEST_F(HarborTest, TheGlowObjectsLieBetweenTrainAndStreet) {
    auto host = enterHost();
    const auto stage = withGlow();
    // Taken before the unrelated event is pushed, which must not add or rebuild any glow objects.
    const auto first = stage->blastedLightsBlack;
    stage->eventPushed(rt::make<QueuedEvent>(0, "Hey!", "", ""));
    std::vector<OrbBasic*> built;
    for (const rt::Value& member : host->members->items) built.push_back(member.as<OrbBasic>());
    const std::vector<OrbBasic*> order{stage->harborTrain.get(), stage->blastedLightsBlack.get(),
                                       stage->harborGlowGradient.get(), stage->harborGlowParticles.get(),
                                       stage->harborWindowEvent.get(), stage->harborStreet.get()};
    // Checked first, because stepping back six places from the end is only valid with that many
    // members.
    ASSERT_GE(built.size(), 6u);
    EXPECT_EQ(std::vector<OrbBasic*>(built.end() - 6, built.end()), order);
    // Leaves out the train and the street at the ends; the four glow objects between them start
    // hidden.
    for (OrbBasic* s : std::vector<OrbBasic*>(order.begin() + 1, order.end() - 1)) EXPECT_FALSE(s->visible);
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(-32.0, -24.0));
    EXPECT_EQ(stage->harborGlowGradient->intendedAlpha, 1);
}

TEST_F(HarborTest, GlowValuesTurnOnRecolourBurstAndTurnOff) {
    struct Case {
        bool flashing;
        uint32_t onFlash;      // the flash that turns the glow on
        uint32_t changeAlpha;  // alpha byte of the flash of a colour change; 0 for none
    };
    for (const Case c : {Case{true, 0xFFFFFFFF, 0x40}, Case{false, 0x80FFFFFF, 0}}) {
        ClientPrefs::data->flashing = c.flashing;
        auto host = enterHost();
        const auto stage = withGlow();
        OrbCamera& camera = *OrbG::camera;
        const double zoom = camera.zoom;
        // Off while off, and values that round to nothing, do nothing.
        for (const std::optional<double> v : {std::optional<double>(0), std::optional<double>(0.4),
                                              std::optional<double>(-3), std::optional<double>(), std::optional<double>(2.5)})
            glow(*stage, v);
        EXPECT_EQ(camera._fxFlashAlpha, 0);
        EXPECT_EQ(camera.zoom, zoom);

        // Values are rounded, so 0.5 counts as 1 and turns the glow on, while 0.4 above counted as
        // 0.
        glow(*stage, 0.5);
        EXPECT_EQ(camera._fxFlashColor, c.onFlash);
        EXPECT_NEAR(camera.zoom, zoom + 0.5, 1e-9);
        EXPECT_NEAR(host->camHUD->zoom, 1.1, 1e-9);
        EXPECT_TRUE(stage->blastedLightsBlack->visible);
        EXPECT_TRUE(stage->harborGlowGradient->visible);
        const uint32_t color = stage->harborLightsColors[size_t(stage->curLightEvent)];
        EXPECT_EQ(stage->harborGlowGradient->color & 0xFFFFFF, color & 0xFFFFFF);
        auto tint = static_cast<int32_t>(color);
        // The characters get a paler form of the glow colour, with 75 % of its saturation when
        // flashing is allowed and 50 % otherwise.
        OrbColor::set_saturation(tint, OrbColor::get_saturation(tint) * (c.flashing ? 0.75 : 0.5));
        for (Character* who : {host->boyfriend.get(), host->gf.get(), host->dad.get()})
            EXPECT_EQ(who->color & 0xFFFFFF, static_cast<uint32_t>(tint) & 0xFFFFFF);
        EXPECT_LT(OrbColor::get_brightness(int32_t(stage->harborStreet->color | 0xFF000000)),
                  OrbColor::get_brightness(int32_t(color)));

        // Clears the flash left by turning on, so that the check without flashing can tell that
        // the colour change adds none.
        camera._fxFlashAlpha = 0;
        const int32_t before = stage->curLightEvent;
        // Rounds to 1 again. With the glow already on, this picks a different colour and leaves
        // the camera zoom alone.
        glow(*stage, 1.4);
        EXPECT_NE(stage->curLightEvent, before);
        EXPECT_NEAR(camera.zoom, zoom + 0.5, 1e-9);
        if (c.changeAlpha) EXPECT_EQ(camera._fxFlashColor >> 24, c.changeAlpha);
        else EXPECT_EQ(camera._fxFlashAlpha, 0);

        glow(*stage, 2);
        const int32_t particles = stage->harborGlowParticles->countLiving();
        // A burst makes three equal groups of 8 to 12 particles, so 27 is possible and 28 is not.
        EXPECT_TRUE(particles >= 24 && particles <= 36 && particles % 3 == 0) << particles;
        EXPECT_EQ(stage->harborGlowGradient->y, 225);

        glow(*stage, 0);
        EXPECT_FALSE(stage->harborGlowGradient->visible);
        EXPECT_EQ(stage->curLightEvent, -1);
        EXPECT_EQ(host->dad->color & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(stage->harborStreet->color & 0xFFFFFF, 0xFFFFFFu);
        // Faded particles are killed for reuse.
        play(3);
        EXPECT_EQ(stage->harborGlowParticles->countLiving(), 0);
    }
}

TEST_F(HarborTest, ABurstWithLowQualityOnlyBopsAndAGlowWithoutItsObjectsIsIgnored) {
    ClientPrefs::data->lowQuality = true;
    enterHost();
    const auto stage = withGlow();
    // Gives the gradient time to shrink, so that the position and alpha below come from the burst
    // and not from its creation.
    play(0.5);
    glow(*stage, 2);
    // -1 means that the group never received a member; a group whose members are all dead gives 0.
    EXPECT_EQ(stage->harborGlowParticles->countLiving(), -1);
    EXPECT_EQ(stage->harborGlowGradient->y, 225);
    EXPECT_EQ(stage->harborGlowGradient->alpha, 1);

    // Built without announcing the event, so there are no glow objects and each value has to be
    // ignored.
    const auto bare = BaseStage::build<Harbor>();
    for (const double v : {1.0, 2.0, 0.0}) glow(*bare, v);
    EXPECT_EQ(bare->curLightEvent, -1);
    EXPECT_EQ(bare->blastedLightsBlack, nullptr);
}

TEST_F(HarborTest, GlowGradientShrinksFromItsTopAndParticlesFadeAfterTheirLifeTime) {
    enterHost();
    HarborGlowGradient gradient(-400, 225);
    EXPECT_EQ(gradient.height, 400);
    gradient.update(0.1);
    // Shrinks by 1000 px a second: 0.1 s takes 100 off the height and adds 100 to y, so the lower
    // edge stays at 625.
    EXPECT_EQ(gradient.height, 300);
    EXPECT_EQ(gradient.y, 325);
    // Another 400 px would exceed the 300 left, so the gradient is hidden and moved out of sight
    // instead of getting a negative height.
    gradient.update(0.4);
    EXPECT_EQ(gradient.alpha, 0);
    EXPECT_EQ(gradient.y, -5000);
    // Differs from the first height to show that bop restores the size from this field.
    gradient.originalHeight = 200;
    gradient.bop();
    EXPECT_EQ(std::make_pair(gradient.y, gradient.height), std::make_pair(225.0, 200.0));

    for (const bool flashing : {true, false}) {
        ClientPrefs::data->flashing = flashing;
        OrbG::random->set_initialSeed(5);
        HarborGlowParticle particle;
        OrbRandom replay(5);
        // The replay has to follow the constructor's order of draws: life time, decay, scale.
        EXPECT_EQ(particle.lifeTime, replay.float_(0.6, 0.9));
        EXPECT_EQ(particle.decay, replay.float_(0.8, 1) * (flashing ? 1 : 0.5));
        EXPECT_EQ(particle.alpha, flashing ? 1 : 0.5);
        const double scale = replay.float_(0.75, 1);
        EXPECT_EQ(particle.scale->x, scale);
        particle.update(particle.lifeTime - 0.01);
        EXPECT_EQ(particle.alpha, flashing ? 1 : 0.5);
        EXPECT_LT(particle.velocity->y, -150);
        // Crosses the end of the life time, of which 0.01 s is left. The fade uses the whole step
        // of 0.21 s, not just the part after the end.
        particle.update(0.21);
        EXPECT_NEAR(particle.alpha, (flashing ? 1 : 0.5) - particle.decay * 0.21, 1e-9);
        EXPECT_NEAR(particle.scale->x, scale * particle.alpha, 1e-9);
        // The alpha stops at 0 and the scale no longer follows it, so the particle keeps the size
        // of the previous step instead of shrinking to nothing.
        particle.update(5);
        EXPECT_EQ(particle.alpha, 0);
        EXPECT_NEAR(particle.scale->x, scale * ((flashing ? 1 : 0.5) - particle.decay * 0.21), 1e-9);
    }
}

}  // namespace
