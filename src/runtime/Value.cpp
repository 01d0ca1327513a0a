/*
 * Converts a dynamic value to a truth, a number or text, compares two values, and gives typed
 * access to the object a value holds. The numeric conversions and the comparison switch on the
 * kind alone, and equality between an Int and a Float goes through the conversion to double. Text
 * other than a plain string's is built by a printer made for that one call, which recurses through
 * containers and appends to a single output string. An instance's own method can start further
 * printers on the same thread, so the record of instances being printed is shared per thread,
 * while the record of open containers belongs to one printer.
 */
#include "runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptWork.h"

namespace rt {

Value::Value(std::string_view s) : Value(String::make(s)) {}

// The value becomes one more owner: the retain here is matched by the release in the destructor. A
// null pointer gives a Null value, which owns nothing.
Value::Value(const Object* o) : kind_(o ? o->valueKind() : ValueKind::Null) {
    u_.o = const_cast<Object*>(o);
    if (o) o->retain();
}

// The cast is unchecked, so it relies on the kind always matching the object's real type. The
// pointer is borrowed: no reference is added, so it must not be used after the last owner lets go.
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
        // NaN compares unequal to zero, so without the second test it would count as true.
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

// Nesting deeper than this prints "..." so that deep data cannot overflow the stack.
constexpr int kMaxTextDepth = 64;
// Text grown by this much since the last look asks the scripts' memory for room again.
constexpr size_t kTextCheckStep = 1 << 16;

// Builds the text form of one value. A container that is already being printed further up the
// path prints as "..." (so a value holding itself, however often, takes time linear in the
// text); keys and values share one depth budget. Data that shares its branches prints them each
// time, so its text can be far larger than the data: during a script call the text asks for room
// in the scripts' memory (ScriptMemory) and looks at the time budget (ScriptWork) as it grows.
class TextPrinter {
public:
    explicit TextPrinter(std::string& out) : out_(out) {}

