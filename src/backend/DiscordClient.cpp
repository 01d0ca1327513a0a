/*
 * Keeps one presence record and sends it to Discord through platform::DiscordRpc. Setters and
 * senders run under a shared lock, which the presence thread also takes for each round of
 * connection work; the connection's events come back as tasks posted to the main thread. Stopping
 * goes through the replaceable `shutdown` value, so code here calls that value and not the
 * platform directly. A changed id on a running client means shutdown, initialize and
 * updatePresence, in that order.
 */
#include "backend/DiscordClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "backend/ClientPrefs.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThreadQueue.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/ThreadsAtExit.h"
#include "states/MainMenuState.h"
#include "vorpalua/DiscordFunctions.h"
#include "vorpalua/llua/State.h"

namespace {

// The connection's events arrive on the presence thread. What they do (a trace through the log's
// channel, which a script may have replaced, and the presence record, which scripts can reach) is
// the main thread's, so each is handed to it and done at the next frame. A script may have let
// go of the presence record; then there is none to send.
void onReady(const platform::DiscordUser& user) {
    std::string line = "(Discord) Connected to User (" + user.username;
    // An absent or "0" discriminator is left out; otherwise the line reads like "name#1234".
    if (user.discriminator && *user.discriminator != "0") line += "#" + *user.discriminator;
    platform::MainThreadQueue::post([line = line + ")"] {
        GameLog::trace(line);
        // Called without arguments, so every new connection resets the record to the default "In
        // the Menus" text and sends it.
        if (DiscordClient::presence) DiscordClient::changePresence();
    });
}

void onError(int32_t code, const std::string& message) {
    // The finished text is moved into the task, which runs later and so must not refer to the
    // handler's arguments.
    platform::MainThreadQueue::post(
        [line = "Discord: Error (" + std::to_string(code) + ": " + message + ")"] { GameLog::trace(line); });
}

void onDisconnected(int32_t code, const std::string& message) {
    platform::MainThreadQueue::post(
        [line = "Discord: Disconnected (" + std::to_string(code) + ": " + message + ")"] { GameLog::trace(line); });
}

// The loop's wait between rounds, which the process's exit cuts short.
struct PresenceLoop {
    // Guards `stopping` only; the client's state has its own lock.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};
// Null until the first initialize, which uses it to tell whether the thread already exists.
PresenceLoop* presenceLoop = nullptr;  // never destroyed: the exit joins its thread

// Drives the connection once a second until the process exits. Each round holds the client's
// lock, so the exit waits for a round in progress.
void drivePresence(PresenceLoop& loop) {
    rt::ThreadsAtExit::name("presence");
    for (;;) {
        {
            // The inner block frees the client's lock before the wait, so the main thread is not
            // held up for that second. While the client is shut down the rounds go on but do
            // nothing, and a later initialize needs no new thread.
            std::lock_guard guard(DiscordClient::lock());
            if (DiscordClient::isInitialized) {
                platform::DiscordRpc::updateConnection();
                platform::DiscordRpc::runCallbacks();
            }
        }
        std::unique_lock lock(loop.mutex);
        // The predicate catches a stop requested before the wait began and ignores spurious
        // wake-ups. It yields false when the second runs out, which starts the next round.
        if (loop.wake.wait_for(lock, std::chrono::seconds(1), [&] { return loop.stopping; })) return;
    }
}

void startPresenceLoop() {
    presenceLoop = new PresenceLoop;
    presenceLoop->thread = std::thread(drivePresence, std::ref(*presenceLoop));
    rt::ThreadsAtExit::add([loop = presenceLoop] {
        {
            // Setting the flag under the mutex keeps it from slipping between the loop's test and
            // its sleep, where the notification would be lost and the join would wait out the
            // second.
            const std::lock_guard lock(loop->mutex);
            loop->stopping = true;
        }
        loop->wake.notify_all();
        loop->thread.join();
    });
}

rt::Value defaultShutdown() {
    return rt::Value(rt::makeFunction("shutdown", 0, [](std::span<const rt::Value>) {
        // Clearing the flag and closing the connection under one lock means the presence thread
        // cannot run a round between the two.
        std::lock_guard guard(DiscordClient::lock());
        DiscordClient::isInitialized = false;
        platform::DiscordRpc::shutdown();
        return rt::Value();
    }));
}

DiscordPresence& presenceRecord() { return rt::deref(DiscordClient::presence); }

// The engine's float-to-integer conversion, defined for every number a script may pass.
int32_t wholeSeconds(double ms) { return rt::toInt32(ms / 1000.0); }

}  // namespace

bool DiscordClient::isInitialized = false;
const std::string DiscordClient::_defaultID = "1317593047614853150";
// Copied from _defaultID during static initialisation, which follows definition order within a
// file, so this must stay below it.
std::string DiscordClient::clientID = DiscordClient::_defaultID;
rt::Ref<DiscordPresence> DiscordClient::presence = rt::make<DiscordPresence>();
rt::Value DiscordClient::shutdown = defaultShutdown();

std::recursive_mutex& DiscordClient::lock() {
    // Recursive because locked methods call one another: changePresence calls updatePresence, and
    // set_clientID calls initialize. As a function-local static it is built on first use,
    // whichever thread comes first.
    static std::recursive_mutex mutex;
    return mutex;
}

void DiscordClient::prepare() {
    if (!isInitialized && rt::deref(ClientPrefs::data).discordRPC) initialize();
    // Closing the window shuts a running client down.
    platform::Sprite* root = platform::Lib::current();
    // Without a root sprite or a stage there is nothing to listen on, and the close handler is not
    // added.
    if (!root || !root->stage()) return;
    root->stage()->addEventListener(platform::Event::CLOSE, platform::EventListener::make([](platform::Event&) {
        // The flag and the function are read when the window closes, so a client started later or
        // a replaced shutdown is honoured.
        if (isInitialized) rt::callValue(shutdown, {});
    }));
}

void DiscordClient::check() {
    // Also calls initialize on a client that is already running.
    if (rt::deref(ClientPrefs::data).discordRPC) initialize();
    else if (isInitialized) rt::callValue(shutdown, {});
}

void DiscordClient::initialize() {
    std::lock_guard guard(lock());
    platform::DiscordEventHandlers handlers;
    handlers.ready = onReady;
    handlers.disconnected = onDisconnected;
    handlers.errored = onError;
    platform::DiscordRpc::initialize(clientID, std::move(handlers), true, std::nullopt);
    // Traced only when the client was not running, so repeated calls stay quiet.
    if (!isInitialized) GameLog::trace("Discord Client initialized");
    if (!presenceLoop) startPresenceLoop();
    // Set while the lock is still held, so the presence thread starts its rounds only after the
    // handlers are in place.
    isInitialized = true;
}

void DiscordClient::changePresence(std::string details, std::optional<std::string> state,
                                   std::optional<std::string> smallImageKey, std::optional<bool> withStartTime,
                                   std::optional<double> endTimestamp, std::string largeImageKey) {
    std::lock_guard guard(lock());
    const double start = withStartTime.value_or(false)
                             ? static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::system_clock::now().time_since_epoch())
                                                       .count())
                             : 0.0;
    // A positive end is a length in milliseconds added to the start: 1,700,000,000,000 + 90,000 is
    // stored as second 1,700,000,090. Without a start time it is added to 0, and zero or negative
    // values pass unchanged.
    const double end = endTimestamp && *endTimestamp > 0 ? start + *endTimestamp : endTimestamp.value_or(0.0);
    DiscordPresence& record = presenceRecord();
    // Each of these fields is written on every call, so an omitted argument clears what an earlier
    // call had set.
    record.set_state(std::move(state));
    record.set_details(std::move(details));
    record.set_smallImageKey(std::move(smallImageKey));
    record.set_largeImageKey(std::move(largeImageKey));
    record.set_largeImageText("Engine Version: " + MainMenuState::vorpaEngineVersion);
    record.set_startTimestamp(wholeSeconds(start));
    record.set_endTimestamp(wholeSeconds(end));
    updatePresence();
}

