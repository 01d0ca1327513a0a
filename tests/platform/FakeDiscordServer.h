#pragma once

// A stand-in for the local chat client: listens on "discord-ipc-0" in a temporary folder that
// it names in XDG_RUNTIME_DIR, and reads and writes the client's frames (little-endian op code
// and length, then JSON), with timeouts so that a test never hangs.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/Json.h"

class FakeDiscordServer {
public:
    struct Frame {
        uint32_t op;
        rt::Value body;
    };

    FakeDiscordServer() {
        folder_ = std::filesystem::temp_directory_path() / ("grooba-ipc-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder_ / "discord-ipc-0").string();
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 4);
    }
    ~FakeDiscordServer() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
        std::filesystem::remove_all(folder_);
    }

    // Takes the next connection; false when none comes within the timeout.
    bool accept(int timeoutMs = 5000) {
        if (!waitReadable(listener_, timeoutMs)) return false;
        if (client_ >= 0) ::close(client_);
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }

    // The next frame from the client; nothing on timeout or when the client hung up.
    std::optional<Frame> read(int timeoutMs = 5000) {
        uint8_t header[8];
        if (!readAll(header, 8, timeoutMs)) return std::nullopt;
        uint32_t op = 0, length = 0;
        for (int i = 0; i < 4; ++i) {
            op |= static_cast<uint32_t>(header[i]) << (8 * i);
            length |= static_cast<uint32_t>(header[4 + i]) << (8 * i);
        }
        std::string json(length, '\0');
        if (!readAll(json.data(), length, timeoutMs)) return std::nullopt;
        return Frame{op, rt::Json::parse(json)};
    }

    void send(uint32_t op, const std::string& json) {
        std::string frame(8, '\0');
        const auto length = static_cast<uint32_t>(json.size());
        for (int i = 0; i < 4; ++i) {
            frame[i] = static_cast<char>((op >> (8 * i)) & 0xFF);
            frame[4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        }
        frame += json;
        ::send(client_, frame.data(), frame.size(), MSG_NOSIGNAL);
    }

    void sendReady(const std::string& username, const std::string& discriminator) {
        send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"id":"7","username":")" + username +
                    R"(","discriminator":")" + discriminator + R"("}}})");
    }

private:
    static bool waitReadable(int fd, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1;
    }
    bool readAll(void* out, size_t size, int timeoutMs) {
        auto* bytes = static_cast<char*>(out);
        size_t got = 0;
        while (got < size) {
            if (!waitReadable(client_, timeoutMs)) return false;
            const ssize_t n = ::recv(client_, bytes + got, size - got, 0);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    std::filesystem::path folder_;
    int listener_ = -1;
    int client_ = -1;
};
