// Assertions for programming faults: a caller that broke a rule of the engine's API stops here with a message.
#pragma once

#include <string_view>

// Set from CMake (option TIERFALL_ASSERTS, off in release) for every target alike: headers use these macros,
// and two sources that saw different values would disagree about the same inline functions.
#ifndef TIERFALL_ASSERTS
#error "TIERFALL_ASSERTS must be defined to 0 or 1 by the build"
#endif

namespace engine::detail {
// Writes "file:line: assertion failed: condition: message" to stderr and to the log, then aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, std::string_view message);
// The release side of TF_VERIFY: the message as an error line, and play goes on.
void VerifyFailed(std::string_view message);
}  // namespace engine::detail

// TF_ASSERT(condition, message): checked where assertions are on, gone in release (neither operand evaluated).
// TF_VERIFY(condition, message): the condition's value; a failure asserts where assertions are on, and in
// release logs the message as an error, so that the caller can fall back to a default:
//     if (!TF_VERIFY(InRange(layer), "layer out of range")) return;
// Either message is built only when its condition fails, so it may be assembled from strings.
#if TIERFALL_ASSERTS
#define TF_ASSERT(condition, message)                                                \
    do {                                                                             \
        if (!(condition)) [[unlikely]]                                               \
            ::engine::detail::AssertFailed(__FILE__, __LINE__, #condition, (message)); \
    } while (false)
#define TF_VERIFY(condition, message) \
    (static_cast<bool>(condition)     \
         ? true                       \
         : (::engine::detail::AssertFailed(__FILE__, __LINE__, #condition, (message)), false))
#else
// sizeof names the operands, so that a variable used only in an assertion does not warn as unused.
#define TF_ASSERT(condition, message) \
    do {                              \
        (void)sizeof(!(condition));   \
        (void)sizeof(message);        \
    } while (false)
#define TF_VERIFY(condition, message) \
    (static_cast<bool>(condition) ? true : (::engine::detail::VerifyFailed(message), false))
#endif