void DiscordClient::updatePresence() {
    std::lock_guard guard(lock());
    platform::DiscordRpc::updatePresence(presenceRecord().__presence);
}

void DiscordClient::resetClientID() { set_clientID(_defaultID); }

std::string DiscordClient::set_clientID(const std::string& id) {
    std::lock_guard guard(lock());
    // Compared before the assignment below, which would otherwise make the two equal. The new id
    // must be stored before the restart, because initialize reads clientID.
    const bool changed = id != clientID;
    clientID = id;
    if (changed && isInitialized) {
        rt::callValue(shutdown, {});
        initialize();
        updatePresence();
    }
    return id;
}

void DiscordClient::loadModRPC() {
    const rt::Value pack = Mods::getPack();
    const rt::Record* metadata = pack.asRecord();
    // Without a metadata record the present id stays. The pointer belongs to `pack`, which has to
    // outlive its use here.
    if (!metadata) return;
    const rt::Value id = metadata->get("discordRPC");
    // Converted to text, so an id written as a number in the metadata is accepted too.
    if (!id.isNull() && id.toString() != clientID) set_clientID(id.toString());
}

void DiscordClient::addLuaCallbacks(lua_State* lua) { DiscordFunctions::implement(lua); }

RT_REFLECT(DiscordClient, "backend.DiscordClient", rt::Object) {
    r.staticField("isInitialized", &DiscordClient::isInitialized);
    // Registered with its setter, so a script's assignment restarts a running client just as
    // set_clientID does.
    r.staticProperty("clientID", &DiscordClient::clientID, nullptr, &DiscordClient::set_clientID);
    r.staticField("presence", &DiscordClient::presence);
    r.staticFunctionField("shutdown", &DiscordClient::shutdown);
    r.staticMethod("check", &DiscordClient::check);
    r.staticMethod("prepare", &DiscordClient::prepare);
    r.staticMethod("initialize", &DiscordClient::initialize);
    // These repeat the header's defaults, with null for the optional arguments; change both
    // together.
    r.staticMethod("changePresence", &DiscordClient::changePresence,
                   {"In the Menus", rt::Value(), rt::Value(), rt::Value(), rt::Value(), "icon"});
    r.staticMethod("updatePresence", &DiscordClient::updatePresence);
    r.staticMethod("resetClientID", &DiscordClient::resetClientID);
    r.staticMethod("set_clientID", &DiscordClient::set_clientID);
    r.staticMethod("loadModRPC", &DiscordClient::loadModRPC);
    // A script holds the Lua state as a runtime value, so it is unwrapped to the raw pointer
    // first.
    r.staticMethod("addLuaCallbacks", [](rt::Value lua) { DiscordClient::addLuaCallbacks(llua::State::from(lua)); });
}
