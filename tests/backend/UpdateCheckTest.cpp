/*
 * Checks the update check against a local HTTP server, so no outside address is needed.
 * CoolUtil::checkForUpdates returns the version text it fetched, or the running version when it
 * sends no request or the request fails. The fixture replaces the running version and afterwards
 * restores it together with the setting and address that the tests change.
 */
#include "../runtime/LoopbackHttpServer.h"
#include "ContentTree.h"
#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "states/MainMenuState.h"

namespace {

class UpdateCheckTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        previousVersion = MainMenuState::vorpaEngineVersion;
        // The spaces make the tests prove that the running version is trimmed before it is
        // compared or returned.
        MainMenuState::vorpaEngineVersion = " 1.0.2 ";
    }
    void TearDown() override {
        MainMenuState::vorpaEngineVersion = previousVersion;
        ClientPrefs::data->checkForUpdates = true;
        CoolUtil::updateVersionURL.clear();
        ContentTree::TearDown();
    }
    std::string previousVersion;
    LoopbackHttpServer server;
};

// An empty first line is an answer too: an empty version text, which differs from the running one.
TEST_F(UpdateCheckTest, ADifferentAnswerIsAnUpdateAndAnEmptyOneGivesAnEmptyVersion) {
    using Route = LoopbackHttpServer::Route;
    // Just the first line counts, trimmed: this answer gives "1.1.0".
    server.serve("/newer", Route("1.1.0 \nchanges\n"));
    server.serve("/same", Route("1.0.2"));
    server.serve("/empty", Route(""));
    server.serve("/blank", Route("\n\nnext"));
    server.serve("/missing", Route("not here", 404));
    const std::pair<std::string, const char*> cases[] = {
        {server.url("/newer"), "1.1.0"},  {server.url("/same"), "1.0.2"},  {server.url("/empty"), ""},
        {server.url("/blank"), ""},  {server.url("/missing"), "1.0.2"}, {LoopbackHttpServer::refusedUrl(), "1.0.2"},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(CoolUtil::checkForUpdates(url), expected) << url;
    EXPECT_NE(std::find(traces.begin(), traces.end(), "versions arent matching! please update"), traces.end());
    // The 404 and the refused connection each log one error. The return value alone cannot show
    // this, as "/same" gives "1.0.2" too.
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(), [](const std::string& t) { return t.starts_with("error: "); }), 2);
}

TEST_F(UpdateCheckTest, NoRequestWithoutAddressOrWithTheSettingOff) {
    server.serve("/v", LoopbackHttpServer::Route("2.0"));
    EXPECT_EQ(CoolUtil::checkForUpdates(), "1.0.2");
    CoolUtil::updateVersionURL = server.url("/v");
    ClientPrefs::data->checkForUpdates = false;
    EXPECT_EQ(CoolUtil::checkForUpdates(), "1.0.2");
    // The count must be read before the setting goes back on, since the next check does send a
    // request.
    EXPECT_EQ(server.requests(), 0);
    ClientPrefs::data->checkForUpdates = true;
    EXPECT_EQ(CoolUtil::checkForUpdates(), "2.0");
    EXPECT_EQ(server.requests(), 1);
}

}  // namespace
