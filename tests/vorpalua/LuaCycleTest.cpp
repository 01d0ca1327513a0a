// A Lua script that makes an object by name and stores in one of its fields what holds the object
// (its own method read as a value, a list holding it), then lets go of it: while the script's
// variables hold the object a collection of what the script made keeps it, and once they let go
// the cycle is freed, as it is for an HScript.

#include <gtest/gtest.h>

#include <string>

#include "LuaHost.h"
#include "backend/MusicBeatState.h"
#include "runtime/CycleCollector.h"
#include "runtime/Weak.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/llua/LuaState.h"

namespace {

struct Row {
    const char* name;
    const char* lua;
    // The field the script wrote.
    const char* field;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

const Row kRows[] = {
    {"ItsOwnMethodInItsField",
     "createInstance('b', 'backend.ui.VorpaUIButton', {})\nsetProperty('b.onClick', instanceArg('b.kill'), false, true)",
     "onClick"},
    {"AListHoldingItInItsField",
     "createInstance('b', 'objects.HealthIcon', {})\nsetProperty('b.iconOffsets', {instanceArg('b')}, false, true)",
     "iconOffsets"},
};

class LuaCycleTest : public LuaGame, public testing::WithParamInterface<Row> {};

TEST_P(LuaCycleTest, TheObjectIsFreedOnceLetGoOf) {
    const rt::Ref<GroobaLua> script = source(std::string(GetParam().lua) + "\nfunction letGo() setVar('b', nil) end");
    ASSERT_FALSE(script->closed) << testing::PrintToString(logged());
    const rt::Weak<rt::Object> made = MusicBeatState::getVariables()->get("b").rawObject();
    ASSERT_TRUE(made.get()) << testing::PrintToString(logged());
    ASSERT_FALSE(rt::getProperty(rt::Value(made.get()), rt::Name(GetParam().field)).isNull()) << testing::PrintToString(logged());
    rt::CycleCollector& collector = *llua::LuaState::madeContainers(script->lua);
    collector.collect();
    EXPECT_TRUE(made.get());
    script->call("letGo");
    collector.collect();
    EXPECT_FALSE(made.get()) << testing::PrintToString(logged());
}

INSTANTIATE_TEST_SUITE_P(Scripts, LuaCycleTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
