// UNDER_ADDRESS_SANITIZER is defined in builds with AddressSanitizer, whose
// allocator and shadow memory do not stand address-space limits or absurd
// allocation sizes.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
