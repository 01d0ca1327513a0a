#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input/HeadlessGame.h"
#include "orb/addons/transition/OrbTransitionSprite.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/addons/transition/TransitionFade.h"
#include "orb/addons/transition/TransitionTiles.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

// A 64 × 48 game at 60 steps a second; each `step` is one step of 1/60 s.
class TransitionGame : public HeadlessGame {
protected:
    void TearDown() override {
        OrbTransitionableState::skipNextTransIn = OrbTransitionableState::skipNextTransOut = false;
        HeadlessGame::TearDown();
    }
    static rt::Ref<TransitionData> data(const char* type, double dirX = 0, double dirY = 0, double duration = 0.1) {
        return rt::make<TransitionData>(type, 0xFFFFFFFF, duration, rt::make<OrbBasePoint>(dirX, dirY));
    }
    // Makes the state current: the step that switches to it runs its create.
    void enter(const rt::Ref<OrbState>& state) {
        OrbG::switchState(NextState(rt::Value(state)));
        step();
    }
    TransitionEffect* effect() {
        auto* transition = dynamic_cast<Transition*>(game->_state->subState.get());
        return transition ? transition->_effect.get() : nullptr;
    }
    // Steps until the predicate holds; the number of steps taken, or -1 after `limit`.
    template <class F>
    int stepsUntil(F done, int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return -1;
    }
    uint32_t pixel() { return app->readFrame()->getPixel32(40, 40); }
};

// A flat white fade over 0.1 s (6 steps): the in-transition covers the first frame and fades to
// the state, its sub-state closing one step after the tween ends; leaving, the state stays
// current under the growing cover until the step after the cover is complete.
TEST_F(TransitionGame, FadeCoversTheSwitchAndUncoversTheNewState) {
    auto state = rt::make<OrbTransitionableState>(data("fade"), data("fade"));
    enter(state);
    rt::Ref<TransitionFade> fade(dynamic_cast<TransitionFade*>(effect()));
    ASSERT_NE(fade, nullptr);
    rt::Ref<OrbSprite> back = fade->back;
    EXPECT_NEAR(back->alpha, 5.0 / 6, 1e-6);
    EXPECT_GT(pixel() & 0xFF, 0xC0u);
    EXPECT_EQ(back->get_width(), 64);
    EXPECT_EQ(stepsUntil([&] { return back->alpha == 0; }), 6);
    EXPECT_FALSE(fade->finished);
    EXPECT_NE(effect(), nullptr);
    // The finish timer fires in the next step, before the state's update closes the sub-state.
    step();
    EXPECT_TRUE(fade->finished);
    EXPECT_EQ(effect(), nullptr);
    EXPECT_EQ(pixel(), 0xFF000000u);

    OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
    ASSERT_EQ(effect(), nullptr);  // opened at the end of the next update
    step();
    rt::Ref<TransitionFade> cover(dynamic_cast<TransitionFade*>(effect()));
    ASSERT_NE(cover, nullptr);
    EXPECT_NEAR(cover->back->alpha, 1.0 / 6, 1e-6);
    EXPECT_EQ(stepsUntil([&] { return game->_state != state; }), 8);
    EXPECT_TRUE(state->transOutFinished);
    EXPECT_EQ(pixel(), 0xFF000000u);
}

