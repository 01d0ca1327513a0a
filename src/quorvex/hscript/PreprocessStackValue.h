#pragma once

#include "runtime/Reflect.h"

namespace quorvex::hscript {

// One open #if chain: r is true once one of its branches has been taken.
class PreprocessStackValue : public rt::Object {
    RT_CLASS(PreprocessStackValue);

public:
    PreprocessStackValue() = default;
    explicit PreprocessStackValue(bool r) : r(r) {}

    bool r = false;
};

}  // namespace quorvex::hscript
