/*
 * Configures one libcurl easy handle, passes the body through receive to the sink and turns the
 * final code into a status and an error. Callers ask refusal first, since the constructor uses the
 * library without checking that it is there; then they construct, run the handle themselves and
 * call finish once the transfer is over. received_ and tooLarge_ are kept between pieces, and
 * tooLarge_ lets finish tell an oversized body from other write errors.
 */
#include "runtime/HttpTransfer.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    // The size test comes first, as std::equal reads prefix.size() characters of the text.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

HttpTransfer::HttpTransfer(const std::string& url, const HttpLimits& limits, Sink sink)
    : curl_(CurlApi::get().easy_init()), limits_(limits), sink_(std::move(sink)) {
    const CurlApi& curl = CurlApi::get();
    curl.easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl.easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(curl_, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl.easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl.easy_setopt(curl_, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl.easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBytes));
    curl.easy_setopt(curl_, CURLOPT_FAILONERROR, 1L);
    curl.easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl.easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &HttpTransfer::receive);
    // libcurl keeps this pointer and that of errorText_, so the object must stay in place until
    // the handle is cleaned up.
    curl.easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
}

HttpTransfer::~HttpTransfer() { CurlApi::get().easy_cleanup(curl_); }

std::string HttpTransfer::refusal(const std::string& url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return "only http and https URLs can be requested: " + url;
    return CurlApi::get().error;
}

size_t HttpTransfer::receive(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    // With a limit of 100 and 90 received, 10 more bytes pass and 11 are refused; capping the
    // received count keeps the unsigned subtraction from wrapping.
    const size_t bytes = size * count;
    // Without an announced length the size limit is checked here, as the body arrives.
    if (bytes > transfer.limits_.maxBytes - std::min(transfer.received_, transfer.limits_.maxBytes)) {
        transfer.tooLarge_ = true;
        return 0;
    }
    transfer.received_ += bytes;
    curl_off_t expected = -1;
    CurlApi::get().easy_getinfo(transfer.curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    const bool goOn = transfer.sink_({reinterpret_cast<const uint8_t*>(data), bytes}, expected > 0 ? uint64_t(expected) : 0);
    // A count other than the one delivered makes libcurl end the transfer with CURLE_WRITE_ERROR.
    return goOn ? bytes : 0;
}

void HttpTransfer::finish(CURLcode code, HttpResponse& response) const {
    const CurlApi& curl = CurlApi::get();
    // Read before the code is looked at, as the HTTP error text below quotes the status.
    curl.easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response.status);
    if (code == CURLE_OK) return;
    response.body.clear();
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
        response.error = "the body is larger than " + std::to_string(limits_.maxBytes) + " bytes";
    else if (code == CURLE_HTTP_RETURNED_ERROR)
        response.error = "HTTP status " + std::to_string(response.status);
    else
        response.error = errorText_[0] != 0 ? errorText_ : curl.easy_strerror(code);
}

}  // namespace rt
