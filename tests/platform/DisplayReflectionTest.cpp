/*
 * Builds display objects and events from their class names and drives them through the runtime's
 * dynamic calls, then checks the results on the typed C++ objects behind the same values. This
 * covers the path a script takes: construct, call a method, set a property, read it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Function.h"

using namespace platform;
using rt::Value;

namespace {

// An unknown name is reported here and gives a null value. The function returns a value, so it
// can't use an ASSERT macro to stop the test itself.
Value make(const char* className, std::vector<Value> args = {}) {
    const rt::ClassInfo* info = rt::ClassInfo::byName(className);
    EXPECT_NE(info, nullptr) << className;
    return info ? info->construct(args) : Value();
}

}  // namespace

TEST(DisplayReflection, ScriptsBuildAndDriveTheDisplayListByName) {
    const Value stage(rt::make<Stage>(320, 240));
    const Value sprite = make("openfl.display.Sprite");
    ASSERT_NE(sprite.as<Sprite>(), nullptr);
    EXPECT_TRUE(rt::isInstanceOf(sprite, rt::ClassInfo::byName("openfl.events.EventDispatcher")));

    int heard = 0;
    // Counts a call only if its argument really is an Event.
    const Value listener = rt::makeFunction("onAdded", 1, [&](std::span<const Value> args) {
        if (args[0].as<Event>()) ++heard;
        return Value();
    });
    rt::callMethod(sprite, "addEventListener", std::vector<Value>{"addedToStage", listener});
    rt::callMethod(stage, "addChild", std::vector<Value>{sprite});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(rt::getProperty(stage, "numChildren").toInt(), 1);
    EXPECT_EQ(rt::getProperty(sprite, "stage").as<Stage>(), stage.as<Stage>());

    rt::setProperty(sprite, "x", 12.5);
    // Dynamic writes go through the same limit as setAlpha(), so 4 reads back as 1.
    rt::setProperty(sprite, "alpha", 4);
    EXPECT_EQ(sprite.as<Sprite>()->x, 12.5);
    EXPECT_EQ(rt::getProperty(sprite, "alpha").toFloat(), 1);
    rt::setProperty(sprite, "blendMode", Value(rt::EnumInfo::byName("openfl.display.BlendMode")->value(rt::Name("ADD"))));
    EXPECT_EQ(sprite.as<Sprite>()->blendMode, BlendMode::ADD);

    rt::setProperty(stage, "frameRate", 30);
    EXPECT_EQ(stage.as<Stage>()->frameRate(), 30);
    EXPECT_EQ(rt::getProperty(stage, "stageWidth").toInt(), 320);
    // Enum properties come back as enum values whose text is the constructor's name.
    EXPECT_EQ(rt::getProperty(stage, "scaleMode").toString(), "NO_SCALE");

    // The fifth argument becomes keyCode.
    const Value event = make("openfl.events.KeyboardEvent", {"keyDown", true, false, 0, 65});
    rt::callMethod(stage, "dispatchEvent", std::vector<Value>{event});
    EXPECT_EQ(rt::getProperty(event, "keyCode").toInt(), 65);
    EXPECT_EQ(rt::getProperty(event, "target").as<Stage>(), stage.as<Stage>());
}
