#pragma once

// Defined in builds where a sanitizer's allocator takes the place of glibc's: nothing there
// grows the heap, and glibc's settings change nothing.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VAELMOOR_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VAELMOOR_OWN_ALLOCATOR 1
#endif
