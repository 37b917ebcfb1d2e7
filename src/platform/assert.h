#pragma once
// Asserts for programmer errors: a call that would otherwise read out of bounds, through a null
// engine or world, or change a list while it is being walked. Bad data never asserts: it is
// logged with its file and place and a safe value is used (see docs/engine.md).
//
// Active where GLEANER_ASSERTS is defined (the dev and ci presets); elsewhere (release, web) the
// condition is not evaluated and no code is left.

namespace platform {

/// Prints "FILE:LINE: GLEANER_ASSERT(CONDITION) failed" to standard error and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition);

}  // namespace platform

#if defined(GLEANER_ASSERTS)
#define GLEANER_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::platform::AssertFailed(__FILE__, __LINE__, #condition))
#else
// sizeof keeps the names in the condition used without evaluating anything.
#define GLEANER_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
