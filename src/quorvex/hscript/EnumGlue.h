#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Enum.h"

namespace quorvex::hscript {

// What a constructor argument converts to when a value is made by name.
enum class ArgKind : uint8_t { Expr, Enum, Array, String, Bool, Int, Float, Any };

struct EnumCtorDecl {
    const char* name;
    std::vector<ArgKind> args;
};

// Registers one enum of the syntax engine under its dotted name, remembering the kinds of its
// constructors' arguments for creation by name.
const rt::EnumInfo* registerSyntaxEnum(const char* fullName, std::initializer_list<EnumCtorDecl> ctors);

// By-name glue of the engine's enums. A constructor read by name is its shared value, or a
// function taking exactly its arguments, converting each to the declared kind; a name that is
// not a constructor falls through to the runtime's own lookup.
rt::Value enumConstructorByName(const rt::EnumInfo& e, rt::Name name);
// Parameters of a constructor: 0 for shared values, -1 for a name that is not a constructor.
int32_t enumParamCount(const rt::EnumInfo& e, rt::Name name);
// Makes a value from an argument array (null counts as empty); throws the runtime's message
// text when the count or the name does not fit.
rt::Value enumCreateByName(const rt::EnumInfo& e, rt::Name name, const rt::Value& args);
// Short text of a value: the enum's short name, a dot and the constructor name.
std::string enumValueText(const rt::EnumValue& v);

}  // namespace quorvex::hscript
