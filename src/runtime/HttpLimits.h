#pragma once

#include <cstdint>

namespace rt {

// Bounds of one HTTP request. Whatever the limits, only http and https are spoken (redirects
// included), and TLS peers and their host names are always verified against the system's root
// certificates.
struct HttpLimits {
    // Milliseconds allowed for making the connection.
    long connectTimeoutMs = 5000;
    // Milliseconds allowed for the whole request; 0 for no bound.
    long totalTimeoutMs = 0;
    // Redirects followed before the request fails.
    long maxRedirects = 5;
    // Largest body accepted, in bytes; a longer one fails the request.
    uint64_t maxBytes = uint64_t(64) << 20;
};

}  // namespace rt
