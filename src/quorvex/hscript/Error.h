#pragma once

#include <string>

#include "quorvex/hscript/SourceSpan.h"

namespace quorvex::hscript {

// A positioned syntax or script error (its e is an ErrorDef value). Raising one means throwing
// the record itself as the runtime's exception value (see raise).
class Error : public rt::Object, public SourceSpan {
    RT_CLASS(Error);

public:
    using SourceSpan::SourceSpan;
    // The formatted error with its position prefix.
    std::string toString() const;
    // Throws the record as an rt::Error.
    [[noreturn]] void raise() const;
};

}  // namespace quorvex::hscript
