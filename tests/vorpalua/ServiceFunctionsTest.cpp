/*
 * Calls Lua functions and compares what they return with the C++ state they change. A test builds
 * a script through the fixture, calls one of its functions, and checks the joined text of the
 * results first, then the statics of Achievements, Language or DiscordClient, or the logged
 * messages. Those statics outlive a script, so a test that swaps one puts it back itself.
 */
#include <gtest/gtest.h>

#include "LuaHost.h"
#include "backend/Achievements.h"
#include "backend/DiscordClient.h"
#include "backend/DiscordPresence.h"
#include "backend/Language.h"

namespace {

// Lua scripts that reach the achievements, the phrase table and the presence record; `all`
// joins its arguments' text forms, nil included.
class ServiceFunctionsTest : public LuaGame {
protected:
    rt::Ref<GroobaLua> script(const std::string& body) {
        // The loop runs to select('#', ...) because a nil in the middle would make a table's
        // length unreliable. The extra parentheses cut select(i, ...) to one value, and tostring
        // turns nil into "nil", so table.concat meets no holes.
        return source("luaDebugMode = true\n"
                      "function all(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
                      "return table.concat(t, ',') end\n" +
                      body);
    }
};

TEST_F(ServiceFunctionsTest, AchievementsAreReadMovedAndUnlockedByIdAndUnknownIdsAreReported) {
    Achievements::load();
    const auto lua = script(
        "function go() return all(getAchievementScore('ur_good'), addAchievementScore('ur_good', 2), "
        "setAchievementScore('ur_good', 4), getAchievementScore('nope'), setAchievementScore('nope'), "
        "unlockAchievement('hype'), unlockAchievement('hype'), unlockAchievement('nope'), "
        "isAchievementUnlocked('hype'), isAchievementUnlocked('nope'), achievementExists('hype'), achievementExists('nope')) end");
    // A first unlock answers the id, a repeated one nil. An unknown id gives -1 for scores and nil
    // for the unlock calls, but a plain false from achievementExists, which logs nothing.
    EXPECT_EQ(lua->call("go"), rt::Value("0,2,4,-1,-1,hype,nil,nil,true,nil,true,false"));
    EXPECT_TRUE(Achievements::isUnlocked("hype"));
    EXPECT_EQ(logged(), (std::vector<std::string>{"getAchievementScore: Couldnt find achievement: nope",
                                                  "setAchievementScore: Couldnt find achievement: nope",
                                                  "unlockAchievement: Couldnt find achievement: nope",
                                                  "isAchievementUnlocked: Couldnt find achievement: nope"}));
}

TEST_F(ServiceFunctionsTest, PhrasesFillTheirPlaceholdersOnlyFromAList) {
    // The phrase map is shared by the whole program. EXPECT failures do not leave the test, so the
    // last line still restores it.
    const rt::Ref<rt::StringMap> saved = Language::phrases;
    Language::phrases = rt::make<rt::StringMap>();
    Language::phrases->set("greeting", "Hello {1} and {2}");
    Language::phrases->set("images/alphabet", "images/alphabet_es");
    const auto lua = script(
        "function go() return all(getTranslationPhrase('Greeting!', 'x', {'A', 'B'}), getTranslationPhrase('greeting', nil, 'A'), "
        "getTranslationPhrase('missing key', 'fallback {1}', {'A'}), getFileTranslation(' Images/Alphabet '), "
        "getFileTranslation('images/none')) end");
    // "Greeting!" finds "greeting", since case and punctuation are dropped from the key. A bare
    // 'A' is no list, so {1} and {2} stay. The fallback text is filled as a found phrase is. A
    // file path is trimmed and lowercased but keeps its slash, and one without a translation comes
    // back as given.
    EXPECT_EQ(lua->call("go"), rt::Value("Hello A and B,Hello {1} and {2},fallback A,images/alphabet_es,images/none"));
    Language::phrases = saved;
}

TEST_F(ServiceFunctionsTest, PresenceChangesTakeTheDefaultsOfMissingArguments) {
    const auto lua = script(
        "function change() changeDiscordPresence('Playing', 'Week 1', nil, false, nil, 'cover') end\n"
        "function plain() changeDiscordPresence() end\n"
        "function id(v) changeDiscordClientID(v) end");
    lua->call("change");
    EXPECT_EQ(DiscordClient::presence->get_details(), "Playing");
    EXPECT_EQ(DiscordClient::presence->get_state(), "Week 1");
    EXPECT_EQ(DiscordClient::presence->get_largeImageKey(), "cover");
    // With no arguments the earlier "Playing" and "cover" are replaced by the defaults instead of
    // being kept.
    lua->call("plain");
    EXPECT_EQ(DiscordClient::presence->get_details(), "In the Menus");
    EXPECT_EQ(DiscordClient::presence->get_state(), std::nullopt);
    EXPECT_EQ(DiscordClient::presence->get_largeImageKey(), "icon");
    // The array holds the Lua arguments, one element each, so the later call without an array
    // passes nil and returns to the default id.
    lua->call("id", rt::make<rt::Array>(std::initializer_list<rt::Value>{"42"}));
    EXPECT_EQ(DiscordClient::clientID, "42");
    lua->call("id");
    EXPECT_EQ(DiscordClient::clientID, DiscordClient::_defaultID);
}

}  // namespace
