#include "runtime/Value.h"

#include <cmath>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace rt {

Value::Value(std::string_view s) : Value(String::make(s)) {}

Value::Value(const Object* o) : kind_(o ? o->valueKind() : ValueKind::Null) {
    u_.o = const_cast<Object*>(o);
    if (o) o->retain();
}

template <class T>
static T* ifKind(const Value& v, ValueKind k) noexcept {
    return v.kind() == k ? static_cast<T*>(v.rawObject()) : nullptr;
}

String* Value::asString() const noexcept { return ifKind<String>(*this, ValueKind::String); }
Array* Value::asArray() const noexcept { return ifKind<Array>(*this, ValueKind::Array); }
Record* Value::asRecord() const noexcept { return ifKind<Record>(*this, ValueKind::Record); }
StringMap* Value::asStringMap() const noexcept { return ifKind<StringMap>(*this, ValueKind::StringMap); }
IntMap* Value::asIntMap() const noexcept { return ifKind<IntMap>(*this, ValueKind::IntMap); }
ObjectMap* Value::asObjectMap() const noexcept { return ifKind<ObjectMap>(*this, ValueKind::ObjectMap); }
Function* Value::asFunction() const noexcept { return ifKind<Function>(*this, ValueKind::Function); }
ClassInfo* Value::asClass() const noexcept { return ifKind<ClassInfo>(*this, ValueKind::Class); }
EnumInfo* Value::asEnum() const noexcept { return ifKind<EnumInfo>(*this, ValueKind::Enum); }
EnumValue* Value::asEnumValue() const noexcept { return ifKind<EnumValue>(*this, ValueKind::EnumValue); }

bool Value::toBool() const noexcept {
    switch (kind_) {
        case ValueKind::Null: return false;
        case ValueKind::Bool: return u_.b;
        case ValueKind::Int: return u_.i != 0;
        case ValueKind::Float: return u_.f != 0 && !std::isnan(u_.f);
        default: return true;
    }
}

double Value::toFloat() const noexcept {
    switch (kind_) {
        case ValueKind::Null: return 0;
        case ValueKind::Bool: return u_.b ? 1 : 0;
        case ValueKind::Int: return u_.i;
        case ValueKind::Float: return u_.f;
        default: return std::nan("");
    }
}

int32_t Value::toInt() const noexcept {
    switch (kind_) {
        case ValueKind::Bool: return u_.b ? 1 : 0;
        case ValueKind::Int: return u_.i;
        case ValueKind::Float: return toInt32(u_.f);
        default: return 0;
    }
}

namespace {

// Nesting deeper than this prints "..." so that a list holding itself cannot overflow the stack.
constexpr int kMaxTextDepth = 64;

void appendText(std::string& out, const Value& v, int depth);

template <class Entries, class KeyText>
void appendMap(std::string& out, const Entries& entries, int depth, KeyText keyText) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : entries) {
        if (!first) out += ", ";
        first = false;
        out += keyText(key);
        out += " => ";
        appendText(out, value, depth);
    }
    out += '}';
}

// An instance prints through its own toString method when its class has one.
void appendInstance(std::string& out, const Value& v) {
    static const Name toStringName("toString");
    const ClassInfo* c = v.rawObject()->classInfo();
    if (!c) {
        out += "Object";
        return;
    }
    const Member* m = c->findInstance(toStringName);
    if (m && m->kind == Member::Kind::Method) out += m->invoke(*m, v.rawObject(), {}).toString();
    else out += c->name();
}

