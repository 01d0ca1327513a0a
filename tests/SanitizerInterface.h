#pragma once

// Defines TEST_HAS_SANITIZER_INTERFACE in a build under AddressSanitizer (g++ defines
// __SANITIZE_ADDRESS__, clang answers __has_feature), where the sanitizers' own calls link.
#if defined(__SANITIZE_ADDRESS__)
#define TEST_HAS_SANITIZER_INTERFACE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_HAS_SANITIZER_INTERFACE 1
#endif
#endif
#ifdef TEST_HAS_SANITIZER_INTERFACE
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif
