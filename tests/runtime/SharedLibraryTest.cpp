/*
 * Checks that SharedLibrary fills function pointers from a library opened at run time, or sets
 * them to null and keeps the first error. A second test checks that loading curl leaves its
 * symbols out of the global scope.
 */
#include <dlfcn.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "runtime/CurlApi.h"
#include "runtime/SharedLibrary.h"

using rt::SharedLibrary;

TEST(SharedLibraryTest, BindsFunctionsOrTellsWhatIsMissing) {
    SharedLibrary zlib("libz.so.1");
    decltype(&zlibVersion) version = nullptr;
    zlib.bind(version, "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), ZLIB_VERSION);
    EXPECT_EQ(zlib.error(), "");

    // Starts non-null, so the null after bind shows that a failed look-up clears the pointer.
    decltype(&zlibVersion) missing = &zlibVersion;
    zlib.bind(missing, "noSuchFunction");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(zlib.error().find("noSuchFunction"), std::string::npos) << zlib.error();
    zlib.bind(version, "zlibVersion");
    EXPECT_NE(zlib.error().find("noSuchFunction"), std::string::npos) << "the first failure stays told";

    SharedLibrary absent("libgrooba-absent.so.0");
    absent.bind(version, "zlibVersion");
    EXPECT_EQ(version, nullptr);
    EXPECT_NE(absent.error().find("libgrooba-absent.so.0"), std::string::npos) << absent.error();
}

// The HTTP client's libcurl is loaded for it alone: its symbols stay out of the scope that every
// other look-up of the process walks.
TEST(SharedLibraryTest, OpenedLibrariesStayOutOfTheGlobalScope) {
    ASSERT_EQ(rt::CurlApi::get().error, "");
    EXPECT_NE(rt::CurlApi::get().easy_init, nullptr);
    // Means something only after the checks above, which show that curl did load.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "curl_easy_init"), nullptr);
}
