#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>

#include "runtime/HttpLimits.h"
#include "runtime/HttpResponse.h"
#include "runtime/ScriptHost.h"

namespace rt {

// An HTTP(S) GET whose body is handed over piece by piece as it arrives, on a worker thread of
// its own. The handlers run on that thread: `onChunk` for every piece, with the announced body
// size (0 when unknown), then `onEnd` exactly once, with the status and, on failure, the error
// (its body is always empty). Cancelling, or destroying the stream, stops the transfer at once;
// `onEnd` then tells "cancelled" unless the transfer had ended before. An `onChunk` that raises
// stops the transfer too, `onEnd` telling what it raised. A stream made during a script's work
// transfers as that script's errand (ScriptErrand): what it takes is charged to the scripts'
// memory.
class HttpStream {
public:
    using ChunkHandler = std::function<void(std::span<const uint8_t> bytes, uint64_t expected)>;
    using EndHandler = std::function<void(const HttpResponse& result)>;

    HttpStream(std::string url, ChunkHandler onChunk, EndHandler onEnd, HttpLimits limits = {});
    // Cancels, and waits for the worker (and so for the handlers) to finish.
    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    // Any thread; the handlers may still be running when it returns.
    void cancel();

private:
    void run();

    std::string url_;
    ChunkHandler onChunk_;
    EndHandler onEnd_;
    HttpLimits limits_;
    CURLM* multi_ = nullptr;  // woken up by a cancel; null without libcurl
    std::atomic<bool> cancelled_ = false;
    // The script whose work made the stream, if any.
    ScriptHost::Life forScript_;
    std::thread worker_;
};

}  // namespace rt
