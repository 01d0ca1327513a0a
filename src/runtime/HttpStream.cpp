/*
 * Runs one transfer on a worker thread through libcurl's multi interface, whose poll a cancel can
 * interrupt. The constructor sets multi_ before it starts the worker; run then drives the
 * transfer, passes the pieces to onChunk_ and calls onEnd_ last. cancelled_ and the wakeup carry a
 * cancel from other threads into that loop.
 */
#include "runtime/HttpStream.h"

#include <optional>

#include "runtime/HttpTransfer.h"
#include "runtime/ScriptErrand.h"
#include "runtime/ThreadsAtExit.h"

namespace rt {

namespace {

// Longest wait for network activity before the worker looks at the cancel flag again; a cancel
// also wakes it at once.
constexpr int kPollMs = 1000;

}  // namespace

HttpStream::HttpStream(std::string url, ChunkHandler onChunk, EndHandler onEnd, HttpLimits limits)
    : url_(std::move(url)), onChunk_(std::move(onChunk)), onEnd_(std::move(onEnd)), limits_(limits),
      forScript_(ScriptErrand::current()) {
    if (const CurlApi& curl = CurlApi::get(); curl.error.empty()) multi_ = curl.multi_init();
    worker_ = std::thread([this] {
        ThreadsAtExit::name("http");
        const ScriptErrand errand(forScript_);
        run();
    });
}

// The worker uses multi_ until run returns, so it is freed only after the join. A handler must not
// destroy its own stream, since a thread cannot join itself.
HttpStream::~HttpStream() {
    cancel();
    worker_.join();
    if (multi_) CurlApi::get().multi_cleanup(multi_);
}

void HttpStream::cancel() {
    cancelled_ = true;
    if (multi_) CurlApi::get().multi_wakeup(multi_);
}

void HttpStream::run() {
    HttpResponse result;
    result.error = HttpTransfer::refusal(url_);
    if (result.ok() && !multi_) result.error = "the transfer could not be set up";
    if (!result.ok()) {
        onEnd_(result);
        return;
    }
    // What the handler raises stops here: it must not pass through the library's frames.
    std::optional<std::string> refused;
    HttpTransfer transfer(url_, limits_, [this, &refused](std::span<const uint8_t> bytes, uint64_t expected) {
        if (cancelled_) return false;
        try {
            onChunk_(bytes, expected);
        } catch (const std::exception& failure) {
            refused = failure.what();
            return false;
        }
        return true;
    });
    const CurlApi& curl = CurlApi::get();
    curl.multi_add_handle(multi_, transfer.handle());
    int running = 1;
    while (running > 0 && !cancelled_) {
        curl.multi_perform(multi_, &running);
        if (running > 0) curl.multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
    }
    // Stands when a cancel ended the loop, as an unfinished transfer posts no CURLMSG_DONE.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (const CURLMsg* message = curl.multi_info_read(multi_, &left))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    // Comes after the messages are read, since removing the handle invalidates them, and before
    // transfer frees the handle.
    curl.multi_remove_handle(multi_, transfer.handle());
    transfer.finish(code, result);
    // What the handler raised takes precedence over the write error that its false return caused.
    if (refused) result.error = refused->empty() ? "the transfer's handler failed" : *refused;
    else if (code == CURLE_ABORTED_BY_CALLBACK || (code == CURLE_WRITE_ERROR && cancelled_)) result.error = "cancelled";
    onEnd_(result);
}

}  // namespace rt
