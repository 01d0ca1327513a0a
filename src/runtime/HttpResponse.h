#pragma once

#include <string>

namespace rt {

// The outcome of an HTTP request.
struct HttpResponse {
    // The last status line's code; 0 when no response came.
    long status = 0;
    // The body; empty when the request failed.
    std::string body;
    // Why the request failed (refused URL, no connection, TLS, an error status, over the size
    // limit, cancelled); empty on success.
    std::string error;

    bool ok() const noexcept { return error.empty(); }
};

}  // namespace rt
