/*
 * Pushes SDL finger events into the queue, runs one application frame and checks the TouchEvents
 * that reach a listener on the stage. SDL reports finger positions as fractions of the window, and
 * they must arrive scaled to its size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/events/EventListener.h"
#include "platform/events/TouchEvent.h"

using namespace platform;

namespace {

TEST(TouchEventTest, FingersReachTheStageAsTouchEventsInStageCoordinates) {
    WindowAttributes attributes;
    attributes.width = 64;
    attributes.height = 48;
    Application app(attributes, std::make_unique<ManualClock>());
    std::vector<rt::Ref<TouchEvent>> heard;
    // The cast gives null for any other event class, so each entry is checked before it is read.
    auto keep = EventListener::make([&](Event& e) { heard.emplace_back(dynamic_cast<TouchEvent*>(&e)); });
    for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END})
        app.stage().addEventListener(type, keep);

    struct Case {
        Uint32 sdlType;
        float x, y, pressure;
        const char* type;
        double stageX, stageY;
    };
    // In the 64×48 window, (0.5, 0.25) becomes (32, 12), and (1, 1) the far corner (64, 48).
    const Case cases[] = {
        {SDL_FINGERDOWN, 0.5f, 0.25f, 0.75f, "touchBegin", 32, 12},
        {SDL_FINGERMOTION, 0.25f, 0.5f, 0.5f, "touchMove", 16, 24},
        {SDL_FINGERUP, 1, 1, 0, "touchEnd", 64, 48},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.sdlType;
        e.tfinger.type = c.sdlType;
        // SDL's finger ids have 64 bits. The bit set above the low 32 must be dropped, leaving
        // touchPointID 7.
        e.tfinger.fingerId = (SDL_FingerID(1) << 32) | 7;
        e.tfinger.x = c.x, e.tfinger.y = c.y, e.tfinger.pressure = c.pressure;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    ASSERT_TRUE(app.runFrame());
    ASSERT_EQ(heard.size(), std::size(cases));
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_TRUE(heard[i]);
        EXPECT_EQ(heard[i]->type(), cases[i].type);
        EXPECT_EQ(heard[i]->touchPointID, 7);
        EXPECT_DOUBLE_EQ(heard[i]->stageX, cases[i].stageX) << i;
        EXPECT_DOUBLE_EQ(heard[i]->stageY, cases[i].stageY) << i;
        EXPECT_FLOAT_EQ(float(heard[i]->pressure), cases[i].pressure);
    }
}

}  // namespace
