#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP client and streaming tests: it answers GET
// requests from a table of routes, each connection on a thread of its own, optionally sending
// the body in slow pieces.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

class LoopbackHttpServer {
public:
    struct Route {
        explicit Route(std::string body = {}, int status = 200, std::string location = {})
            : status(status), body(std::move(body)), location(std::move(location)) {}
        // The body in pieces of `bytes` with a pause of `ms` after each.
        Route inPieces(size_t bytes, int ms) const {
            Route r = *this;
            r.pieceBytes = bytes;
            r.pauseMs = ms;
            return r;
        }
        // Without a Content-Length header: the body ends with the connection.
        Route unannounced() const {
            Route r = *this;
            r.announceLength = false;
            return r;
        }
        // The connection closes after `bytes` of the announced body.
        Route cutAfter(size_t bytes) const {
            Route r = *this;
            r.sendBytes = bytes;
            return r;
        }

        int status;
        std::string body;
        std::string location;  // sent as a Location header when not empty
        size_t pieceBytes = 0;  // 0: all at once
        int pauseMs = 0;
        bool announceLength = true;
        size_t sendBytes = std::string::npos;
    };

    LoopbackHttpServer() = default;
    ~LoopbackHttpServer() {
        stopping_ = true;
        listener_.stop();
        for (std::thread& t : connections_) t.join();
    }

    void serve(const std::string& path, Route route) {
        const std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(listener_.port()) + path;
    }
    // Requests answered so far.
    int requests() const { return requests_; }
    // Connections still being answered, and the body bytes sent so far.
    int openConnections() const { return open_; }
    size_t bodyBytesSent() const { return sent_; }

    // A loopback URL where nothing listens, so that connecting is refused.
    static std::string refusedUrl() { return "http://127.0.0.1:" + std::to_string(LoopbackListener::unusedPort()) + "/"; }

private:
    // On the listener's thread: each connection is answered on a thread of its own.
    void take(int client) {
        ++open_;
        connections_.emplace_back([this, client] {
            answer(client);
            --open_;
        });
    }

    void answer(int client) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, size_t(got));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Route route("not here", 404);
        {
            const std::lock_guard lock(mutex_);
            if (const auto it = routes_.find(path); it != routes_.end()) route = it->second;
        }
        ++requests_;
        std::string head = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nConnection: close\r\n";
        if (route.announceLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
        if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
        head += "\r\n";
        bool open = sendAll(client, head);
        const size_t piece = route.pieceBytes > 0 ? route.pieceBytes : route.body.size();
        const size_t end = std::min(route.body.size(), route.sendBytes);
        for (size_t at = 0; open && at < end && !stopping_; at += piece) {
            const std::string bytes = route.body.substr(at, std::min(piece, end - at));
            open = sendAll(client, bytes);
            if (open) sent_ += bytes.size();
            if (route.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(route.pauseMs));
        }
        close(client);
    }

    static bool sendAll(int client, const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t sent = send(client, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            at += size_t(sent);
        }
        return true;
    }

    std::atomic<bool> stopping_ = false;
    std::atomic<int> requests_ = 0;
    std::atomic<int> open_ = 0;
    std::atomic<size_t> sent_ = 0;
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::thread> connections_;
    LoopbackListener listener_{[this](int client) { take(client); }};
};