// Tiles 32 wide swept to the right over 0.1 s: two columns, the second starting 0.05 s (3 steps)
// after the first; each shrinks through 15 frames at 40 a second. The switch away waits for the
// last tile to grow full.
TEST_F(TransitionGame, TilesSweepAlongTheDirectionBothWays) {
    auto state = rt::make<OrbTransitionableState>(data("tiles", 1, 0), data("tiles", 1, 0));
    enter(state);
    rt::Ref<TransitionTiles> tiles(dynamic_cast<TransitionTiles*>(effect()));
    ASSERT_NE(tiles, nullptr);
    // The tiles outlive their group, which the closing sub-state destroys.
    std::vector<rt::Ref<OrbTransitionSprite>> held;
    const auto hold = [&] {
        held.clear();
        for (const rt::Value& m : tiles->_grpSprites->group->members->items)
            held.emplace_back(m.as<OrbTransitionSprite>());
    };
    hold();
    const auto tile = [&](int i) { return held[i]; };
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(tile(1)->x, 32);
    EXPECT_EQ(tile(2)->y, 32);
    const std::vector<int32_t> started = {TransitionStatus::OUT, TransitionStatus::FULL, TransitionStatus::OUT,
                                          TransitionStatus::FULL};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tile(i)->status, started[i]) << i;
    EXPECT_EQ(stepsUntil([&] { return tile(1)->status == TransitionStatus::OUT; }), 2);
    EXPECT_EQ(stepsUntil([&] { return tiles->finished; }), 24);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tile(i)->status, TransitionStatus::EMPTY);
    step();
    EXPECT_EQ(effect(), nullptr);

    OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
    step();
    tiles = rt::Ref<TransitionTiles>(dynamic_cast<TransitionTiles*>(effect()));
    ASSERT_NE(tiles, nullptr);
    hold();
    EXPECT_EQ(tile(0)->status, TransitionStatus::IN);
    EXPECT_EQ(tile(1)->status, TransitionStatus::EMPTY);
    EXPECT_EQ(stepsUntil([&] { return game->_state != state; }), 27);
}

// The skip flags, a state without transitions, "none" and a repeated switch request.
TEST_F(TransitionGame, SkipsAndStatesWithoutTransitions) {
    struct Case {
        const char* name;
        rt::Ref<TransitionData> in, out;
        bool skipIn, skipOut;
        bool opensIn;
        int stepsToSwitch;
        bool skipInAfter, skipOutAfter;
    };
    const Case cases[] = {
        {"no transitions", nullptr, nullptr, false, false, false, 1, false, false},
        {"none keeps the in flag", data("none"), nullptr, true, false, false, 1, true, false},
        {"skip in", data("fade"), nullptr, true, false, false, 1, false, false},
        {"skip out", nullptr, data("fade"), false, true, false, 1, false, false},
        {"no out keeps the out flag", nullptr, nullptr, false, true, false, 1, false, true},
        {"fade in only", data("fade"), nullptr, false, false, true, 1, false, false},
    };
    for (const Case& c : cases) {
        OrbTransitionableState::skipNextTransIn = c.skipIn;
        OrbTransitionableState::skipNextTransOut = false;
        auto state = rt::make<OrbTransitionableState>(c.in, c.out);
        enter(state);
        EXPECT_EQ(effect() != nullptr, c.opensIn) << c.name;
        OrbTransitionableState::skipNextTransOut = c.skipOut;
        OrbG::switchState(NextState(rt::Value(rt::make<OrbState>())));
        EXPECT_EQ(stepsUntil([&] { return game->_state != state; }), c.stepsToSwitch) << c.name;
        EXPECT_EQ(OrbTransitionableState::skipNextTransIn, c.skipInAfter) << c.name;
        EXPECT_EQ(OrbTransitionableState::skipNextTransOut, c.skipOutAfter) << c.name;
        EXPECT_EQ(state->transOutFinished, c.skipOut && c.out) << c.name;
    }

    // Only the first of two requests starts the out-transition; only its completion runs.
    auto state = rt::make<OrbTransitionableState>(nullptr, data("fade"));
    enter(state);
    std::vector<std::string> completed;
    const auto completion = [&](std::string name) {
        return rt::Value(rt::makeFunction(name, 0, [&completed, name](std::span<const rt::Value>) {
            completed.push_back(name);
            return rt::Value();
        }));
    };
    state->startOutro(completion("first"));
    state->startOutro(completion("second"));
    EXPECT_EQ(stepsUntil([&] { return !completed.empty(); }), 8);
    EXPECT_EQ(completed, std::vector<std::string>{"first"});
}