void appendText(std::string& out, const Value& v, int depth) {
    if (++depth > kMaxTextDepth && v.isHeap() && v.kind() != ValueKind::String) {
        out += "...";
        return;
    }
    switch (v.kind()) {
        case ValueKind::Null: out += "null"; return;
        case ValueKind::Bool: out += v.rawBool() ? "true" : "false"; return;
        case ValueKind::Int: out += std::to_string(v.rawInt()); return;
        case ValueKind::Float: out += formatFloat(v.rawFloat()); return;
        case ValueKind::String: out += v.asString()->utf8(); return;
        case ValueKind::Array: {
            out += '[';
            bool first = true;
            for (const Value& item : v.asArray()->items) {
                if (!first) out += ',';
                first = false;
                appendText(out, item, depth);
            }
            out += ']';
            return;
        }
        case ValueKind::Record: {
            const auto& fields = v.asRecord()->fields();
            if (fields.empty()) {
                out += "{}";
                return;
            }
            out += "{ ";
            bool first = true;
            for (const auto& [name, value] : fields) {
                if (!first) out += ", ";
                first = false;
                out += name.str();
                out += " : ";
                appendText(out, value, depth);
            }
            out += " }";
            return;
        }
        case ValueKind::StringMap:
            appendMap(out, v.asStringMap()->entries(), depth, [](const std::string& k) { return k; });
            return;
        case ValueKind::IntMap:
            appendMap(out, v.asIntMap()->entries(), depth, [](int32_t k) { return std::to_string(k); });
            return;
        case ValueKind::ObjectMap:
            appendMap(out, v.asObjectMap()->entries(), depth,
                      [](const Ref<Object>& k) { return Value(k).toString(); });
            return;
        case ValueKind::Instance: appendInstance(out, v); return;
        case ValueKind::Class: out += v.asClass()->name(); return;
        case ValueKind::Enum: out += v.asEnum()->name(); return;
        case ValueKind::EnumValue: {
            const EnumValue* e = v.asEnumValue();
            out += e->constructorName();
            if (e->args.empty()) return;
            out += '(';
            for (size_t i = 0; i < e->args.size(); ++i) {
                if (i) out += ',';
                appendText(out, e->args[i], depth);
            }
            out += ')';
            return;
        }
        case ValueKind::Function: out += "<function>"; return;
    }
}

}  // namespace

std::string Value::toString() const {
    if (kind_ == ValueKind::String) return asString()->utf8();
    std::string out;
    appendText(out, *this, 0);
    return out;
}

bool Value::equals(const Value& o) const noexcept {
    if (kind_ != o.kind_) return isNumber() && o.isNumber() && toFloat() == o.toFloat();
    switch (kind_) {
        case ValueKind::Null: return true;
        case ValueKind::Bool: return u_.b == o.u_.b;
        case ValueKind::Int: return u_.i == o.u_.i;
        case ValueKind::Float: return u_.f == o.u_.f;
        case ValueKind::String: return u_.o == o.u_.o || asString()->utf8() == o.asString()->utf8();
        case ValueKind::EnumValue: {
            const EnumValue* a = asEnumValue();
            const EnumValue* b = o.asEnumValue();
            if (a == b) return true;
            if (a->enumInfo != b->enumInfo || a->index != b->index || a->args.size() != b->args.size()) return false;
            for (size_t i = 0; i < a->args.size(); ++i)
                if (!a->args[i].equals(b->args[i])) return false;
            return true;
        }
        default: return u_.o == o.u_.o;
    }
}

const char* kindName(ValueKind k) noexcept {
    switch (k) {
        case ValueKind::Null: return "Null";
        case ValueKind::Bool: return "Bool";
        case ValueKind::Int: return "Int";
        case ValueKind::Float: return "Float";
        case ValueKind::String: return "String";
        case ValueKind::Array: return "Array";
        case ValueKind::Record: return "Record";
        case ValueKind::StringMap: return "StringMap";
        case ValueKind::IntMap: return "IntMap";
        case ValueKind::ObjectMap: return "ObjectMap";
        case ValueKind::Instance: return "Instance";
        case ValueKind::Class: return "Class";
        case ValueKind::Enum: return "Enum";
        case ValueKind::EnumValue: return "EnumValue";
        case ValueKind::Function: return "Function";
    }
    return "Unknown";
}

}  // namespace rt
