#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace rt {

// One frame of a call stack: a script function or the C++ site that raised.
struct StackFrame {
    std::string function;
    std::string file;
    int32_t line = 0;
};

// The one exception type: carries any Value, and the call stack where it was thrown (the script
// frames pushed by the script bridges, innermost last, then the C++ throw site).
class Error : public std::exception {
public:
    explicit Error(Value value, std::source_location where = std::source_location::current());

    const Value& value() const noexcept { return value_; }
    const std::vector<StackFrame>& stack() const noexcept { return stack_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    Value value_;
    std::string message_;
    std::vector<StackFrame> stack_;
};

// Script frames currently running on this thread; bridges push one per call (RAII).
class ScopedFrame {
public:
    ScopedFrame(std::string function, std::string file, int32_t line);
    ~ScopedFrame();
    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;
    // Updates the line of the innermost frame as a script advances.
    static void setLine(int32_t line);
};

// The runtime's standard failures.
inline constexpr const char* kNullObjectReference = "Null Object Reference";
inline constexpr const char* kNullFunctionPointer = "Null Function Pointer";
inline constexpr const char* kInvalidCast = "Invalid Cast";
inline constexpr const char* kInvalidField = "Invalid field:";

[[noreturn]] void throwNullFunction(std::source_location where = std::source_location::current());
[[noreturn]] void throwInvalidCast(std::source_location where = std::source_location::current());
// "Invalid field:" followed directly by the name: a by-name write that the target does not accept.
[[noreturn]] void throwInvalidField(std::string_view name, std::source_location where = std::source_location::current());

// The object a reference or pointer holds; raises "Null Object Reference" when it holds none.
template <class T>
T& deref(const Ref<T>& ref, std::source_location where = std::source_location::current()) {
    if (!ref) throwNullReference(where);
    return *ref;
}
template <class T>
T& deref(T* pointer, std::source_location where = std::source_location::current()) {
    if (!pointer) throwNullReference(where);
    return *pointer;
}

}  // namespace rt
