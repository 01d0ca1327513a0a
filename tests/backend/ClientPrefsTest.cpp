/*
 * Runs the loading, saving, resetting and querying of preferences against real save files and
 * compares bindings as printed lists of key codes. Settings, achievements and scores share the
 * game's save, while key bindings live in a separate controls slot. Checks on saved data go back
 * to the file first, because the values still held in memory would satisfy them even if nothing
 * had been written. The last two tests swap the global trace function for one that fills a local
 * list, and must put the old one back before they return.
 */
#include "ServicesGame.h"

#include <algorithm>
#include <filesystem>

#include "backend/Highscore.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"
#include "states/TitleState.h"

namespace {

// Gives the bound codes as text, so one comparison covers the codes, their order and how many
// there are, as in "[65,37]".
std::string list(const rt::StringMap& map, const char* action) { return map.get(action).toString(); }

rt::Ref<rt::Array> ints(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

class ClientPrefsTest : public ServicesGame {
protected:
    // The controls slot, read back from its file.
    static rt::Value controlsData() {
        // Dropping the table of open slots makes the bind below load the file instead of finding
        // the object that was just saved.
        OrbSharedObject::all = nullptr;
        auto slot = rt::make<OrbSave>();
        slot->bind(ClientPrefs::kControlsSlot, rt::Value(CoolUtil::getSavePath()));
        return slot->get_data();
    }
};

TEST_F(ClientPrefsTest, FirstStartWithoutSaveKeepsDefaultsAndTakesTheDisplayRate) {
    // Without a saved rate the display's rate is held between 60 and 240: 30 and 0 rise to 60, 144
    // stays, and 360 drops to 240.
    for (const auto& [display, expected] : std::vector<std::pair<int32_t, int32_t>>{{30, 60}, {144, 144}, {360, 240}, {0, 60}}) {
        // The hook is static and outlives this pass of the loop, so it holds its own copy of the
        // rate.
        ClientPrefs::displayRefreshRate = [display = display] { return display; };
        ClientPrefs::loadPrefs();
        EXPECT_EQ(ClientPrefs::data->framerate, expected) << display;
        EXPECT_EQ(OrbG::drawFramerate, expected);
        EXPECT_EQ(OrbG::updateFramerate, expected);
    }
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_left"), "[65,37]");
    EXPECT_EQ(list(*ClientPrefs::gamepadBinds, "note_left"), "[13,2]");
    EXPECT_EQ(ClientPrefs::keyBinds->size(), 17u);
    EXPECT_EQ(ClientPrefs::gamepadBinds->size(), 12u);
    EXPECT_EQ(rt::Value(OrbG::sound->muteKeys).toString(), "[48]");
    EXPECT_EQ(Achievements::_originalLength, 9);
}

TEST_F(ClientPrefsTest, SavedSettingsAndBindingsComeBack) {
    ClientPrefs::data->downScroll = true;
    ClientPrefs::data->framerate = 120;
    ClientPrefs::data->language = "de-DE";
    ClientPrefs::data->gameplaySettings->set("scrollspeed", 2.5);
    // Removed rather than set to false, so that the load has to supply the missing entry.
    ClientPrefs::data->gameplaySettings->remove("botplay");
    ClientPrefs::keyBinds->set("note_left", ints({OrbKey::J, OrbKey::NONE}));
    ClientPrefs::saveSettings();

    // The count is exact: adding or removing a saved setting means changing the 39 here.
    EXPECT_EQ(rt::fieldNames(OrbG::save->get_data()).size(), 39u + 2u);  // settings and achievements
    const rt::Value controls = controlsData();
    EXPECT_EQ(rt::fieldNames(controls), (std::vector<std::string>{"keyboard", "gamepad"}));

    // Memory is put back and the save bound again, so the values checked below can only come from
    // the files.
    resetSettings();
    rebindSave();
    // A rate of 30 would give 60 if the load ignored the saved value, so reading 120 shows that
    // the saved one wins over the display.
    ClientPrefs::displayRefreshRate = [] { return 30; };
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::data->downScroll);
    EXPECT_EQ(ClientPrefs::data->framerate, 120);
    EXPECT_EQ(ClientPrefs::data->language.value_or(""), "de-DE");
    EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed").toFloat(), 2.5);
    EXPECT_EQ(ClientPrefs::data->gameplaySettings->get("botplay").toBool(), false);
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_left"), "[74,-1]");
    // An action that was not rebound comes back with its default list.
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_up"), "[87,38]");
}

// The slot holds one usable entry, one action the game does not know and one known action whose
// value is text. Only the first may change a binding; the other two must neither add an action nor
// damage a default.
TEST_F(ClientPrefsTest, SavedBindingsOnlyReplaceKnownActionsWithLists) {
    auto keyboard = rt::make<rt::StringMap>();
    keyboard->set("note_left", ints({OrbKey::J, OrbKey::NONE}));
    keyboard->set("made_up", ints({1}));
    keyboard->set("note_down", "not a list");
    auto slot = rt::make<OrbSave>();
    slot->bind(ClientPrefs::kControlsSlot, rt::Value(CoolUtil::getSavePath()));
    rt::setField(slot->get_data(), "keyboard", keyboard);
    slot->flush();
    // The slot was opened here, so it is forgotten before loadPrefs opens it again from disk.
    OrbSharedObject::all = nullptr;

    ClientPrefs::loadPrefs();
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_left"), "[74,-1]");
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_down"), "[83,40]");
    EXPECT_FALSE(ClientPrefs::keyBinds->exists("made_up"));
}

TEST_F(ClientPrefsTest, ResetAndClearWorkOnCopiesOfTheDefaults) {
    ClientPrefs::loadDefaultKeys();
    // Changes the list in place, which would also alter defaultKeys if the two maps shared their
    // arrays.
    rt::Value(ClientPrefs::keyBinds->get("note_left")).asArray()->set(0, OrbKey::J);
    EXPECT_EQ(list(*ClientPrefs::defaultKeys, "note_left"), "[65,37]");
    ClientPrefs::gamepadBinds->set("back", ints({5}));

    // With true only the gamepad bindings are reset: "back" returns to [1], while the edited
    // keyboard list stays [74,37].
    ClientPrefs::resetKeys(true);
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_left"), "[74,37]");
    EXPECT_EQ(list(*ClientPrefs::gamepadBinds, "back"), "[1]");
    ClientPrefs::resetKeys();
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_left"), "[65,37]");
    // Equal contents are not enough: the reset must hand out a new array, or the next in-place
    // edit would change the defaults.
    EXPECT_NE(ClientPrefs::keyBinds->get("note_left").asArray(), ClientPrefs::defaultKeys->get("note_left").asArray());

    // Two empty slots around a real key check that every NONE is removed, not just the first. The
    // unknown action must pass without an error.
    ClientPrefs::keyBinds->set("note_left", ints({OrbKey::NONE, OrbKey::LEFT, OrbKey::NONE}));
    ClientPrefs::clearInvalidKeys("note_left");
    ClientPrefs::clearInvalidKeys("no_such_action");
    EXPECT_EQ(list(*ClientPrefs::keyBinds, "note_left"), "[37]");
}

// Covers the lookup order. A missing "botplay" takes its value from the default record, but a
// "practice" entry that is present and null stays null, even with a fallback of 3. For a name
// found nowhere, the fallback 7 is returned only when the last argument is true.
TEST_F(ClientPrefsTest, GameplaySettingFallsBackToTheDefaultRecord) {
    ClientPrefs::data->gameplaySettings->remove("botplay");
    ClientPrefs::data->gameplaySettings->set("practice", rt::Value());
    EXPECT_EQ(ClientPrefs::getGameplaySetting("botplay").toString(), "false");
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("practice", 3, true).isNull());
    EXPECT_EQ(ClientPrefs::getGameplaySetting("nothing", 7, true).toInt(), 7);
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("nothing", 7, false).isNull());
}

