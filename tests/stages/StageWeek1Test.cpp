/*
 * Tests the first week's stage: its scenery, and the spotlight event with its darkness, light and
 * fog. The spotlight works in two steps, which the helpers mirror: pushing the event builds the
 * hidden objects, and firing it shows, moves or hides them. Each firing that has objects to act on
 * may also shift the host's default camera zoom, and these shifts add up.
 */
#include "StageGame.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "states/QueuedEvent.h"
#include "states/stages/StageWeek1.h"
#include "states/stages/objects/ZurUdizodFog.h"

namespace {

constexpr const char* kSpotlight = "Zurudizod Spotlight";

class StageWeek1Test : public StageGame {
protected:
    void SetUp() override {
        StageGame::SetUp();
        still("stageback", 100, 10);
        still("stagefront", 100, 10);
        still("stage_light", 100, 10);
        still("stagecurtains", 100, 10);
        still("spotlight", 20, 40);
        still("smoke", 100, 10);
    }
    // A stage whose chart pushed the spotlight event.
    rt::Ref<StageWeek1> withSpotlight() {
        // The push must come before any firing, since it is what creates the black cover, the
        // light and the fog.
        auto stage = BaseStage::build<StageWeek1>();
        stage->eventPushed(rt::make<QueuedEvent>(0, kSpotlight, "1", ""));
        return stage;
    }
    // Passes the value both as text and as a parsed number. The number is left out unless the
    // whole text parses: "1.4" gives 1.4, while "abc" stops at its first letter. The empty text
    // needs its own check, because there the end pointer already stands on the terminator.
    static void fire(StageWeek1& stage, const std::string& value) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        const bool isNumber = !value.empty() && *end == '\0';
        stage.eventCalled(kSpotlight, value, "", isNumber ? std::optional(number) : std::nullopt, std::nullopt, 0);
    }
};

TEST_F(StageWeek1Test, SceneryPerQualitySetting) {
    struct Row {
        double x, y, scroll, width;
        bool flipX;
    };
    // Back to front, with the two that low quality keeps listed first, so an index fits both
    // passes. The images are 100 px wide, so 110 and 90 mean scales of 1.1 and 0.9.
    const std::vector<Row> rows{{-600, -200, 0.9, 100, false},
                                {-650, 600, 0.9, 110, false},
                                {-125, -100, 0.9, 110, false},
                                {1225, -100, 0.9, 110, true},
                                {-500, -300, 1.3, 90, false}};
    for (const bool low : {false, true}) {
        ClientPrefs::data->lowQuality = low;
        auto host = enterHost();
        const auto stage = BaseStage::build<StageWeek1>();
        const auto built = sprites(*host);
        ASSERT_EQ(built.size(), low ? 2u : 5u) << "low " << low;
        for (size_t i = 0; i < built.size(); ++i) {
            const OrbSprite& s = *built[i];
            EXPECT_EQ(s.x, rows[i].x) << i;
            EXPECT_EQ(s.y, rows[i].y) << i;
            EXPECT_EQ(s.scrollFactor->x, rows[i].scroll) << i;
            EXPECT_EQ(s.scrollFactor->y, rows[i].scroll) << i;
            EXPECT_NEAR(s.width, rows[i].width, 1e-9) << i;
            EXPECT_EQ(s.flipX, rows[i].flipX) << i;
            EXPECT_FALSE(s.active) << i;
        }
        // Without a pushed event the spotlight objects are not created at all.
        EXPECT_EQ(stage->zurudizodBlack, nullptr);
    }
}

TEST_F(StageWeek1Test, ThePushedEventBuildsHiddenSpotlightObjectsFromTheSeededGenerator) {
    enterHost();
    // Seeded right before the push, so the first draws after it belong to the smoke.
    OrbG::random->set_initialSeed(77);
    const auto stage = withSpotlight();
    OrbRandom replay(77);
    // The draws must stay in this order, height, size, then speed, one smoke sprite after the
    // other, since each takes the next number of the sequence. The heights fall between 640 and
    // 680.
    const double y1 = 660 + replay.float_(-20, 20), size1 = replay.float_(1.1, 1.22), speed1 = replay.float_(15, 22);
    const double y2 = 660 + replay.float_(-20, 20), size2 = replay.float_(1.1, 1.22), speed2 = replay.float_(-15, -22);

    const BGSprite& black = *stage->zurudizodBlack;
    EXPECT_EQ(std::make_pair(black.x, black.y), std::make_pair(-800.0, -400.0));
    EXPECT_EQ(std::make_pair(black.width, black.height), std::make_pair(128.0, 96.0));
    EXPECT_EQ(black.scrollFactor->x, 0);
    EXPECT_EQ(black.alpha, 0.25);
    EXPECT_FALSE(black.visible);
    const BGSprite& light = *stage->zurudizodLight;
    EXPECT_EQ(std::make_pair(light.x, light.y), std::make_pair(400.0, -400.0));
    EXPECT_EQ(light.alpha, 0.375);
    EXPECT_EQ(light.blend, platform::BlendMode::ADD);
    EXPECT_FALSE(light.visible);

    ZurUdizodFog& fog = *stage->zurudizodFog;
    EXPECT_EQ(fog.alpha, 0);
    EXPECT_FALSE(fog.visible);
    const rt::Ref<rt::Array> smoke = fog.get_members();
    ASSERT_EQ(smoke->length(), 2);
    const auto& first = *smoke->get(0).as<OrbSprite>();
    const auto& second = *smoke->get(1).as<OrbSprite>();
    EXPECT_EQ(std::make_pair(first.x, first.y), std::make_pair(-1350.0, y1));
    // The scaled width is cut to a whole pixel: a size of 1.157 gives 115, not 115.7.
    EXPECT_NEAR(first.width, static_cast<int32_t>(100 * size1), 1e-9);
    EXPECT_EQ(first.velocity->x, speed1);
    EXPECT_FALSE(first.flipX);
    EXPECT_EQ(std::make_pair(second.x, second.y), std::make_pair(1750.0, y2));
    EXPECT_NEAR(second.width, static_cast<int32_t>(100 * size2), 1e-9);
    // The second sprite starts on the right, mirrored, with a negative speed, so the two drift
    // towards each other.
    EXPECT_EQ(second.velocity->x, speed2);
    EXPECT_TRUE(second.flipX);
    // The smoke takes the group's alpha but keeps normal blending, and drifts while hidden.
    EXPECT_NE(first.blend, platform::BlendMode::ADD);
    play(1);
    EXPECT_GT(first.x, -1350);
    EXPECT_LT(second.x, 1750);
}

