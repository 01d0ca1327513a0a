#pragma once

namespace rt {

// Whether this build runs under AddressSanitizer (g++ defines __SANITIZE_ADDRESS__, clang
// answers __has_feature): pooled allocation steps aside for it, and resident-size checks mean
// nothing under its quarantine of freed memory.
#if defined(__SANITIZE_ADDRESS__)
#define RT_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RT_ADDRESS_SANITIZED 1
#endif
#endif

#ifdef RT_ADDRESS_SANITIZED
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace rt
