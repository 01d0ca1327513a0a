/*
 * Keeps a per-thread stack of script frames and copies it into each error as it is built, so the
 * trace outlives the unwinding that pops those frames.
 */
#include "runtime/Error.h"

namespace rt {
namespace {

thread_local std::vector<StackFrame> scriptFrames;

}  // namespace

Error::Error(Value value, std::source_location where)
    : value_(std::move(value)), message_(value_.toString()), stack_(scriptFrames) {
    stack_.push_back({where.function_name(), where.file_name(), static_cast<int32_t>(where.line())});
}

ScopedFrame::ScopedFrame(std::string function, std::string file, int32_t line) {
    scriptFrames.push_back({std::move(function), std::move(file), line});
}

ScopedFrame::~ScopedFrame() { scriptFrames.pop_back(); }

void ScopedFrame::setLine(int32_t line) {
    // With no script running on this thread, there is no frame to update and the call does
    // nothing.
    if (!scriptFrames.empty()) scriptFrames.back().line = line;
}

// Passing `where` on makes the trace end at the caller's location instead of this line.
void throwNullReference(std::source_location where) { throw Error(Value(kNullObjectReference), where); }
void throwNullFunction(std::source_location where) { throw Error(Value(kNullFunctionPointer), where); }
void throwInvalidCast(std::source_location where) { throw Error(Value(kInvalidCast), where); }
void throwInvalidField(std::string_view name, std::source_location where) {
    throw Error(Value(std::string(kInvalidField) + std::string(name)), where);
}

}  // namespace rt
