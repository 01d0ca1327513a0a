/*
 * Runs DiscordClient against a FakeDiscordServer in the same process, checking the presence
 * record, the client id, the setting and the connection itself. The client has a presence thread
 * and hands work to the main thread through MainThreadQueue, so tests that wait for its results
 * have to drain that queue. A connection goes through accept, the handshake read and sendReady
 * before the client's activity frames are awaited. The fixture captures log lines in traces, which
 * the tests use as evidence of what the client did.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "../platform/FakeDiscordServer.h"
#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "platform/app/MainThreadQueue.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"

namespace {

using rt::Value;
using Args = std::vector<Value>;

// A step through anything but a record gives null and stays null, so a missing field shows up as a
// mismatch, not a crash.
Value at(const Value& v, std::initializer_list<const char*> path) {
    Value out = v;
    for (const char* key : path) out = out.asRecord() ? out.asRecord()->get(key) : Value();
    return out;
}

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class DiscordClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousTrace = rt::Log::trace();
        // The log's channel is a script's to replace: the client must call it on this thread only,
        // never on its presence thread.
        rt::Log::trace() = Value(rt::makeFunction("capture", 2, [this](std::span<const Value> args) {
            // This would be entered from another thread if the client broke the rule above, hence
            // the lock here and the atomic flag.
            std::lock_guard lock(tracesMutex);
            traces.push_back(args[0].toString());
            if (std::this_thread::get_id() != mainThread) tracedElsewhere = true;
            return Value();
        }));
        DiscordClient::presence = rt::make<DiscordPresence>();
        platform::DiscordRpc::shutdown();  // nothing queued by an earlier test in this process
    }
    void TearDown() override {
        EXPECT_FALSE(tracedElsewhere);
        // Stops the client while the capturing function is still in place. That function holds
        // this fixture, so the old hook has to return before the fixture goes away.
        if (DiscordClient::isInitialized) rt::callValue(DiscordClient::shutdown, {});
        DiscordClient::clientID = DiscordClient::_defaultID;
        rt::Log::trace() = previousTrace;
    }

    DiscordPresence& presence() { return *DiscordClient::presence; }

    // The next SET_ACTIVITY's activity, skipping other frames, running meanwhile what the client
    // hands the main thread as a frame would.
    Value nextActivity() {
        // A bounded wait: after 600 rounds it gives null, so a silent client fails the comparison
        // instead of hanging the test.
        for (int round = 0; round < 600; ++round) {
            platform::MainThreadQueue::drain();
            while (auto frame = server.read(10))
                if (at(frame->body, {"cmd"}).toString() == "SET_ACTIVITY") return at(frame->body, {"args", "activity"});
        }
        return {};
    }

    int64_t traced(const std::string& line) {
        std::lock_guard lock(tracesMutex);
        // Counts exact whole lines, which lets tests catch a message logged twice.
        return std::count(traces.begin(), traces.end(), line);
    }

    FakeDiscordServer server;
    Value previousTrace;
    std::mutex tracesMutex;
    std::vector<std::string> traces;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> tracedElsewhere = false;
};

TEST_F(DiscordClientTest, ChangePresenceFillsEveryPropertyFromItsArguments) {
    DiscordClient::changePresence();
    EXPECT_EQ(presence().toString(),
              "(state: null | details: In the Menus | smallImageKey: null | largeImageKey: icon | "
              "largeImageText: Engine Version: 0.7.3 | startTimestamp: 0 | endTimestamp: 0)");

    struct Case {
        bool withStartTime;
        Value endTimestamp;
        int64_t start, end;  // end relative to start when withStartTime
    };
    // End times go in as milliseconds and come out as seconds: 90000 with a start time becomes
    // start + 90, and 5000 without one becomes plain 5. A null end stays 0 even when there is a
    // start time.
    for (const Case& c : {Case{true, 90000, 1, 90}, Case{false, 5000, 0, 5}, Case{false, -5000, 0, -5},
                          Case{true, Value(), 1, 0}}) {
        // Goes through the script-facing class, so the arguments take the path of a script call.
        rt::callMethod(Value(DiscordClient::staticClass()), "changePresence",
                       Args{"Playing", "Song", "small", c.withStartTime, c.endTimestamp});
        const int64_t start = presence().get_startTimestamp();
        if (c.withStartTime) EXPECT_NEAR(static_cast<double>(start), static_cast<double>(nowSeconds()), 2);
        else EXPECT_EQ(start, 0);
        const int64_t expectedEnd = c.withStartTime && c.end ? start + c.end : c.end;
        EXPECT_NEAR(static_cast<double>(presence().get_endTimestamp()), static_cast<double>(expectedEnd), 1);
        EXPECT_EQ(presence().get_details(), "Playing");
        EXPECT_EQ(presence().get_largeImageKey(), "icon");
    }

    DiscordClient::presence = nullptr;
    EXPECT_THROW(DiscordClient::changePresence(), rt::Error);
}

TEST_F(DiscordClientTest, ClientIdChangesRestartOnlyARunningClient) {
    DiscordClient::set_clientID(DiscordClient::_defaultID);
    // Neither the same id nor a new one may start a client that is not running.
    DiscordClient::set_clientID("555");
    EXPECT_FALSE(DiscordClient::isInitialized);
    EXPECT_EQ(DiscordClient::clientID, "555");

    const Value cls(DiscordClient::staticClass());
    rt::setField(cls, "clientID", "plain");
    EXPECT_EQ(DiscordClient::clientID, "plain");
    rt::callMethod(cls, "resetClientID", {});
    EXPECT_EQ(DiscordClient::clientID, DiscordClient::_defaultID);
    rt::setField(cls, "presence", 12);
    EXPECT_EQ(DiscordClient::presence, nullptr);
}

TEST_F(DiscordClientTest, PrepareAndCheckFollowTheSetting) {
    ClientPrefs::data->discordRPC = false;
    DiscordClient::prepare();
    EXPECT_FALSE(DiscordClient::isInitialized);
    ClientPrefs::data->discordRPC = true;
    DiscordClient::prepare();
    EXPECT_TRUE(DiscordClient::isInitialized);
    DiscordClient::check();
    EXPECT_TRUE(DiscordClient::isInitialized);
    ClientPrefs::data->discordRPC = false;
    DiscordClient::check();
    EXPECT_FALSE(DiscordClient::isInitialized);
    ClientPrefs::data->discordRPC = true;
}

TEST_F(DiscordClientTest, ConnectsSendsTheMenuPresenceAndReconnectsUnderANewId) {
    DiscordClient::initialize();
    // A second call on a running client must change nothing, so the message appears once.
    DiscordClient::initialize();
    EXPECT_EQ(traced("Discord Client initialized"), 1);

    ASSERT_TRUE(server.accept());
    auto handshake = server.read();
    ASSERT_TRUE(handshake);
    EXPECT_EQ(at(handshake->body, {"client_id"}).toString(), DiscordClient::_defaultID);
    // A 0 as second argument is left out of the logged name, while 42 further down gives
    // Tester#42.
    server.sendReady("Tester", "0");
    Value activity = nextActivity();
    EXPECT_EQ(at(activity, {"details"}).toString(), "In the Menus");
    EXPECT_EQ(at(activity, {"assets", "large_image"}).toString(), "icon");
    EXPECT_EQ(at(activity, {"assets", "large_text"}).toString(), "Engine Version: 0.7.3");
    EXPECT_EQ(traced("(Discord) Connected to User (Tester)"), 1);

    presence().set_details("Menus, again");
    DiscordClient::set_clientID("999");
    // Changing the id of a running client ends the connection with a close frame, op 2, before a
    // new handshake carries the new id.
    auto close = server.read();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->op, 2u);
    ASSERT_TRUE(server.accept());
    handshake = server.read();
    ASSERT_TRUE(handshake);
    EXPECT_EQ(at(handshake->body, {"client_id"}).toString(), "999");
    server.sendReady("Tester", "42");
    // First the record resent on the new connection, then the one the ready handler makes.
    EXPECT_EQ(at(nextActivity(), {"details"}).toString(), "Menus, again");
    EXPECT_EQ(at(nextActivity(), {"details"}).toString(), "In the Menus");
    EXPECT_EQ(traced("(Discord) Connected to User (Tester#42)"), 1);
}

TEST_F(DiscordClientTest, AConnectionReadyOnceAScriptLetGoOfThePresenceIsTracedAndTheGameGoesOn) {
    DiscordClient::initialize();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.read());
    // Let go between the handshake and the ready message, so the ready handler meets a null
    // presence, for which changePresence throws.
    DiscordClient::presence = nullptr;
    server.sendReady("Tester", "0");
    // Waits up to 600 rounds of 10 milliseconds, about 6 seconds, and drains the queue in each
    // because the client hands its work to this thread.
    for (int round = 0; round < 600 && !traced("(Discord) Connected to User (Tester)"); ++round) {
        platform::MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(traced("(Discord) Connected to User (Tester)"), 1);
}

}  // namespace
