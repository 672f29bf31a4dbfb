#pragma once
// Which sanitizer this test program was built with. GCC names them with
// __SANITIZE_*__ macros, clang through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define ZV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_TEST_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define ZV_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZV_TEST_TSAN 1
#endif
#endif
