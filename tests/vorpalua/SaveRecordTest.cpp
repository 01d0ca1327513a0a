// Each way a script can write into the fields of the game's save (its `data`, its shared object,
// the shared object's name, folder and `data`, its status, the list of open saves, the save
// itself), from HScript (run from Lua, as mods run it) and from Lua: the game's next settings save
// then reaches the save's file. A record a script gives the save is refused, and so is another
// save in its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LuaHost.h"
#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Unserializer.h"
#include "vorpalua/GroobaLua.h"

namespace {

struct Row {
    const char* name;
    // The write, in Lua: a statement, or HScript code handed to runZuboCode.
    std::string lua;

    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

std::string hscript(const std::string& code) {
    return "runZuboCode([[var save = Type.resolveClass('orb.OrbG').save;\nvar open = "
           "Type.resolveClass('orb.util._OrbSave.OrbSharedObject');\n" +
           code + "]])";
}

std::string lua(const std::string& path, const std::string& value) {
    return "setPropertyFromClass('orb.OrbG', '" + path + "', " + value + ")";
}

// Another slot's save, bound by the Lua script under the variable `other`.
const std::string kOtherSlotLua = "createInstance('other', 'orb.util.OrbSave', {})\ncallMethod('other.bind', {'elsewhere'})\n";

std::vector<Row> rows() {
    return {
        {"HScriptDataGivenARecord", hscript("save.data = {kept: 1};")},
        {"HScriptDataGivenANumber", hscript("save.data = 5;")},
        {"HScriptDataNulled", hscript("save.data = null;")},
        {"HScriptSharedObjectOfAnotherSlot", hscript("save._sharedObject = open.getLocal('elsewhere');")},
        {"HScriptSharedObjectNulled", hscript("save._sharedObject = null;")},
        {"HScriptNameChanged", hscript("save._sharedObject.__name = 'elsewhere';")},
        {"HScriptFolderChanged", hscript("save._sharedObject.__localPath = 'elsewhere';")},
        {"HScriptSharedDataGivenARecord", hscript("save._sharedObject.data = {kept: 1};")},
        {"HScriptSharedDataGivenANumber", hscript("save._sharedObject.data = 5;")},
        {"HScriptStatusEmptied", hscript("save.status = null;")},
        {"HScriptDestroyed", hscript("save.destroy();")},
        {"HScriptOpenSavesReplaced", hscript("open.all = null;")},
        {"HScriptOpenSavesEmptied", hscript("open.all.clear();")},
        {"HScriptSaveReplacedByAnUnboundOne",
         hscript("Type.resolveClass('orb.OrbG').save = Type.createInstance(Type.resolveClass('orb.util.OrbSave'), []);")},
        {"LuaDataGivenARecord", lua("save.data", "{kept = 1}")},
        {"LuaDataGivenANumber", lua("save.data", "5")},
        {"LuaDataNulled", lua("save.data", "nil")},
        {"LuaSharedObjectOfAnotherSlot", kOtherSlotLua + lua("save._sharedObject", "instanceArg('other._sharedObject'), false, true")},
        {"LuaSharedObjectNulled", lua("save._sharedObject", "nil")},
        {"LuaNameChanged", lua("save._sharedObject.__name", "'elsewhere'")},
        {"LuaFolderChanged", lua("save._sharedObject.__localPath", "'elsewhere'")},
        {"LuaSharedDataGivenARecord", lua("save._sharedObject.data", "{kept = 1}")},
        {"LuaSharedDataGivenANumber", lua("save._sharedObject.data", "5")},
        {"LuaStatusEmptied", lua("save.status", "nil")},
        {"LuaDestroyed", "callMethodFromClass('orb.OrbG', 'save.destroy', {})"},
        {"LuaOpenSavesReplaced", "setPropertyFromClass('orb.util._OrbSave.OrbSharedObject', 'all', nil)"},
        {"LuaSaveReplacedByAnUnboundOne", "createInstance('unbound', 'orb.util.OrbSave', {})\n" + lua("save", "instanceArg('unbound'), false, true")},
    };
}

class SaveRecordTest : public LuaGame, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        previousTrace = rt::Log::trace();
        rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [this](std::span<const rt::Value> args) {
            traces.push_back(args[0].toString());
            return rt::Value();
        }));
    }
    void TearDown() override {
        rt::Log::trace() = previousTrace;
        LuaGame::TearDown();
    }

    // What a save file holds, read from the disk: the game's by default.
    static rt::Value savedRecord(const std::string& name = "grooba", const rt::Value& folder = rt::Value(CoolUtil::getSavePath())) {
        const rt::Value text = OrbSharedObject::getData(name, folder);
        return text.isString() ? rt::Unserializer::run(text.asString()->view()) : rt::Value();
    }
    // The files of the other slot the rows name, in the default folder and the game's.
    static std::vector<std::string> otherFiles() {
        return {OrbSharedObject::getPath("", "elsewhere"), OrbSharedObject::getPath(CoolUtil::getSavePath(), "elsewhere"),
                OrbSharedObject::getPath("elsewhere", "grooba")};
    }

    bool said(const std::string& piece) const {
        for (const std::string& line : traces)
            if (line.find(piece) != std::string::npos) return true;
        return false;
    }

    rt::Value previousTrace;
    std::vector<std::string> traces;
};

TEST_P(SaveRecordTest, TheNextSettingsSaveReachesTheFileOrSaysItCannot) {
    for (const std::string& file : otherFiles()) std::filesystem::remove(file);
    const rt::Ref<GroobaLua> script = source(GetParam().lua);
    ASSERT_FALSE(script->closed);
    ClientPrefs::data->framerate = 123;
    // Headless, the on-screen message goes to the error output.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(ClientPrefs::saveSettings());
    testing::internal::GetCapturedStderr();
    const rt::Value saved = savedRecord();
    EXPECT_EQ(rt::getField(saved, "framerate").toInt(), 123) << testing::PrintToString(traces) << testing::PrintToString(logged());
    EXPECT_FALSE(said("Could not write the save data")) << testing::PrintToString(traces);
    EXPECT_FALSE(rt::hasField(saved, "kept")) << "the script's record was taken";
    for (const std::string& file : otherFiles()) EXPECT_FALSE(std::filesystem::exists(file)) << "the settings went to " << file;
}

INSTANTIATE_TEST_SUITE_P(Writes, SaveRecordTest, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