TEST_F(StageWeek1Test, SpotlightValuesRoundHalvesUp) {
    struct Case {
        const char* value;
        bool shown;         // after the event, from hidden
        const char* lit;    // the character under the light; null when the event turns it off
        double zoomChange;
    };
    // Values round to a case: 1 turns the light on over dad, 2 moves it to dad, 3 moves it to the
    // boyfriend, and the rest turn it off. Rounding halves to even would fail here, as 0.5 would
    // become 0 and 2.5 would become 2. Text that is no number counts as off.
    const std::vector<Case> cases{{"1", true, "dad", 0.12},        {"0.5", true, "dad", 0.12},
                                  {"1.4", true, "dad", 0.12},      {"2", false, "dad", 0},
                                  {"2.5", false, "boyfriend", 0},  {"3", false, "boyfriend", 0},
                                  {"3.5", false, nullptr, -0.12},  {"-0.5", false, nullptr, -0.12},
                                  {"", false, nullptr, -0.12},     {"abc", false, nullptr, -0.12}};
    for (const Case& c : cases) {
        auto host = enterHost();
        // Different positions for the two, so the light's place tells which one it went to.
        host->dad->setPosition(100, 50);
        host->boyfriend->setPosition(300, 20);
        const auto stage = withSpotlight();
        fire(*stage, c.value);
        EXPECT_NEAR(host->defaultCamZoom, 1.05 + c.zoomChange, 1e-9) << c.value;
        // Values 2 and 3 move the light without showing it: from hidden, it stays hidden.
        EXPECT_EQ(stage->zurudizodBlack->visible, c.shown) << c.value;
        EXPECT_EQ(stage->zurudizodLight->visible, c.shown) << c.value;
        if (!c.lit) continue;
        const Character& lit = *(std::string(c.lit) == "dad" ? host->dad : host->boyfriend);
        const BGSprite& light = *stage->zurudizodLight;
        // Centres the 20 px wide light on the character, 10 being half its width.
        EXPECT_EQ(light.x, lit.x + lit.frameWidth / 2.0 - 10) << c.value;
        // The light is 40 px high, so its lower edge lands 50 px below the character's.
        EXPECT_EQ(light.y, lit.y + lit.height - 40 + 50) << c.value;
        // The light blinks off for 0.12 s.
        EXPECT_EQ(light.alpha, 0) << c.value;
        play(0.2);
        EXPECT_EQ(light.alpha, 0.375) << c.value;
    }
}

TEST_F(StageWeek1Test, TheFogFadesInAndHidesItselfAfterFadingOut) {
    auto host = enterHost();
    const auto stage = withSpotlight();
    fire(*stage, "1");
    // Firing "1" again is not ignored: each time adds 0.12, giving 1.29.
    fire(*stage, "1");
    EXPECT_NEAR(host->defaultCamZoom, 1.05 + 0.24, 1e-9);
    play(1.6);
    EXPECT_NEAR(stage->zurudizodFog->alpha, 0.7, 1e-6);
    EXPECT_TRUE(stage->zurudizodFog->visible);
    fire(*stage, "0");
    // Fading out takes time, so the fog must stay visible until its alpha reaches 0.
    EXPECT_TRUE(stage->zurudizodFog->visible);
    play(0.8);
    EXPECT_EQ(stage->zurudizodFog->alpha, 0);
    EXPECT_FALSE(stage->zurudizodFog->visible);
    // Off again while already off still lowers the zoom.
    fire(*stage, "0");
    // Two steps up and two down, 1.29 to 1.17 to 1.05, bring the zoom back to where it began.
    EXPECT_NEAR(host->defaultCamZoom, 1.05, 1e-9);
}

TEST_F(StageWeek1Test, ASpotlightFiredWithoutThePushedObjectsIsIgnored) {
    auto host = enterHost();
    const auto stage = BaseStage::build<StageWeek1>();
    stage->eventPushed(rt::make<QueuedEvent>(0, "Hey!", "", ""));
    EXPECT_EQ(stage->zurudizodBlack, nullptr);
    // Even "0", which lowers the zoom when the objects exist, must change nothing here.
    for (const char* value : {"1", "3", "0"}) fire(*stage, value);
    EXPECT_EQ(host->defaultCamZoom, 1.05);
}

}  // namespace
