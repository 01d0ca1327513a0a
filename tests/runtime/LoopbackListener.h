#pragma once

// A TCP socket listening on 127.0.0.1 at a free port, with a thread that hands every connection
// it takes to a handler, for the loopback test servers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class LoopbackListener {
public:
    explicit LoopbackListener(std::function<void(int client)> onConnection)
        : socket_(boundSocket()), port_(portOf(socket_)), onConnection_(std::move(onConnection)) {
        listen(socket_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackListener() {
        stop();
        close(socket_);
    }

    uint16_t port() const { return port_; }
    // Takes no more connections; waits for the handler to return.
    void stop() {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
    }

    // A loopback port where nothing listens, so that connecting to it is refused.
    static uint16_t unusedPort() {
        const int s = boundSocket();
        const uint16_t port = portOf(s);
        close(s);
        return port;
    }

private:
    static int boundSocket() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return s;
    }
    static uint16_t portOf(int s) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    void acceptLoop() {
        while (!stopping_) {
            pollfd waiting{socket_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            if (const int client = accept(socket_, nullptr, nullptr); client >= 0) onConnection_(client);
        }
    }

    int socket_;
    uint16_t port_;
    std::function<void(int)> onConnection_;
    std::atomic<bool> stopping_ = false;
    std::thread acceptor_;
};
