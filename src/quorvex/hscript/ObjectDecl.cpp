/*
 * Gives one field of an object literal its text form, and makes it constructible and readable by
 * name, the key as the first argument and the value expression as the second.
 */
#include "quorvex/hscript/ObjectDecl.h"

namespace quorvex::hscript {

std::string ObjectDecl::toString() const {
    return recordText({{"name", rt::Value(name)}, {"e", rt::Value(e)}});
}

RT_REFLECT(ObjectDecl, "quorvex.hscript.ObjectDecl", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<ObjectDecl>(a.str(0), rt::Ref<Expr>(a.object<Expr>(1))); });
    r.field("name", &ObjectDecl::name);
    r.field("e", &ObjectDecl::e);
    r.method("toString", &ObjectDecl::toString);
}

}  // namespace quorvex::hscript
