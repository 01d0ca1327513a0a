#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "runtime/CurlApi.h"
#include "runtime/HttpLimits.h"
#include "runtime/HttpResponse.h"

namespace rt {

// One libcurl transfer of a URL, set up with the client's safety rules: http and https only
// (redirects included), peers and host names verified, the limits' connect timeout, redirect
// count and body size. The body goes to a sink as it arrives. Used by HttpClient and HttpStream,
// only once `refusal` has found nothing against the request.
class HttpTransfer {
public:
    // Takes each piece of the body and the announced body size (0 when unknown); false stops the
    // transfer.
    using Sink = std::function<bool(std::span<const uint8_t> bytes, uint64_t expected)>;

    HttpTransfer(const std::string& url, const HttpLimits& limits, Sink sink);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Why `url` cannot be requested (a scheme other than http or https, or no libcurl to
    // request it with); empty when it can.
    static std::string refusal(const std::string& url);

    CURL* handle() const noexcept { return curl_; }
    // The status and, when `code` or the status tells of a failure, the error of the finished
    // transfer; the body is cleared on failure.
    void finish(CURLcode code, HttpResponse& response) const;

private:
    static size_t receive(char* data, size_t size, size_t count, void* self);

    CURL* curl_;
    HttpLimits limits_;
    Sink sink_;
    uint64_t received_ = 0;
    bool tooLarge_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace rt
