#pragma once

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Value.h"

namespace platform {

// Conversion of a geometry value type S through its script class O (O derives from S): a value
// holding an O (or a subclass) converts to a copy of its struct, a struct to a new O. Scripts
// see geometry by value, as the display list hands out copies.
//
//   S          null raises "Null Object Reference", another kind of value "Invalid Cast"
//   const S*   null is no struct; otherwise the O held by the value (alive for the call)
template <class S, class O>
struct GeomConvert {
    static const O& object(const rt::Value& v) {
        if (const O* o = v.as<O>()) return *o;
        if (v.isNull()) rt::throwNullReference();
        rt::throwInvalidCast();
    }
    static rt::Value toValue(const S& s) { return rt::Value(rt::make<O>(s)); }
    static S fromValue(const rt::Value& v) { return object(v); }
};

template <class S, class O>
struct GeomPointerConvert {
    static rt::Value toValue(const S* s) { return s ? GeomConvert<S, O>::toValue(*s) : rt::Value(); }
    static const S* fromValue(const rt::Value& v) { return v.isNull() ? nullptr : &GeomConvert<S, O>::object(v); }
};

}  // namespace platform

// Declares the conversions of S and const S* through O; used beside each geometry script class.
#define PLATFORM_GEOM_CONVERT(S, O)                                                           \
    template <>                                                                               \
    struct rt::Convert<S> : ::platform::GeomConvert<S, O> {};                                 \
    template <>                                                                               \
    struct rt::Convert<const S*> : ::platform::GeomPointerConvert<S, O> {}
