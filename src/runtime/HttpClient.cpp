/*
 * Performs a GET on the calling thread: the sink gathers the pieces into the response body, then
 * finish sets the status and, on failure, swaps the body for an error.
 */
#include "runtime/HttpClient.h"

#include "runtime/HttpTransfer.h"

namespace rt {

HttpResponse HttpClient::get(const std::string& url) const {
    HttpResponse response;
    response.error = HttpTransfer::refusal(url);
    if (!response.ok()) return response;
    HttpTransfer transfer(url, limits_, [&response](std::span<const uint8_t> bytes, uint64_t) {
        response.body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    });
    transfer.finish(CurlApi::get().easy_perform(transfer.handle()), response);
    return response;
}

}  // namespace rt
