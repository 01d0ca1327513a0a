/*
 * Runs the blocking HTTP client and the stream against loopback servers, so no outside network is
 * needed. The blocking tests look at the response they get back, in which a failure shows as an
 * error text and a false ok(). The stream tests pass handlers that run on the stream's thread and
 * gather what arrives under a mutex. Their results are read without the lock, which holds only
 * because the stream has gone out of scope by then.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "LoopbackHttpServer.h"
#include "LoopbackTlsServer.h"
#include "runtime/HttpClient.h"
#include "runtime/HttpStream.h"

using rt::HttpClient;
using rt::HttpLimits;
using rt::HttpResponse;
using rt::HttpStream;
using Route = LoopbackHttpServer::Route;

TEST(HttpClientTest, FetchesBodiesAndReportsFailures) {
    LoopbackHttpServer server;
    server.serve("/hello", Route("hello"));
    server.serve("/moved", Route("", 302, "/hello"));
    // Redirects to itself, so only the client's limit on redirects ends the request; the status
    // left is that of the last redirect, 302.
    server.serve("/loop", Route("", 302, "/loop"));
    server.serve("/to-file", Route("", 302, "file:///etc/hostname"));
    server.serve("/unannounced", Route("hello").unannounced());
    // Announces 5 bytes and closes after 3, hence the "2 bytes remaining" expected below.
    server.serve("/cut", Route("hello").cutAfter(3));
    struct Case {
        std::string url, body, errorPart;
        long status;
    };
    // An empty errorPart marks a request that must succeed. "onnect" leaves out its first letter
    // so that either case of it matches, and status 0 means that no response came.
    const Case cases[] = {
        {server.url("/hello"), "hello", "", 200},
        {server.url("/moved"), "hello", "", 200},
        {server.url("/unannounced"), "hello", "", 200},
        {server.url("/missing"), "", "HTTP status 404", 404},
        {server.url("/cut"), "", "2 bytes remaining", 200},
        {server.url("/loop"), "", "redirects", 302},
        {server.url("/to-file"), "", "file", 302},
        {LoopbackHttpServer::refusedUrl(), "", "onnect", 0},
    };
    for (const Case& c : cases) {
        const HttpResponse response = HttpClient().get(c.url);
        EXPECT_EQ(response.body, c.body) << c.url;
        EXPECT_EQ(response.status, c.status) << c.url;
        EXPECT_EQ(response.ok(), c.errorPart.empty()) << c.url << ": " << response.error;
        // For the successful cases this holds whatever the error is, as an empty part is found in
        // every string; the check of ok() above is what tests them.
        EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << c.url << ": " << response.error;
    }
}

TEST(HttpClientTest, OnlyHttpAndHttpsAreRequested) {
    LoopbackHttpServer server;
    server.serve("/hello", Route("hello"));
    const std::string hostAndPath = server.url("/hello").substr(std::string("http://").size());
    for (const std::string scheme : {"file://", "ftp://", "gopher://", "dict://", "telnet://", ""}) {
        const HttpResponse response = HttpClient().get(scheme + hostAndPath);
        EXPECT_FALSE(response.ok()) << scheme;
        EXPECT_NE(response.error.find("only http and https"), std::string::npos) << response.error;
    }
    // None of the refused URLs led to an answered request. This must come before the next line,
    // which makes one.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(HttpClient().get("HTTP://" + hostAndPath).ok()) << "the scheme is not case-sensitive";
}

TEST(HttpClientTest, BodiesOverTheSizeLimitFail) {
    LoopbackHttpServer server;
    const std::string ten(10, 'x');
    server.serve("/ten", Route(ten));
    server.serve("/eleven", Route(ten + "y"));
    // Sent as 4 + 4 + 3 bytes with no length given, so the client can find the excess only by
    // counting what arrives, while "/eleven" announces its 11 bytes up front.
    server.serve("/eleven-unannounced", Route(ten + "y").inPieces(4, 0).unannounced());
    const HttpClient client(HttpLimits{.maxBytes = 10});
    // The limit is inclusive: exactly 10 bytes still pass.
    EXPECT_EQ(client.get(server.url("/ten")).body, ten);
    for (const char* path : {"/eleven", "/eleven-unannounced"}) {
        const HttpResponse response = client.get(server.url(path));
        EXPECT_NE(response.error.find("larger than 10 bytes"), std::string::npos) << path << ": " << response.error;
        // What had arrived before the limit was passed is not handed back.
        EXPECT_EQ(response.body, "") << path;
    }
}

// The server's certificate is signed by no authority the system trusts: the request fails in the
// handshake and nothing of the body arrives.
TEST(HttpClientTest, HttpsPeersAreVerified) {
    LoopbackTlsServer server;
    const HttpResponse response = HttpClient().get(server.url("/"));
    EXPECT_FALSE(response.ok());
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    EXPECT_EQ(response.body, "");
    // The client did reach the server, so the error is not that of a failed connect.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.handshakes(), 0);
}

namespace {

// What a stream handed over, gathered from its worker thread.
struct Received {
    std::mutex mutex;
    std::condition_variable ended;
    std::string body;
    uint64_t expected = 0;
    int ends = 0;
    HttpResponse result;
    // Only ever and-ed with a new check, so a single piece on the caller's thread turns it false
    // for good. It stays true when no piece arrives.
    bool onOtherThread = true;

    HttpStream::ChunkHandler chunks() {
        // The caller's id is taken when chunks() is called, not when the handler runs, which is
        // what makes the comparison meaningful.
        return [this, caller = std::this_thread::get_id()](std::span<const uint8_t> bytes, uint64_t total) {
            const std::lock_guard lock(mutex);
            body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            expected = total;
            onOtherThread = onOtherThread && std::this_thread::get_id() != caller;
        };
    }
    HttpStream::EndHandler end() {
        return [this](const HttpResponse& r) {
            const std::lock_guard lock(mutex);
            result = r;
            ++ends;
            // Notifying with the lock held keeps waitForEnd from returning before notify_all is
            // done.
            ended.notify_all();
        };
    }
    void waitForEnd() {
        std::unique_lock lock(mutex);
        // The condition also covers an end that came before the wait began, whose notification
        // would otherwise be missed.
        ended.wait(lock, [this] { return ends > 0; });
    }
};

}  // namespace

TEST(HttpStreamTest, HandsOverTheBodyInPiecesThenEndsOnce) {
    LoopbackHttpServer server;
    std::string body;
    for (int i = 0; i < 5000; ++i) body += char('a' + i % 26);
    // 5000 bytes in pieces of 700 make seven full pieces and one of 100.
    server.serve("/slow", Route(body).inPieces(700, 5));
    Received received;
    {
        // The inner block destroys the stream before the checks, so the count of ends also covers
        // what its destructor does.
        HttpStream stream(server.url("/slow"), received.chunks(), received.end());
        received.waitForEnd();
    }
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.expected, body.size());
    EXPECT_TRUE(received.onOtherThread);
    EXPECT_EQ(received.ends, 1);
    EXPECT_TRUE(received.result.ok()) << received.result.error;
    EXPECT_EQ(received.result.status, 200);
}

TEST(HttpStreamTest, FailuresAndCancellingEndTheStream) {
    LoopbackHttpServer server;
    // 1000 pieces with a pause of 20 ms each take at least 20 seconds, so cancelling comes long
    // before the body is complete.
    server.serve("/endless", Route(std::string(100000, 'x')).inPieces(100, 20));
    struct Case {
        std::string url, errorPart;
        bool cancel;
    };
    const Case cases[] = {{server.url("/missing"), "HTTP status 404", false},
                          {LoopbackHttpServer::refusedUrl(), "onnect", false},
                          {"file:///etc/hostname", "only http and https", false},
                          {server.url("/endless"), "cancelled", true}};
    for (const Case& c : cases) {
        Received received;
        {
            HttpStream stream(c.url, received.chunks(), received.end());
            if (c.cancel) stream.cancel();
            received.waitForEnd();
        }
        EXPECT_EQ(received.ends, 1) << c.url;
        EXPECT_NE(received.result.error.find(c.errorPart), std::string::npos) << c.url << ": " << received.result.error;
        EXPECT_LT(received.body.size(), 100000u) << c.url;
    }
    Received dropped;
    { HttpStream stream(server.url("/endless"), dropped.chunks(), dropped.end()); }
    EXPECT_EQ(dropped.ends, 1) << "destroying the stream cancels it and waits for its end";
}

// A piece its handler refuses (what it raises, the scripts' memory bound's error say) ends the
// stream with what was raised, the transfer stopped there; nothing leaves the stream's thread.
TEST(HttpStreamTest, AHandlerThatRaisesEndsTheStreamWithItsMessage) {
    LoopbackHttpServer server;
    server.serve("/endless", Route(std::string(100000, 'x')).inPieces(100, 20));
    Received received;
    // Needs no lock: it is written on the stream's thread and read only after the stream is
    // destroyed.
    int pieces = 0;
    {
        HttpStream stream(
            server.url("/endless"),
            [&](std::span<const uint8_t>, uint64_t) {
                ++pieces;
                throw std::runtime_error("no room for the piece");
            },
            received.end());
        received.waitForEnd();
    }
    EXPECT_EQ(received.ends, 1);
    EXPECT_EQ(received.result.error, "no room for the piece");
    EXPECT_EQ(pieces, 1);
}
