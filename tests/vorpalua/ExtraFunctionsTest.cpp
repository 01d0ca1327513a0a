/*
 * Calls the Lua helper functions for text, random numbers, files and save slots from small
 * scripts, and checks their results together with the messages they log. Most tests return one
 * table from go() and compare its text, so the position in the expected string tells which call
 * went wrong. Refused paths and slot names must give a false or default value and leave the script
 * running. The file and save tests work on the real file system, relative to the working directory
 * or the data root, so their setup and cleanup order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "LuaHost.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "orb/util/OrbSharedObject.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"

using ExtraFunctionsTest = LuaGame;

// Empty pieces count: 'a,b,,c' gives four with an empty third, and ',a,' gives three. An empty
// separator splits into single characters, so 'abc' gives three with b second. Prefixes are
// case-sensitive, an empty prefix matches, and a suffix longer than the text does not.
TEST_F(ExtraFunctionsTest, TextHelpers) {
    const auto script = source(
        "function go() local p = stringSplit('a,b,,c', ',') local q = stringSplit(',a,', ',') local r = stringSplit('abc', '')\n"
        "  return {#p, p[3], #q, #r, r[2], stringTrim('\\t\\n x  '), stringStartsWith('Hello', 'he'),\n"
        "          stringStartsWith('Hello', ''), stringEndsWith('a', 'ab')} end");
    EXPECT_EQ(script->call("go").toString(), "[4,,3,3,b,x,false,true,false]");
}

// The exclusion list is read with the spaces around its numbers ignored, so 200 draws from 1 to 3
// without 2 and 3 must all be 1. Bounds given the wrong way round still draw from 1 to 10. Equal
// bounds return their value even when it is excluded, as 5 here. A wider range with every value
// excluded has nothing to draw, and all() fails with a callback error.
TEST_F(ExtraFunctionsTest, RandomDrawsLeaveOutTheExclusions) {
    OrbG::random = rt::make<OrbRandom>();
    const auto script = source(
        "function go() local seen = {}\n"
        "  for i = 1, 200 do seen[getRandomInt(1, 3, ' 2 , 3 ')] = true end\n"
        "  local swapped = getRandomInt(10, 1)\n"
        "  return {seen[1] == true, seen[2] == nil, seen[3] == nil, getRandomInt(5, 5, '5'), swapped >= 1 and swapped <= 10,\n"
        "          getRandomFloat(2, 2), getRandomBool(100), getRandomBool(0)} end\n"
        "function all() return getRandomInt(1, 2, '1,2') end");
    EXPECT_EQ(script->call("go").toString(), "[true,true,true,5,true,2,true,false]");
    // Debug mode comes on after go(), so the single logged line belongs to all().
    script->set("luaDebugMode", true);
    script->call("all");
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_NE(logged()[0].find("CALLBACK ERROR! Exception: "), std::string::npos) << logged()[0];
}

TEST_F(ExtraFunctionsTest, FilesAreWrittenAndDeletedInsideTheModsFolderOnly) {
    // saveFile does not create folders, as the 'missing/out.txt' case shows, so mods/data must
    // exist before the first save.
    std::filesystem::create_directories("mods/data");
    // This file lies outside mods: the script can see it through checkFileExists, but deleteFile
    // must refuse it.
    write("assets/shared/data/keep.txt", "kept");
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() return {saveFile('data/out.txt', 'hi'), saveFile('../escaped.txt', 'no'), saveFile('/x/y', 'no'),\n"
        "  saveFile('x.txt', 'no', true), saveFile('missing/out.txt', 'no'), getTextFromFile('data/out.txt'),\n"
        "  checkFileExists('data/keep.txt'), checkFileExists('../secret'), getTextFromFile('../secret') == nil,\n"
        "  deleteFile('data/keep.txt'), deleteFile('data/out.txt'), deleteFile('nowhere.txt'), #directoryFileList('mods')} end");
    // A real file stands one level above the working directory, so a lookup that used the path as
    // given would find it.
    write("../secret", "outside");
    // The table is filled from left to right, so out.txt is saved, read and then deleted in that
    // order. The final 1 is the data folder, the one entry left in mods.
    EXPECT_EQ(script->call("go").toString(), "[true,false,false,false,false,hi,true,false,true,false,true,false,1]");
    EXPECT_FALSE(std::filesystem::exists("../escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists("x.txt"));
    EXPECT_FALSE(std::filesystem::exists("mods/data/out.txt"));
    EXPECT_TRUE(std::filesystem::exists("assets/shared/data/keep.txt"));
    EXPECT_EQ(logged()[0], "saveFile: Error trying to save ../escaped.txt: path outside the mods folder");
    std::filesystem::remove("../secret");
}

// Without company and file names the slot's folder begins with "/", which stays under the data
// root: the slot binds and keeps its values.
TEST_F(ExtraFunctionsTest, SaveSlotsBindWithoutCompanyOrFileNames) {
    OrbSharedObject::metaEntry = [](const std::string&) { return std::string(); };
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() initSaveData('plain') setDataFromSave('plain', 'level', 4) flushSaveData('plain')\n"
        "  return getDataFromSave('plain', 'level', 0) end");
    EXPECT_EQ(script->call("go"), rt::Value(4));
    EXPECT_EQ(logged(), std::vector<std::string>{});
    const auto save = state->variables->get("save_plain");
    // A heap value here means the slot has a data object and not null, so it really was bound.
    ASSERT_TRUE(rt::getProperty(save, "data").isHeap());
    const std::string path = OrbSharedObject::getPath("//vorpaenginemods", "plain");
    EXPECT_EQ(path.find(".."), std::string::npos);
    // The path must still begin with the data root although the folder passed in starts with
    // slashes.
    EXPECT_EQ(path.rfind(OrbSharedObject::dataRoot(), 0), 0u) << path;
}

// The second initSaveData('progress') is logged and leaves the slot alone, so level is still 3. A
// name that climbs out and a folder with a slash are both refused, and reading a slot that was
// never opened logs a message and returns the default. Slot names are case-sensitive. The last
// read has no default and gives nil at the end of the table, which adds no element, hence three
// results for four reads.
TEST_F(ExtraFunctionsTest, SaveSlotsKeepValuesAndRefuseNamesThatLeaveTheirFolder) {
    const auto script = source(
        "luaDebugMode = true\n"
        "function go() initSaveData('progress') setDataFromSave('progress', 'level', 3) flushSaveData('progress')\n"
        "  initSaveData('progress') initSaveData('../up') initSaveData('ok', 'a/b')\n"
        "  return {getDataFromSave('progress', 'level', 9), getDataFromSave('progress', 'other', 'def'),\n"
        "          getDataFromSave('../up', 'x', 'none'), getDataFromSave('Progress', 'level')} end");
    EXPECT_EQ(script->call("go").toString(), "[3,def,none]");
    EXPECT_EQ(logged(), (std::vector<std::string>{"initSaveData: Save file already initialized: progress",
                                                  "initSaveData: Invalid save name or folder: ../up",
                                                  "initSaveData: Invalid save name or folder: ok",
                                                  "getDataFromSave: Save file not initialized: ../up",
                                                  "getDataFromSave: Save file not initialized: Progress"}));
}

// A slot whose file cannot be written (a folder stands where it goes) says so at each flush on the
// console and once in the script log, keeps its values, and writes them all at the first flush
// after the place is writable again.
TEST_F(ExtraFunctionsTest, ASaveSlotThatCannotBeWrittenIsReportedKeptAndWrittenLater) {
    const auto script = source(
        "function open() initSaveData('blocked') end\n"
        "function put(key, value) setDataFromSave('blocked', key, value) flushSaveData('blocked') end\n"
        "function get(key) return getDataFromSave('blocked', key, 0) end");
    script->call("open");
    // The slot is kept in the state's variables under "save_" and its name. The pointer is
    // borrowed from there and stays valid while that entry does.
    const auto* save = state->variables->get("save_blocked").as<OrbSave>();
    ASSERT_TRUE(save && save->_sharedObject);
    const std::string file = OrbSharedObject::getPath(save->_sharedObject->__localPath, save->_sharedObject->__name);
    std::filesystem::remove_all(file);
    // A folder at the file's own path makes the write fail without touching permissions, which a
    // privileged user could get round.
    std::filesystem::create_directories(file);

    std::vector<std::string> traces;
    // Copies the current trace function so that it can be put back after the capture.
    const rt::Value previousTrace = rt::Log::trace();
    rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [&](std::span<const rt::Value> args) {
        traces.push_back(args[0].toString());
        return rt::Value();
    }));
    const auto put = [&](const char* key, int32_t value) {
        script->call("put", rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(key), rt::Value(value)}));
    };
    put("level", 3);
    put("coins", 70);
    // The capturing function refers to the local traces vector, so it must be taken out before
    // this test's scope ends. It is done ahead of the checks, since a failed ASSERT returns at
    // once.
    rt::Log::trace() = previousTrace;
    const std::string failure = "Could not write the save data to " + file;
    const auto saysFailure = [&](const std::string& line) { return line.find(failure) != std::string::npos; };
    // The two puts flush twice, so the console has two failures while the script log below has
    // one.
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(), saysFailure), 2) << testing::PrintToString(traces);
    const std::vector<std::string> shown = logged();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), saysFailure), 1) << testing::PrintToString(shown);
    EXPECT_EQ(script->call("get", rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("level")})), rt::Value(3));

    std::filesystem::remove_all(file);
    // Only coins is set again. Finding level in the file as well shows that values set while the
    // slot was blocked are written too.
    put("coins", 80);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // getData takes the name first and then the path, the reverse of getPath above.
    const std::string written = OrbSharedObject::getData(save->_sharedObject->__name,
                                                         rt::Value(save->_sharedObject->__localPath)).toString();
    EXPECT_NE(written.find("level"), std::string::npos) << written;
    EXPECT_NE(written.find("coins"), std::string::npos) << written;
}