// The defaults reach states built later; a by-hand out-transition closes its sub-state first.
TEST_F(TransitionGame, DefaultsAndAnOutTransitionByHand) {
    OrbTransitionableState::defaultTransOut = data("fade");
    auto state = rt::make<OrbTransitionableState>();
    OrbTransitionableState::defaultTransOut = nullptr;
    EXPECT_FALSE(state->get_hasTransIn());
    EXPECT_TRUE(state->get_hasTransOut());
    enter(state);
    bool ran = false;
    state->transitionOut(rt::Value(rt::makeFunction("done", 0, [&](std::span<const rt::Value>) {
        ran = true;
        return rt::Value();
    })));
    step();
    ASSERT_NE(effect(), nullptr);
    EXPECT_EQ(stepsUntil([&] { return ran; }), 7);
    step();
    EXPECT_EQ(effect(), nullptr);
    EXPECT_EQ(game->_state, state);
}

// Camera modes: NEW adds a transparent camera of the region's whole size on top, outside the
// default targets, and takes it away with the effect; TOP draws on the last camera.
TEST_F(TransitionGame, CameraModes) {
    auto extra = rt::make<OrbCamera>(0, 0, 10, 10);
    OrbG::cameras->add(extra, false);
    const size_t before = OrbG::cameras->list->items.size();
    auto fresh = rt::make<TransitionData>("fade", std::nullopt, std::nullopt, nullptr, rt::Value(),
                                          rt::make<OrbRect>(0, 0, 100.9, 50.2), TransitionCameraMode::NEW);
    auto transition = rt::make<Transition>(fresh);
    transition->start(TransitionStatus::IN);
    ASSERT_EQ(OrbG::cameras->list->items.size(), before + 1);
    auto* camera = OrbG::cameras->list->items.back().as<OrbCamera>();
    EXPECT_EQ(camera->width, 100);
    EXPECT_EQ(camera->height, 50);
    EXPECT_EQ(camera->bgColor, 0u);
    EXPECT_EQ(transition->_effect->get_camera().get(), camera);
    for (const rt::Value& target : OrbG::cameras->defaults->items) EXPECT_NE(target.as<OrbCamera>(), camera);
    transition->destroy();
    EXPECT_EQ(OrbG::cameras->list->items.size(), before);

    auto top = rt::make<Transition>(data("tiles"));
    top->start(TransitionStatus::OUT);
    EXPECT_EQ(top->_effect->get_camera(), extra);
    auto* tiles = dynamic_cast<TransitionTiles*>(top->_effect.get());
    EXPECT_EQ(tiles->_grpSprites->group->members->get(0).as<OrbSprite>()->get_camera(), extra);
    top->destroy();

    try {
        rt::make<Transition>(data("none"));
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Unexpected TransitionType: NONE");
    }
}

// Where each fade sprite starts and where its tween takes it, in the 64 × 48 game.
TEST_F(TransitionGame, FadeStartAndEndValues) {
    struct Case {
        double dirX, dirY;
        int32_t status;
        const char* property;
        double from, to, width, height;
    };
    const Case cases[] = {
        {0, 0, TransitionStatus::IN, "alpha", 0, 1, 64, 48},
        {0, 0, TransitionStatus::FULL, "alpha", 1, 0, 64, 48},
        {1, 0, TransitionStatus::IN, "x", -128, 0, 128, 48},
        {-1, 0, TransitionStatus::IN, "x", 64, -64, 128, 48},
        {0, -1, TransitionStatus::OUT, "y", -48, 48, 64, 96},
        {0, 1, TransitionStatus::IN, "y", -96, 0, 64, 96},
        {1, 1, TransitionStatus::IN, "x", -160, 0, 160, 48},
        {-1, 1, TransitionStatus::IN, "x", 64, 64 - 160, 160, 48},
    };
    for (const Case& c : cases) {
        auto fade = rt::make<TransitionFade>(data("fade", c.dirX, c.dirY, 1));
        EXPECT_EQ(fade->back->get_width(), c.width) << c.dirX << c.dirY;
        EXPECT_EQ(fade->back->get_height(), c.height) << c.dirX << c.dirY;
        EXPECT_EQ(fade->back->flipX, c.dirX < 0 && c.dirY != 0);
        auto values = rt::make<rt::Record>();
        fade->setTweenValues(c.status == TransitionStatus::IN, c.dirX, c.dirY, fade->back, rt::Value(values));
        EXPECT_EQ(rt::getProperty(rt::Value(fade->back), c.property).toFloat(), c.from) << c.dirX << c.dirY;
        EXPECT_EQ(values->get(c.property).toFloat(), c.to) << c.dirX << c.dirY;
        EXPECT_EQ(values->size(), 1u);
        fade->destroy();
    }
    EXPECT_EQ(TransitionFade(data("fade", 0, 1)).getBitmapKey(0, 1, 0xFFFFFFFF), "transition-1x0y1");
}

