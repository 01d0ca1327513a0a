/*
 * Fills one table of libcurl functions for the process, looked up by name at run time; a failure
 * leaves its reason in `error`, which must be empty before the pointers are used.
 */
#include "runtime/CurlApi.h"

#include "runtime/SharedLibrary.h"

namespace rt {

namespace {

CurlApi load() {
    // Static because the pointers bound from it outlive this call.
    static SharedLibrary library("libcurl.so.4");
    CurlApi api;
    library.bind(api.global_init, "curl_global_init");
    library.bind(api.easy_init, "curl_easy_init");
    library.bind(api.easy_setopt, "curl_easy_setopt");
    library.bind(api.easy_getinfo, "curl_easy_getinfo");
    library.bind(api.easy_perform, "curl_easy_perform");
    library.bind(api.easy_cleanup, "curl_easy_cleanup");
    library.bind(api.easy_strerror, "curl_easy_strerror");
    library.bind(api.multi_init, "curl_multi_init");
    library.bind(api.multi_add_handle, "curl_multi_add_handle");
    library.bind(api.multi_remove_handle, "curl_multi_remove_handle");
    library.bind(api.multi_perform, "curl_multi_perform");
    library.bind(api.multi_poll, "curl_multi_poll");
    library.bind(api.multi_wakeup, "curl_multi_wakeup");
    library.bind(api.multi_info_read, "curl_multi_info_read");
    library.bind(api.multi_cleanup, "curl_multi_cleanup");
    // One check covers the binds above; returning here avoids calling global_init through a null
    // pointer.
    if (!library.error().empty()) {
        api.error = "libcurl could not be loaded: " + library.error();
        return api;
    }
    if (const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        api.error = std::string("libcurl could not start: ") + api.easy_strerror(code);
    return api;
}

}  // namespace

const CurlApi& CurlApi::get() {
    // Threads racing here wait for a single load(); a failed result is kept too, never retried.
    static const CurlApi api = load();
    return api;
}

}  // namespace rt
