#pragma once
#include <string_view>

namespace engine {

// Programmer errors: a precondition a caller broke by mistake (an index out of range, an object
// already gone, a call in the wrong phase of the frame). Bad files and authored data are not
// programmer errors; they are reported in the log and handled.
class Assertion {
public:
    // Writes "assertion failed: <condition>: <message> (<file>:<line>)" to the log and to
    // standard error, then aborts.
    [[noreturn]] static void Fail(const char* condition, std::string_view message, const char* file,
                                  int line);
};

}  // namespace engine

// Checked in Debug builds (the sanitizer build is one); in Release builds neither the condition
// nor the message is evaluated.
#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message)                        \
    do {                                                         \
        static_cast<void>(sizeof(static_cast<bool>(condition))); \
        static_cast<void>(sizeof(message));                      \
    } while (false)
#else
#define ENGINE_ASSERT(condition, message)                                         \
    do {                                                                          \
        if (!(condition)) {                                                       \
            ::engine::Assertion::Fail(#condition, (message), __FILE__, __LINE__); \
        }                                                                         \
    } while (false)
#endif
