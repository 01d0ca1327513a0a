#pragma once

#include <string>

#include "quorvex/hscript/Expr.h"

namespace quorvex::hscript {

// One field of an object literal: its key and its value.
class ObjectDecl : public rt::Object {
    RT_CLASS(ObjectDecl);

public:
    ObjectDecl() = default;
    ObjectDecl(std::string name, ExprRef e) : name(std::move(name)), e(std::move(e)) {}
    std::string toString() const;

    std::string name;
    ExprRef e;
};

}  // namespace quorvex::hscript
