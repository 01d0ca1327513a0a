#pragma once

namespace rt {

// Whether this build runs under AddressSanitizer (g++ defines __SANITIZE_ADDRESS__, clang
// answers __has_feature): pooled allocation steps aside for it, and resident-size checks mean
// nothing under its quarantine of freed memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kAddressSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace rt