// Grid layout on a 1280 × 720 region: counts, the first tile's corner by direction and the
// delays; a tile size from data that cannot lay out a grid gives none, and such an effect still
// finishes.
TEST_F(TransitionGame, TileGridLayoutAndDelays) {
    struct Case {
        double dirX, dirY;
        double firstX, firstY, lastDelay;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0.975},
        {-1, 0, 1248, 0, 0.975},
        {0, -1, 0, 688, 0.55},
        {1, 1, 0, 0, 1.525},
        {0.5, 0, 0, 0, 0.4875},
    };
    for (const Case& c : cases) {
        auto d = rt::make<TransitionData>("tiles", std::nullopt, 1.0, rt::make<OrbBasePoint>(c.dirX, c.dirY), rt::Value(),
                                          rt::make<OrbRect>(0, 0, 1280, 720));
        auto tiles = rt::make<TransitionTiles>(d);
        const auto& members = tiles->_grpSprites->group->members->items;
        ASSERT_EQ(members.size(), 40u * 23u);
        auto* first = members.front().as<OrbTransitionSprite>();
        EXPECT_EQ(first->x, c.firstX) << c.dirX << c.dirY;
        EXPECT_EQ(first->y, c.firstY) << c.dirX << c.dirY;
        EXPECT_NEAR(members.back().as<OrbTransitionSprite>()->_delay, c.lastDelay, 1e-9) << c.dirX << c.dirY;
        EXPECT_EQ(rt::getField(d->tileData, "width").toInt(), 32);
        tiles->destroy();
    }
    // A strip that does not load leaves tiles without animations; the effect still completes.
    auto missing = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"asset", "no/such/strip.png"}, {"width", 32}, {"height", 32}});
    auto unloaded = rt::make<TransitionTiles>(rt::make<TransitionData>("tiles", std::nullopt, 0.1, nullptr, rt::Value(missing)));
    ASSERT_GT(unloaded->_grpSprites->group->members->length(), 0);
    unloaded->start(TransitionStatus::IN);
    unloaded->draw();  // a sprite without a picture takes the placeholder when drawn
    unloaded->update(1.0 / 60);
    EXPECT_FALSE(unloaded->_started);
    unloaded->destroy();
    for (double size : {0.0, -5.0, 0.001}) {
        auto record = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"width", size}, {"height", 32}});
        auto d = rt::make<TransitionData>("tiles", std::nullopt, 0.1, nullptr, rt::Value(record));
        auto tiles = rt::make<TransitionTiles>(d);
        EXPECT_EQ(tiles->_grpSprites->group->members->length(), 0) << size;
        tiles->start(TransitionStatus::IN);
        tiles->update(1.0 / 60);
        EXPECT_FALSE(tiles->_started);
        tiles->destroy();
    }
}

TEST(TransitionData, DefaultsAndClampedDirection) {
    auto direction = rt::make<OrbBasePoint>(3, -0.5);
    TransitionData d(std::nullopt, std::nullopt, std::nullopt, direction);
    EXPECT_EQ(d.direction, direction);
    EXPECT_EQ(direction->x, 1);
    EXPECT_EQ(direction->y, -0.5);
    EXPECT_EQ(d.type, "fade");
    EXPECT_EQ(d.color, 0xFFFFFFFFu);
    EXPECT_EQ(d.duration, 1.0);
    EXPECT_EQ(d.cameraMode, TransitionCameraMode::TOP);
    EXPECT_TRUE(d.tweenOptions.as<rt::Record>()->has("onComplete"));
    EXPECT_EQ(d.region->width, OrbG::width);
    d.destroy();
    EXPECT_EQ(d.region, nullptr);
    EXPECT_EQ(d.type, "fade");
}

}  // namespace