TEST_F(ClientPrefsTest, VolumeKeysFollowTheBindingsAndCanBeSwitchedOff) {
    ClientPrefs::keyBinds->set("volume_up", ints({OrbKey::U}));
    ClientPrefs::reloadVolumeKeys();
    EXPECT_EQ(rt::Value(TitleState::volumeUpKeys).toString(), "[85]");
    EXPECT_EQ(OrbG::sound->volumeUpKeys, TitleState::volumeUpKeys);

    ClientPrefs::toggleVolumeKeys(false);
    // Starts in the middle of the range, so that a key press that got through would show as a
    // change.
    OrbG::sound->set_volume(0.5);
    keyDown(OrbKey::U);
    step();
    keyUp(OrbKey::U);
    step();
    EXPECT_EQ(OrbG::sound->volume, 0.5);

    ClientPrefs::toggleVolumeKeys();
    keyDown(OrbKey::U);
    step();
    keyUp(OrbKey::U);
    step();
    EXPECT_GT(OrbG::sound->volume, 0.5);
}

// A save whose file cannot be written (a folder stands where the file goes) is said on the
// console, once on screen, and kept: the next save after the place is writable again writes it
// all, settings and high scores alike.
TEST_F(ClientPrefsTest, ASaveThatCannotBeWrittenIsReportedKeptAndWrittenLater) {
    std::vector<std::string> traces;
    const rt::Value previousTrace = rt::Log::trace();
    // The function holds a reference to the local list, so it must not stay installed after the
    // test ends.
    rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [&](std::span<const rt::Value> args) {
        traces.push_back(args[0].toString());
        return rt::Value();
    }));
    const std::string file =
        OrbSharedObject::getPath(OrbG::save->_sharedObject->__localPath, OrbG::save->_sharedObject->__name);
    // The existing file goes first, because a folder cannot be created over a regular file.
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file);
    // Headless, the on-screen message goes to the error output.
    testing::internal::CaptureStderr();
    ClientPrefs::data->framerate = 120;
    ClientPrefs::saveSettings();
    // A second failing write through another class, which shows that the on-screen message is not
    // repeated while the console line is.
    Highscore::saveScore("song", 1234, 0, 1);
    const std::string shown = testing::internal::GetCapturedStderr();
    rt::Log::trace() = previousTrace;
    size_t messages = 0;
    for (size_t at = shown.find("Save failed"); at != std::string::npos; at = shown.find("Save failed", at + 1)) ++messages;
    EXPECT_EQ(messages, 1u) << shown;
    // Each failed write says so: the settings' and the score's.
    EXPECT_GE(std::count_if(traces.begin(), traces.end(),
                            [&](const std::string& line) {
                                return line.find("Could not write the save data to " + file) != std::string::npos;
                            }),
              2)
        << testing::PrintToString(traces);
    EXPECT_EQ(rt::getField(OrbG::save->get_data(), "framerate").toInt(), 120) << "kept in memory";

    // Removing the folder makes the path writable again; the next save must then also carry the
    // score that could not be written before.
    std::filesystem::remove_all(file);
    ClientPrefs::data->downScroll = true;
    ClientPrefs::saveSettings();
    // Stops here if no file was written, since the checks after the rebind depend on it.
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    rebindSave();
    EXPECT_EQ(rt::getField(OrbG::save->get_data(), "framerate").toInt(), 120);
    EXPECT_TRUE(rt::getField(OrbG::save->get_data(), "downScroll").toBool());
    EXPECT_FALSE(rt::getField(OrbG::save->get_data(), "songScores").isNull()) << "the score made while it failed";
}

