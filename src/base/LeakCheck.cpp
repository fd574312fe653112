/*
 * Runs LeakSanitizer's check on demand in AddressSanitizer builds and compiles to an empty
 * function otherwise.
 */
#include "base/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define KR_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KR_HAS_LSAN 1
#endif
#endif

#ifdef KR_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

void checkLeaksNow()
{
#ifdef KR_HAS_LSAN
    __lsan_do_leak_check();
#endif
}
