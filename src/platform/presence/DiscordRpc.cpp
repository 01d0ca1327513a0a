/*
 * Keeps one IPC connection to the local chat client and moves data between it and the program's
 * handlers. One mutex-guarded Connection holds all the state. Each updateConnection call opens the
 * socket if needed, reads what has arrived, turns frames into queued events and sends the waiting
 * presence. runCallbacks later empties that queue into the handlers, so no handler runs inside
 * updateConnection. initialize must come before updateConnection, which otherwise returns at once.
 */
#include "platform/presence/DiscordRpc.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <variant>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "runtime/String.h"

namespace platform {
namespace {

// The values go over the wire as they are. The fixed underlying type lets readFrames cast whatever
// number it receives; an unknown one ends in handleFrame's default case.
enum class Opcode : uint32_t { Handshake = 0, Frame = 1, Close = 2, Ping = 3, Pong = 4 };

constexpr uint32_t kMaxFrameBytes = 64 * 1024;
constexpr auto kFirstRetryDelay = std::chrono::milliseconds(500);
constexpr auto kLongestRetryDelay = std::chrono::seconds(60);

using Clock = std::chrono::steady_clock;

struct ReadyEvent { DiscordUser user; };
struct DisconnectedEvent { int32_t code; std::string message; };
struct ErroredEvent { int32_t code; std::string message; };
using Event = std::variant<ReadyEvent, DisconnectedEvent, ErroredEvent>;

// The one connection, guarded by `mutex`. Handlers run outside the lock, so a handler may call
// back into DiscordRpc.
struct Connection {
    std::mutex mutex;
    bool initialized = false;
    std::string applicationId;
    DiscordEventHandlers handlers;
    // Below zero means no connection, which is what initialize, updateConnection and shutdown
    // test.
    int socket = -1;
    // Set by the READY event, not by the handshake being written; presence waits for it.
    bool ready = false;
    // Bytes read but not yet handled; may end in a partial frame that a later call completes.
    std::string received;
    std::optional<DiscordRichPresence> pendingPresence;
    std::deque<Event> events;
    uint32_t nonce = 0;
    // The clock's epoch by default, so the first attempt is made at once.
    Clock::time_point nextAttempt{};
    Clock::duration retryDelay = kFirstRetryDelay;
};

Connection& connection() {
    static Connection c;
    return c;
}

std::string socketFolder() {
    // A variable that is set but empty counts as unset, and the next one is tried.
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "/tmp";
}

int openSocket() {
    const std::string folder = socketFolder();
    for (int i = 0; i < 10; ++i) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder + "/discord-ipc-" + std::to_string(i);
        // Each path has the same length, since i is a single digit, so one that does not fit with
        // its terminating NUL rules out the others too.
        if (path.size() >= sizeof(address.sun_path)) return -1;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        // The socket is still blocking here, so the result is known at once. It becomes
        // non-blocking afterwards because readFrames reads until recv would block.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

void closeSocket(Connection& c) {
    if (c.socket >= 0) ::close(c.socket);
    c.socket = -1;
    c.ready = false;
    c.received.clear();
}

// Writes one whole frame; false when the socket failed.
bool writeFrame(int fd, Opcode op, const std::string& json) {
    // Eight header bytes, op code then length, each low byte first whatever the host's byte order.
    // A Frame with 300 bytes of JSON starts 01 00 00 00 2C 01 00 00.
    std::string frame(8, '\0');
    const uint32_t header[2] = {static_cast<uint32_t>(op), static_cast<uint32_t>(json.size())};
    for (int i = 0; i < 8; ++i) frame[i] = static_cast<char>((header[i / 4] >> (8 * (i % 4))) & 0xFF);
    frame += json;
    size_t sent = 0;
    while (sent < frame.size()) {
        // send may take only part of the frame, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a closed peer into an error return; a SIGPIPE would end the process by default.
        const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            ::usleep(1000);
        } else {
            return false;
        }
    }
    return true;
}

void setText(rt::Record& record, const char* key, const std::optional<std::string>& text) {
    if (text && !text->empty()) record.set(key, rt::Value(*text));
}

// A double holds whole seconds exactly up to 2^53, far beyond the 32-bit limit reached in 2038.
rt::Value seconds(int64_t value) { return rt::Value(static_cast<double>(value)); }

std::string activityCommand(const DiscordRichPresence& p, uint32_t nonce) {
    auto activity = rt::make<rt::Record>();
    setText(*activity, "state", p.state);
    setText(*activity, "details", p.details);
    if (p.startTimestamp || p.endTimestamp) {
        auto times = rt::make<rt::Record>();
        if (p.startTimestamp) times->set("start", seconds(p.startTimestamp));
        if (p.endTimestamp) times->set("end", seconds(p.endTimestamp));
        activity->set("timestamps", rt::Value(times));
    }
    auto assets = rt::make<rt::Record>();
    setText(*assets, "large_image", p.largeImageKey);
    setText(*assets, "large_text", p.largeImageText);
    setText(*assets, "small_image", p.smallImageKey);
    // The record is attached only if at least one of the three texts was set.
    if (assets->size()) activity->set("assets", rt::Value(assets));
    activity->set("instance", false);

    auto args = rt::make<rt::Record>();
    args->set("pid", static_cast<int32_t>(::getpid()));
    args->set("activity", rt::Value(activity));
    auto command = rt::make<rt::Record>();
    command->set("cmd", "SET_ACTIVITY");
    command->set("args", rt::Value(args));
    command->set("nonce", std::to_string(nonce));
    return rt::Json::stringify(rt::Value(command));
}

std::string textOf(const rt::Value& v) { return v.isNull() ? std::string() : v.toString(); }

int32_t codeOf(const rt::Value& v) { return v.isNumber() ? static_cast<int32_t>(v.toFloat()) : 0; }

// Malformed JSON becomes a null value, so a bad frame does not throw out of updateConnection.
rt::Value parseOrNull(const std::string& json) {
    try {
        return rt::Json::parse(json);
    } catch (const rt::Error&) {
        return {};
    }
}

// Acts on one frame from the client; false when the connection must close.
bool handleFrame(Connection& c, Opcode op, const std::string& json) {
    const rt::Value message = parseOrNull(json);
    const rt::Record* body = message.asRecord();
    switch (op) {
        case Opcode::Ping:
            // The pong returns the ping's payload unchanged, even if it did not parse.
            return writeFrame(c.socket, Opcode::Pong, json);
        case Opcode::Close: {
            c.events.push_back(DisconnectedEvent{body ? codeOf(body->get("code")) : 0,
                                                 body ? textOf(body->get("message")) : std::string()});
            return false;
        }
        case Opcode::Frame: {
            // A payload that is not a record is skipped without dropping the connection.
            if (!body) return true;
            const rt::Record* data = body->get("data").asRecord();
            const std::string event = textOf(body->get("evt"));
            if (event == "READY") {
                c.ready = true;
                DiscordUser user;
                if (const rt::Record* u = data ? data->get("user").asRecord() : nullptr) {
                    user.userId = textOf(u->get("id"));
                    user.username = textOf(u->get("username"));
                    if (const rt::Value d = u->get("discriminator"); !d.isNull()) user.discriminator = d.toString();
                }
                c.events.push_back(ReadyEvent{std::move(user)});
            } else if (event == "ERROR") {
                c.events.push_back(ErroredEvent{data ? codeOf(data->get("code")) : 0,
                                                data ? textOf(data->get("message")) : std::string()});
            }
            return true;
        }
        default:
            return true;
    }
}

// Reads every complete frame waiting on the socket; false when the connection ended.
bool readFrames(Connection& c) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(c.socket, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.received.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
    while (c.received.size() >= 8) {
        uint32_t header[2] = {0, 0};
        // The cast through uint8_t stops bytes of 0x80 and above from being sign-extended into the
        // higher bits where char is signed.
        for (int i = 0; i < 8; ++i)
            header[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(c.received[i])) << (8 * (i % 4));
        // Checked before waiting for the body, so an oversized length ends the connection at once.
        // Exactly 65536 is still accepted.
        if (header[1] > kMaxFrameBytes) return false;
        // With a length of 100 and 60 bytes buffered, 108 are needed: the 60 stay in `received`
        // for the next call.
        if (c.received.size() < 8 + header[1]) break;
        const std::string json = c.received.substr(8, header[1]);
        c.received.erase(0, 8 + header[1]);
        if (!handleFrame(c, static_cast<Opcode>(header[0]), json)) return false;
    }
    return true;
}

void connect(Connection& c) {
    const auto now = Clock::now();
    if (now < c.nextAttempt) return;
    c.socket = openSocket();
    auto handshake = rt::make<rt::Record>();
    handshake->set("v", 1);
    handshake->set("client_id", c.applicationId);
    if (c.socket >= 0 && writeFrame(c.socket, Opcode::Handshake, rt::Json::stringify(rt::Value(handshake)))) {
        // A written handshake counts as success, so a connection lost later is retried after 500
        // ms again.
        c.retryDelay = kFirstRetryDelay;
        return;
    }
    closeSocket(c);
    c.nextAttempt = now + c.retryDelay;
    // Successive failures wait 0.5, 1, 2, 4, 8, 16 and 32 seconds, then 60, as 64 is over the cap.
    c.retryDelay = std::min<Clock::duration>(c.retryDelay * 2, kLongestRetryDelay);
}

}  // namespace

void DiscordRpc::initialize(const std::string& applicationId, DiscordEventHandlers handlers, bool,
                            const std::optional<std::string>&) {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    c.initialized = true;
    c.handlers = std::move(handlers);
    // While a socket is open only the handlers change; the old id also serves reconnections after
    // that socket is lost.
    if (c.socket < 0) {
        c.applicationId = applicationId;
        c.nextAttempt = {};
        c.retryDelay = kFirstRetryDelay;
    }
}

void DiscordRpc::updateConnection() {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    if (!c.initialized) return;
    if (c.socket < 0) connect(c);
    if (c.socket < 0) return;
    bool open = readFrames(c);
    if (open && c.ready && c.pendingPresence) {
        open = writeFrame(c.socket, Opcode::Frame, activityCommand(*c.pendingPresence, ++c.nonce));
        // Dropped only once written whole; after a failed write it stays queued for the next ready
        // connection.
        if (open) c.pendingPresence.reset();
    }
    if (!open) {
        // Read before closeSocket clears it. A connection that never became ready ends without
        // this event.
        const bool wasReady = c.ready;
        closeSocket(c);
        c.nextAttempt = Clock::now() + c.retryDelay;
        // A close frame has already queued its own event. A last event of that type must belong to
        // this connection, because its READY was queued after anything older.
        if (wasReady && (c.events.empty() || !std::holds_alternative<DisconnectedEvent>(c.events.back())))
            c.events.push_back(DisconnectedEvent{-1, "Pipe closed"});
    }
}

void DiscordRpc::runCallbacks() {
    Connection& c = connection();
    std::deque<Event> events;
    DiscordEventHandlers handlers;
    {
        std::lock_guard lock(c.mutex);
        // Taking the queue and copying the handlers under the lock lets a handler call initialize
        // or shutdown without destroying the function being run. Events already taken are still
        // delivered, through the copied handlers.
        events.swap(c.events);
        handlers = c.handlers;
    }
    for (const Event& event : events) {
        if (const auto* e = std::get_if<ReadyEvent>(&event); e && handlers.ready) handlers.ready(e->user);
        if (const auto* e = std::get_if<DisconnectedEvent>(&event); e && handlers.disconnected)
            handlers.disconnected(e->code, e->message);
        if (const auto* e = std::get_if<ErroredEvent>(&event); e && handlers.errored)
            handlers.errored(e->code, e->message);
    }
}

void DiscordRpc::updatePresence(const DiscordRichPresence& presence) {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    // Replaces a presence not sent yet, so quick updates between two updateConnection calls send
    // only the last.
    c.pendingPresence = presence;
}

void DiscordRpc::shutdown() {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    // The result is ignored because the socket is closed next either way.
    if (c.socket >= 0) writeFrame(c.socket, Opcode::Close, "{}");
    closeSocket(c);
    c.initialized = false;
    c.handlers = {};
    c.events.clear();
    c.pendingPresence.reset();
}

}  // namespace platform
