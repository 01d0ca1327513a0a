#pragma once

#include <string>

#include "runtime/HttpLimits.h"
#include "runtime/HttpResponse.h"

namespace rt {

// Blocking HTTP(S) GET requests: the call returns when the whole body has arrived or the request
// has failed. Any thread; for a body wanted while it arrives, see HttpStream.
class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {}) : limits_(limits) {}

    HttpResponse get(const std::string& url) const;

private:
    HttpLimits limits_;
};

}  // namespace rt
