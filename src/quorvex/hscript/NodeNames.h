#pragma once

#include "runtime/Name.h"
#include "runtime/String.h"
#include "runtime/Value.h"

namespace quorvex::hscript {

// The name a node's text argument holds, read where the text lies (anything else by its text form).
inline rt::Name nameOf(const rt::Value& v) {
    return v.isString() ? rt::Name(v.asString()->view()) : rt::Name(v.toString());
}

}  // namespace quorvex::hscript
