#pragma once

// Declaring a class to reflection.
//
//   // OrbObject.h
//   class OrbObject : public OrbBasic {
//       RT_CLASS(OrbObject);
//   public: ...
//   };
//
//   // OrbObject.cpp
//   RT_REFLECT(OrbObject, "orb.OrbObject", OrbBasic) {
//       r.construct([](rt::Args a) { return rt::make<OrbObject>(a.num(0), a.num(1)); });
//       r.field("x", &OrbObject::x);                                      // plain field
//       r.property("width", &OrbObject::get_width, &OrbObject::set_width);  // no storage
//       r.property("alpha", &OrbSprite::alpha, &OrbSprite::get_alpha, &OrbSprite::set_alpha);
//       r.method("setPosition", &OrbObject::setPosition, {0.0, 0.0});   // trailing defaults
//       r.method("moveBy", [](OrbObject* o, double dx) { o->x += dx; });   // receiver first
//       r.readOnlyField("ID", &OrbObject::ID);                          // scripts cannot write it
//       r.staticField("defaultPixelPerfectPosition", &OrbObject::defaultPixelPerfectPosition);
//       r.staticMethod("from", &OrbObject::from);
//   }
//
// A root class passes rt::Object as its base. Members are listed in declaration order.
// A method whose only parameter is rt::Args takes any number of arguments (arity -1). A class
// constructible from rt::NoInit (or else by default) can be made empty by name (createEmpty).
// Arguments and field writes convert as Convert.h describes.

#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/detail/Binding.h"

#define RT_CLASS(Cls)                                 \
public:                                               \
    static const ::rt::ClassInfo* staticClass();      \
    const ::rt::ClassInfo* classInfo() const override; \
                                                      \
private:

#define RT_REFLECT(Cls, fullName, Base)                                                           \
    static void rtReflect_##Cls([[maybe_unused]] ::rt::ClassBuilder<Cls>& r);                    \
    const ::rt::ClassInfo* Cls::staticClass() {                                                   \
        static const ::rt::ClassInfo* info =                                                      \
            ::rt::ClassBuilder<Cls>::registerClass<Base, &rtReflect_##Cls>(fullName);             \
        return info;                                                                              \
    }                                                                                             \
    const ::rt::ClassInfo* Cls::classInfo() const { return staticClass(); }                       \
    [[maybe_unused]] static const ::rt::ClassInfo* const rtRegistered_##Cls = Cls::staticClass(); \
    static void rtReflect_##Cls([[maybe_unused]] ::rt::ClassBuilder<Cls>& r)
