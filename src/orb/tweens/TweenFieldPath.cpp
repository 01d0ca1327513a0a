/*
 * Follows a dotted path through property reads to the object that owns its last field, so that a
 * caller can keep that object and a single field name.
 */
#include "orb/tweens/TweenFieldPath.h"

#include "runtime/ClassInfo.h"

bool TweenFieldPath::isObject(const rt::Value& v) noexcept {
    switch (v.kind()) {
        case rt::ValueKind::String:
        case rt::ValueKind::Array:
        case rt::ValueKind::Record:
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::ObjectMap:
        case rt::ValueKind::Instance:
        case rt::ValueKind::Class:
        case rt::ValueKind::Enum: return true;
        default: return false;
    }
}

rt::Value TweenFieldPath::read(const rt::Value& target, rt::Name name) {
    return target.isNull() ? rt::Value() : rt::getProperty(target, name);
}

TweenFieldPath::Resolved TweenFieldPath::resolve(const rt::Value& root, std::string_view path) {
    Resolved out{root, path, {}};
    size_t begin = 0;
    // "scale.x" splits at 5: "scale" is read and becomes the owner, and "x" is left as the field.
    // A path without a dot skips the loop, leaving the root as owner.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', begin)) {
        const std::string_view component = path.substr(begin, dot - begin);
        out.owner = read(out.owner, rt::Name(component));
        begin = dot + 1;
        if (!isObject(out.owner)) {
            out.failedAt = component;
            return out;
        }
    }
    out.field = path.substr(begin);
    return out;
}
