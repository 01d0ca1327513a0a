/*
 * Runs the static DiscordRpc client against a FakeDiscordServer on a local socket and compares
 * what each side received. The fixture's connectReady() takes the client through connect,
 * handshake and READY; after that a test sends raw frames, calls updateConnection() to have them
 * handled and runCallbacks() before it looks at the recorded handler calls. Frames the client
 * writes are read back on the server side and checked field by field with at().
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeDiscordServer.h"
#include "platform/presence/DiscordRpc.h"
#include "runtime/Record.h"

namespace {

using platform::DiscordRpc;

// Turns each handler call into one line of text, so a test can compare kinds, arguments and order
// at once. The handlers capture this, so the object must stay in place for as long as the client
// may call them.
struct Recorded {
    std::vector<std::string> lines;
    platform::DiscordEventHandlers handlers() {
        platform::DiscordEventHandlers h;
        h.ready = [this](const platform::DiscordUser& u) {
            // A missing discriminator is logged as "-", which keeps it apart from an empty one.
            lines.push_back("ready " + u.username + "#" + u.discriminator.value_or("-"));
        };
        h.disconnected = [this](int32_t code, const std::string& m) {
            lines.push_back("disconnected " + std::to_string(code) + " " + m);
        };
        h.errored = [this](int32_t code, const std::string& m) {
            lines.push_back("error " + std::to_string(code) + " " + m);
        };
        return h;
    }
};

// Follows the keys one record at a time. A step into something that is not a record gives a null
// value, so a test can ask for a deep path without checking the levels above it.
rt::Value at(const rt::Value& v, std::initializer_list<const char*> path) {
    rt::Value out = v;
    for (const char* key : path) out = out.asRecord() ? out.asRecord()->get(key) : rt::Value();
    return out;
}

class DiscordRpcTest : public ::testing::Test {
protected:
    // The client's state is static and would carry over into the next test. TearDown runs before
    // the fixture's members are destroyed, so recorded still exists here.
    void TearDown() override { DiscordRpc::shutdown(); }

    // Connects, answers the handshake with READY and runs the callbacks.
    void connectReady() {
        DiscordRpc::initialize("123", recorded.handlers(), true, std::nullopt);
        // The listening socket queues a connection, so the client can connect and write its
        // handshake before accept() is called below.
        DiscordRpc::updateConnection();
        ASSERT_TRUE(server.accept());
        const auto handshake = server.read();
        ASSERT_TRUE(handshake);
        EXPECT_EQ(handshake->op, 0u);
        EXPECT_EQ(at(handshake->body, {"client_id"}).toString(), "123");
        EXPECT_EQ(at(handshake->body, {"v"}).toString(), "1");
        server.sendReady("Tester", "0");
        ::usleep(20000);
        DiscordRpc::updateConnection();
        DiscordRpc::runCallbacks();
    }

    // Its constructor sets XDG_RUNTIME_DIR, so it has to exist before the client looks for the
    // socket.
    FakeDiscordServer server;
    Recorded recorded;
};

TEST_F(DiscordRpcTest, HandshakeReadyThenQueuedPresenceIsSent) {
    platform::DiscordRichPresence presence;
    presence.details = "In the Menus";
    presence.largeImageKey = "icon";
    presence.largeImageText = "Engine Version: 1";
    presence.startTimestamp = 1700000000;
    // Set before initialize() is even called: the client must hold on to the presence and send it
    // once READY has arrived.
    DiscordRpc::updatePresence(presence);
    connectReady();
    EXPECT_EQ(recorded.lines, std::vector<std::string>{"ready Tester#0"});

    const auto command = server.read();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->op, 1u);
    EXPECT_EQ(at(command->body, {"cmd"}).toString(), "SET_ACTIVITY");
    EXPECT_EQ(at(command->body, {"args", "pid"}).toString(), std::to_string(::getpid()));
    const rt::Value activity = at(command->body, {"args", "activity"});
    EXPECT_EQ(at(activity, {"details"}).toString(), "In the Menus");
    EXPECT_TRUE(at(activity, {"state"}).isNull());
    EXPECT_EQ(at(activity, {"assets", "large_image"}).toString(), "icon");
    EXPECT_EQ(at(activity, {"assets", "large_text"}).toString(), "Engine Version: 1");
    EXPECT_TRUE(at(activity, {"assets", "small_image"}).isNull());
    EXPECT_EQ(at(activity, {"timestamps", "start"}).toString(), "1700000000");
    EXPECT_TRUE(at(activity, {"timestamps", "end"}).isNull());
}

TEST_F(DiscordRpcTest, PingsAreAnsweredAndErrorsAndClosesReported) {
    connectReady();
    // A frame with op 3 must come back as op 4 with the same body.
    server.send(3, R"({"n":5})");
    server.send(1, R"({"evt":"ERROR","data":{"code":4000,"message":"bad"}})");
    ::usleep(20000);
    DiscordRpc::updateConnection();
    const auto pong = server.read();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->op, 4u);
    EXPECT_EQ(at(pong->body, {"n"}).toString(), "5");

    server.send(2, R"({"code":1000,"message":"bye"})");
    ::usleep(20000);
    DiscordRpc::updateConnection();
    DiscordRpc::runCallbacks();
    EXPECT_EQ(recorded.lines, (std::vector<std::string>{"ready Tester#0", "error 4000 bad", "disconnected 1000 bye"}));
}

TEST_F(DiscordRpcTest, OversizedFrameDropsTheConnectionOnce) {
    connectReady();
    // The body is 71680 bytes of spaces, more than the client accepts in one frame. The second
    // updateConnection() shows that the drop is not reported again.
    server.send(1, std::string(70 * 1024, ' '));
    ::usleep(20000);
    DiscordRpc::updateConnection();
    DiscordRpc::updateConnection();
    DiscordRpc::runCallbacks();
    EXPECT_EQ(recorded.lines, (std::vector<std::string>{"ready Tester#0", "disconnected -1 Pipe closed"}));
}

TEST(DiscordRpcNoClient, NothingIsReportedWhenNobodyListens) {
    // This test puts no socket in the folder, so there is nothing to connect to.
    const std::string folder = std::filesystem::temp_directory_path() / "grooba-ipc-none";
    std::filesystem::create_directories(folder);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    Recorded recorded;
    DiscordRpc::initialize("123", recorded.handlers(), true, std::nullopt);
    DiscordRpc::updatePresence({});
    DiscordRpc::updateConnection();
    DiscordRpc::runCallbacks();
    DiscordRpc::shutdown();
    EXPECT_TRUE(recorded.lines.empty());
}

}  // namespace
