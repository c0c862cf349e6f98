#pragma once
// Whether the test program runs under AddressSanitizer. A test that needs an allocation to fail
// skips itself there: the sanitizer ends the process on an impossible request instead of letting
// the allocation fail, so the program's own answer to it cannot be seen.
namespace qtest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

} // namespace qtest

// First statement of a test that needs a failing allocation.
#define QELBRIX_SKIP_UNDER_ASAN()                                                                   \
    do {                                                                                           \
        if (qtest::kUnderAddressSanitizer)                                                         \
            GTEST_SKIP() << "needs a failing allocation, which AddressSanitizer turns into an abort"; \
    } while (0)