    void append(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Null: out_ += "null"; return;
            case ValueKind::Bool: out_ += v.rawBool() ? "true" : "false"; return;
            case ValueKind::Int: out_ += std::to_string(v.rawInt()); return;
            case ValueKind::Float: out_ += formatFloat(v.rawFloat()); return;
            case ValueKind::String: appendText(v.asString()->utf8()); return;
            // Instances, classes, enums and functions return before the path is looked at, so they
            // neither use up the container depth nor appear in it.
            case ValueKind::Instance: appendInstance(v); return;
            case ValueKind::Class: out_ += v.asClass()->name(); return;
            case ValueKind::Enum: out_ += v.asEnum()->name(); return;
            case ValueKind::Function: out_ += "<function>"; return;
            default: break;
        }
        const Object* container = v.rawObject();
        // The outermost container sees a path of size 0, so 64 nested containers print and the
        // 65th becomes "...". Only open containers count: an array holding the same [1] twice
        // prints "[[1],[1]]", since the first is popped before the second is reached.
        if (static_cast<int>(path_.size()) >= kMaxTextDepth ||
            std::find(path_.begin(), path_.end(), container) != path_.end()) {
            out_ += "...";
            return;
        }
        // Checked on entering a container. If the text has 70000 bytes at the first look, the next
        // one comes at 135536 or later.
        if (out_.size() >= nextCheck_) {
            ScriptWork::look();
            ScriptMemory::checkAppend(out_, kTextCheckStep);
            nextCheck_ = out_.size() + kTextCheckStep;
        }
        // An exception from below skips the pop, which does no harm: the path belongs to a printer
        // that is dropped with the failed call.
        path_.push_back(container);
        appendContainer(v);
        path_.pop_back();
    }

private:
    void appendContainer(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Array: {
                out_ += '[';
                bool first = true;
                for (const Value& item : v.asArray()->items) {
                    if (!first) out_ += ',';
                    first = false;
                    append(item);
                }
                out_ += ']';
                return;
            }
            case ValueKind::Record: {
                const auto& fields = v.asRecord()->fields();
                // Without this case an empty record would print its padding, as "{  }".
                if (fields.empty()) {
                    out_ += "{}";
                    return;
                }
                out_ += "{ ";
                bool first = true;
                for (const auto& [name, value] : fields) {
                    if (!first) out_ += ", ";
                    first = false;
                    out_ += name.str();
                    out_ += " : ";
                    append(value);
                }
                out_ += " }";
                return;
            }
            case ValueKind::StringMap:
                appendMap(v.asStringMap()->entries(), [&](const std::string& k) { out_ += k; });
                return;
            case ValueKind::IntMap:
                appendMap(v.asIntMap()->entries(), [&](int32_t k) { out_ += std::to_string(k); });
                return;
            case ValueKind::ObjectMap:
                // An object key goes through the same printer, so a key that is a container
                // already open on the path prints as "..." too.
                appendMap(v.asObjectMap()->entries(), [&](const Ref<Object>& k) { append(Value(k)); });
                return;
            case ValueKind::EnumValue: {
                const EnumValue* e = v.asEnumValue();
                out_ += e->constructorName();
                if (e->args.empty()) return;
                out_ += '(';
                for (size_t i = 0; i < e->args.size(); ++i) {
                    if (i) out_ += ',';
                    append(e->args[i]);
                }
                out_ += ')';
                return;
            }
            default: return;
        }
    }

    // The three map kinds differ only in how a key is written, so the caller passes that in. An
    // empty map comes out as "{}".
    template <class Entries, class AppendKey>
    void appendMap(const Entries& entries, AppendKey appendKey) {
        out_ += '{';
        bool first = true;
        for (const auto& [key, value] : entries) {
            if (!first) out_ += ", ";
            first = false;
            appendKey(key);
            out_ += " => ";
            append(value);
        }
        out_ += '}';
    }

    // An instance prints through its own toString method when its class has one. That method
    // may print values that lead back to the instance, each through a printer of its own: an
    // instance already printing further up (or past the depth budget) prints as "...".
    void appendInstance(const Value& v) {
        static const Name toStringName("toString");
        Object* instance = v.rawObject();
        const ClassInfo* c = instance->classInfo();
        if (!c) {
            out_ += "Object";
            return;
        }
        const Member* m = c->findInstance(toStringName);
        // A member of that name that is not a method is ignored, and the class name is printed.
        if (!m || m->kind != Member::Kind::Method) {
            out_ += c->name();
            return;
        }
        // A method that turns values into text starts a new printer with an empty path, so only a
        // list outliving the single printer can notice that the instance has come round again.
        thread_local std::vector<const Object*> printing;
        if (static_cast<int>(printing.size()) >= kMaxTextDepth ||
            std::find(printing.begin(), printing.end(), instance) != printing.end()) {
            out_ += "...";
            return;
        }
        printing.push_back(instance);
        // Removes the entry even when the method throws. Left behind, it would make this instance
        // print as "..." on this thread from then on. It is declared after the push, so there is
        // always an entry to remove.
        struct Pop {
            ~Pop() { printing.pop_back(); }
        } pop;
        // The method's result is itself turned into text while the instance is still listed, so a
        // method that returns its own instance yields "..." instead of recursing.
        appendText(m->invoke(*m, instance, {}).toString());
    }

    // A long string asks for its full size before it is copied; shorter ones are left to the
    // periodic look in append.
    void appendText(const std::string& text) {
        if (text.size() >= kTextCheckStep) ScriptMemory::checkAppend(out_, text.size());
        out_ += text;
    }

    std::string& out_;
    size_t nextCheck_ = kTextCheckStep;
    std::vector<const Object*> path_;  // the containers being printed, outermost first
};

}  // namespace

std::string Value::toString() const {
    if (kind_ == ValueKind::String) return asString()->utf8();
    std::string out;
    TextPrinter(out).append(*this);
    return out;
}

bool Value::equals(const Value& o) const noexcept {
    // Every 32-bit integer is exact as a double, so Int 1 equals Float 1.0 without rounding
    // surprises. A Bool is not a number here: true and 1 are unequal.
    if (kind_ != o.kind_) return isNumber() && o.isNumber() && toFloat() == o.toFloat();
    switch (kind_) {
        case ValueKind::Null: return true;
        case ValueKind::Bool: return u_.b == o.u_.b;
        case ValueKind::Int: return u_.i == o.u_.i;
        // Follows floating-point rules: NaN is unequal even to itself, and 0.0 equals -0.0.
        case ValueKind::Float: return u_.f == o.u_.f;
        case ValueKind::String: return u_.o == o.u_.o || asString()->utf8() == o.asString()->utf8();
        case ValueKind::EnumValue: {
            const EnumValue* a = asEnumValue();
            const EnumValue* b = o.asEnumValue();
            // The same object is equal at once, even with a NaN argument, whereas two separate
            // values each holding NaN are not.
            if (a == b) return true;
            if (a->enumInfo != b->enumInfo || a->index != b->index || a->args.size() != b->args.size()) return false;
            // Arguments follow these same rules, so 1 matches 1.0, but two distinct arrays with
            // equal items do not match. The size test above keeps the index valid for both lists.
            for (size_t i = 0; i < a->args.size(); ++i)
                if (!a->args[i].equals(b->args[i])) return false;
            return true;
        }
        default: return u_.o == o.u_.o;
    }
}

// Returns string literals, so the caller never frees them. There is no default case, so compilers
// that warn about unhandled enumerators can point out a kind added without a name.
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