// What a script put in the game's save that the save cannot hold (a function, lists nested past
// the writer's depth) is left out of every save with a line naming it, and the settings are
// written each time; a save that cannot be written then never says that nothing is lost.
TEST_F(ClientPrefsTest, EntriesTheSaveCannotHoldAreLeftOutOfEverySave) {
    std::vector<std::string> traces;
    const rt::Value previousTrace = rt::Log::trace();
    rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [&](std::span<const rt::Value> args) {
        traces.push_back(args[0].toString());
        return rt::Value();
    }));
    rt::Value deep(rt::make<rt::Array>());
    // The loop wraps the empty list kMaxDepth + 1 times, which takes the nesting past the writer's
    // limit.
    for (int i = 0; i <= rt::Serializer::kMaxDepth; ++i) deep = rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{deep}));
    rt::setField(OrbG::save->get_data(), "hook", rt::makeFunction("hook", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
    rt::setField(OrbG::save->get_data(), "deep", deep);
    const auto mentions = [&](const std::string& text) {
        return std::count_if(traces.begin(), traces.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    const std::string name = OrbG::save->_sharedObject->__name;
    const rt::Value folder(CoolUtil::getSavePath());
    // The rate differs between the two saves, so finding it in the file shows that this very save
    // was written and not an earlier one.
    for (const int32_t framerate : {90, 120}) {
        ClientPrefs::data->framerate = framerate;
        ClientPrefs::saveSettings();
        // Decodes the stored text directly, because the slot in memory still holds both entries.
        const rt::Value saved = rt::Unserializer::run(OrbSharedObject::getData(name, folder).toString());
        EXPECT_EQ(rt::getField(saved, "framerate").toInt(), framerate);
        EXPECT_FALSE(rt::hasField(saved, "hook"));
        EXPECT_FALSE(rt::hasField(saved, "deep"));
    }
    // Two saves give two lines for each entry; a warning given only once would count 1.
    EXPECT_EQ(mentions("\"hook\""), 2) << testing::PrintToString(traces);
    EXPECT_EQ(mentions("\"deep\""), 2) << testing::PrintToString(traces);
    EXPECT_EQ(mentions("Could not write"), 0) << testing::PrintToString(traces);

    const std::string file = OrbSharedObject::getPath(OrbG::save->_sharedObject->__localPath, name);
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file);
    // Keeps the expected on-screen message out of the test output; its text is not checked here.
    testing::internal::CaptureStderr();
    ClientPrefs::saveSettings();
    testing::internal::GetCapturedStderr();
    // Put back before the checks, so a failing one cannot leave the capture installed.
    rt::Log::trace() = previousTrace;
    std::filesystem::remove_all(file);
    EXPECT_EQ(mentions("Could not write the save data to " + file), 1) << testing::PrintToString(traces);
    EXPECT_EQ(mentions("Nothing is lost"), 0) << testing::PrintToString(traces);
}

}  // namespace
