#pragma once

#include <cstdint>
#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript::proxy {

// The reflection class that scripts reach as `Type`: the host's reflection operations, with the
// enum queries also answering for values of script enums.
class ProxyType : public rt::Object {
    RT_CLASS(ProxyType);

public:
    ProxyType() = default;

    // The kinds of values ("ValueType" by name), in constructor order.
    enum Kind : int32_t { TNull, TInt, TFloat, TBool, TObject, TFunction, TClass, TEnum, TUnknown };
    static const rt::EnumInfo* valueTypeInfo();

    static rt::Value typeof_(const rt::Value& v);
    static rt::Value getClass(const rt::Value& o);
    static rt::Value getEnum(const rt::Value& o);
    static rt::Value resolveClass(const std::string& name);
    static rt::Value resolveEnum(const std::string& name);
    static rt::Value allEnums(const rt::Value& e);
    static rt::Value createEmptyInstance(const rt::Value& cl);
    static rt::Value createEnum(const rt::Value& e, const std::string& constr, const rt::Value& params);
    static rt::Value createEnumIndex(const rt::Value& e, int32_t index, const rt::Value& params);
    static rt::Value createInstance(const rt::Value& cl, const rt::Value& args);
    static rt::Value getClassFields(const rt::Value& c);
    static rt::Value getClassName(const rt::Value& c);
    static rt::Value getEnumConstructs(const rt::Value& e);
    static rt::Value getInstanceFields(const rt::Value& c);
    static rt::Value getSuperClass(const rt::Value& c);
    static rt::Value enumConstructor(const rt::Value& e);
    static bool enumEq(const rt::Value& a, const rt::Value& b);
    static int32_t enumIndex(const rt::Value& e);
    static rt::Value enumParameters(const rt::Value& e);
    static std::string getEnumName(const rt::Value& e);
};

}  // namespace quorvex::hscript::proxy
