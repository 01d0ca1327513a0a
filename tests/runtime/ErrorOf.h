#pragma once

#include <string>

#include "runtime/Error.h"

namespace rt::test {

// The message of the rt::Error that fn raises, or "" when it raises none.
template <class F>
std::string errorOf(F&& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace rt::test
