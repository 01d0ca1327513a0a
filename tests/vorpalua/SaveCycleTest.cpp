// A script that stores a save, or the save's file object, in the save's own data (directly, by
// merging the save into itself, or through lists that hold each other), then lets go of the save,
// leaves a cycle that only the file object's record holds once the list of open saves is emptied:
// from HScript (run from Lua, as mods run it) and from Lua, the file object is freed at the next
// look. (The list is the game's: what a script takes out of it is given back when the script ends.)

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LuaHost.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/Weak.h"
#include "vorpalua/GroobaLua.h"

namespace {

struct Row {
    const char* name;
    std::string lua;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

std::string hscript(const std::string& code) {
    return "runZuboCode([[var s = Type.createInstance(Type.resolveClass('orb.util.OrbSave'), []);\ns.bind('loop');\n" + code + "]])";
}

std::string lua(const std::string& code) {
    return "createInstance('s', 'orb.util.OrbSave', {})\ncallMethod('s.bind', {'loop'})\n" + code + "\nsetVar('s', nil)";
}

const Row kRows[] = {
    {"HScriptSaveInItsData", hscript("s.data.me = s;")},
    {"HScriptFileObjectInItsData", hscript("s.data.me = s._sharedObject;")},
    {"HScriptSaveMergedIntoItself", hscript("s.mergeData(s);")},
    {"HScriptListsHoldingEachOtherAndTheSave", hscript("var a = []; var b = [a, s]; a.push(b); s.data.a = a;")},
    {"LuaSaveInItsData", lua("setProperty('s.data.me', instanceArg('s'), false, true)")},
    {"LuaFileObjectInItsData", lua("setProperty('s.data.me', instanceArg('s._sharedObject'), false, true)")},
    {"LuaSaveMergedIntoItself", lua("callMethod('s.mergeData', {instanceArg('s')})")},
};

class SaveCycleTest : public LuaGame, public testing::WithParamInterface<Row> {};

TEST_P(SaveCycleTest, TheFileObjectIsFreed) {
    std::filesystem::remove(OrbSharedObject::getPath("", "loop"));
    const rt::Weak<OrbSharedObject> open = OrbSharedObject::getLocal("loop").get();
    {
        const rt::Ref<GroobaLua> script = source(GetParam().lua);
        ASSERT_FALSE(script->closed) << testing::PrintToString(logged());
        ASSERT_TRUE(open.get());
        EXPECT_FALSE(rt::fieldNames(open->data).empty()) << testing::PrintToString(logged());
        script->stop();
    }
    OrbSharedObject::all->clear();
    OrbSharedObject::letGoOfSelfHeld();
    EXPECT_FALSE(open.get()) << testing::PrintToString(logged());
}

INSTANTIATE_TEST_SUITE_P(Scripts, SaveCycleTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
