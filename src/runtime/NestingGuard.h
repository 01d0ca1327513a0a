#pragma once

#include "runtime/Error.h"

namespace rt {

// Counts one level of nesting for as long as it lives and raises "Nesting too deep" past the
// limit, so that a recursive reader or writer refuses deep (or self-containing) data instead of
// exhausting the stack.
class NestingGuard {
public:
    NestingGuard(int& depth, int limit) : depth_(depth) {
        if (depth_ >= limit) throw Error(Value("Nesting too deep"));
        ++depth_;
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

}  // namespace rt
