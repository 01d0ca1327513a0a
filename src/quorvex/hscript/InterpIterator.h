#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "quorvex/hscript/Expr.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

class Interp;

// The integer range of "a...b": hands out min, min + 1, ... up to max - 1.
class InterpIterator final : public rt::Object {
    RT_CLASS(InterpIterator);

public:
    InterpIterator() = default;
    // Evaluates both bounds with the interpreter and checks that they are Int.
    InterpIterator(Interp& interp, const Expr* e1, const Expr* e2);
    // Checks bounds already evaluated (errors are raised at the interpreter's position).
    InterpIterator(Interp& interp, const rt::Value& a, const rt::Value& b);

    bool hasNext() const noexcept { return min < max; }
    // Steps past the end of the integer range wrap, as every integer addition does.
    int32_t next() noexcept {
        const int32_t at = min;
        min = rt::wrapAdd(min, 1);
        return at;
    }
    std::string toString() const { return "InterpIterator"; }

    // Checks and takes new bounds, as the constructor does.
    void setBounds(Interp& interp, const rt::Value& a, const rt::Value& b);
    // The bounds of a range of a and b, checked as the constructor checks them (a loop over a
    // range it makes keeps them without the range).
    static std::pair<int32_t, int32_t> bounds(Interp& interp, const rt::Value& a, const rt::Value& b);

    int32_t min = 0;
    int32_t max = 0;
};

}  // namespace quorvex::hscript
