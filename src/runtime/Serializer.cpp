#include "runtime/Serializer.h"

#include <charconv>
#include <cmath>

#include "runtime/Array.h"
#include "runtime/Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/CustomSerializable.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/Maps.h"
#include "runtime/NestingGuard.h"
#include "runtime/Record.h"

namespace rt {

namespace {

// Bytes kept as they are in encoded text; every other byte becomes %XX.
bool isPlainByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
           c == '\'' || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

std::string encodeText(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlainByte(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

Serializer::Serializer() : useCache_(USE_CACHE), useEnumIndex_(USE_ENUM_INDEX) {}

std::string Serializer::run(const Value& value) {
    Serializer s;
    s.serialize(value);
    return std::move(s.buf_);
}

void Serializer::step(size_t units) {
    // What an entry of the tables takes, about: its node, its slot and its key.
    constexpr size_t kEntryBytes = 64;
    work_.step(units, buf_.capacity() + (strings_.size() + objects_.size()) * kEntryBytes);
}

void Serializer::serialize(const Value& v) {
    NestingGuard nesting(depth_, kMaxDepth);
    step(1);

    switch (v.kind()) {
        case ValueKind::Null: buf_ += 'n'; return;
        case ValueKind::Int: serializeInt(v.rawInt()); return;
        case ValueKind::Float: serializeFloat(v.rawFloat()); return;
        case ValueKind::Bool: buf_ += v.rawBool() ? 't' : 'f'; return;
        case ValueKind::String: serializeString(v.asString()->view()); return;
        case ValueKind::Array: {
            if (serializeRef(v.rawObject())) return;
            buf_ += 'a';
            const auto& items = v.asArray()->items;
            for (size_t i = 0; i < items.size();) {
                if (!items[i].isNull()) {
                    serialize(items[i++]);
                    continue;
                }
                // A run of nulls: "n" for one, "u" and the count for more.
                size_t run = 0;
                while (i < items.size() && items[i].isNull()) ++run, ++i;
                if (run == 1) {
                    buf_ += 'n';
                    continue;
                }
                nullRunItems_ += static_cast<int64_t>(run);
                if (nullRunItems_ > kMaxNullRunItems)
                    throw Error(Value("Cannot serialize more than " + std::to_string(kMaxNullRunItems) + " nulls"));
                buf_ += 'u' + std::to_string(run);
            }
            buf_ += 'h';
            return;
        }
        case ValueKind::StringMap:
            serializeMap(v, 'b', *v.asStringMap(), [&](const std::string& key) { serializeString(key); });
            return;
        case ValueKind::IntMap:
            serializeMap(v, 'q', *v.asIntMap(), [&](int32_t key) { buf_ += ':' + std::to_string(key); });
            return;
        case ValueKind::ObjectMap:
            serializeMap(v, 'M', *v.asObjectMap(), [&](const Ref<Object>& key) { serialize(Value(key)); });
            return;
        case ValueKind::Instance: serializeInstance(v); return;
        case ValueKind::Class: {
            const std::string& name = v.asClass()->name();
            buf_ += EnumInfo::byName(name) ? 'B' : 'A';
            serializeString(name);
            return;
        }
        case ValueKind::Enum:
            buf_ += 'B';
            serializeString(v.asEnum()->name());
            return;
        case ValueKind::Record:
            if (serializeRef(v.rawObject())) return;
            buf_ += 'o';
            serializeFields(v);
            return;
        case ValueKind::EnumValue: serializeEnumValue(v); return;
        case ValueKind::Function: throw Error(Value("Cannot serialize function"));
    }
    throw Error(Value("Cannot serialize " + v.toString()));
}

template <class Map, class WriteKey>
void Serializer::serializeMap(const Value& v, char tag, const Map& map, WriteKey writeKey) {
    if (serializeRef(v.rawObject())) return;
    buf_ += tag;
    for (const auto& [key, item] : map.entries()) {
        writeKey(key);
        serialize(item);
    }
    buf_ += 'h';
}

void Serializer::serializeInt(int32_t i) {
    if (i == 0) buf_ += 'z';
    else buf_ += 'i' + std::to_string(i);
}

void Serializer::serializeFloat(double d) {
    // Whole numbers from -1 to 255 are held as integers by the runtime this format comes from,
    // and are written as such.
    if (d >= -1 && d <= 255 && d == std::floor(d)) {
        serializeInt(static_cast<int32_t>(d));
    } else if (std::isnan(d)) {
        buf_ += 'k';
    } else if (std::isinf(d)) {
        buf_ += d < 0 ? 'm' : 'p';
    } else {
        buf_ += 'd';
        appendNumber(d);
    }
}

void Serializer::appendNumber(double d) {
    // As printf's "%.15g", independent of the locale.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, d, std::chars_format::general, 15).ptr;
    buf_.append(text, end);
}

void Serializer::appendDateTime(double time) {
    // The reader takes a date's time as the longest number text: none at all reads as NaN, and
    // a number beyond the range of a double as an infinity of its sign.
    if (std::isnan(time)) return;
    if (std::isinf(time)) buf_ += time < 0 ? "-1e999" : "1e999";
    else appendNumber(time);
}

void Serializer::serializeString(std::string_view s) {
    auto [it, added] = strings_.try_emplace(std::string(s), static_cast<int32_t>(strings_.size()));
    if (!added) {
        buf_ += 'R' + std::to_string(it->second);
        return;
    }
    step(s.size());
    const std::string encoded = encodeText(s);
    buf_ += 'y' + std::to_string(encoded.size()) + ':';
    buf_ += encoded;
}

bool Serializer::serializeRef(const Object* o) {
    if (!useCache_) return false;
    auto [it, added] = objects_.try_emplace(o, static_cast<int32_t>(objects_.size()));
    if (added) return false;
    buf_ += 'r' + std::to_string(it->second);
    return true;
}

void Serializer::serializeInstance(const Value& v) {
    const Object* o = v.rawObject();
    if (serializeRef(o)) return;
    if (auto* date = dynamic_cast<const Date*>(o)) {
        buf_ += 'v';
        appendDateTime(date->getTime());
        return;
    }
    if (auto* bytes = dynamic_cast<const Bytes*>(o)) {
        serializeBytes(bytes->data);
        return;
    }
    const ClassInfo* cls = classOf(v);
    if (!cls) throw Error(Value("Cannot serialize " + v.toString()));
    if (auto* custom = dynamic_cast<const CustomSerializable*>(o)) {
        buf_ += 'C';
        serializeString(cls->name());
        custom->serializeContent(*this);
        buf_ += 'g';
        return;
    }
    buf_ += 'c';
    serializeString(cls->name());
    serializeFields(v);
}

void Serializer::serializeFields(const Value& v) {
    if (const Record* record = v.asRecord()) {
        for (const auto& [name, item] : record->fields()) {
            serializeString(name.str());
            serialize(item);
        }
    } else {
        for (const std::string& name : fieldNames(v)) {
            serializeString(name);
            serialize(getField(v, Name(name)));
        }
    }
    buf_ += 'g';
}

void Serializer::serializeEnumValue(const Value& v) {
    const EnumValue* e = v.asEnumValue();
    if (useCache_) {
        auto it = objects_.find(e);
        if (it != objects_.end()) {
            buf_ += 'r' + std::to_string(it->second);
            return;
        }
    }
    if (useEnumIndex_) {
        buf_ += 'j';
        serializeString(e->enumInfo->name());
        buf_ += ':' + std::to_string(e->index);
    } else {
        buf_ += 'w';
        serializeString(e->enumInfo->name());
        serializeString(e->constructorName());
    }
    buf_ += ':' + std::to_string(e->args.size());
    for (const Value& arg : e->args) serialize(arg);
    // The reader records an enum value only after its arguments; so does the writer.
    if (useCache_) objects_.try_emplace(e, static_cast<int32_t>(objects_.size()));
}

void Serializer::serializeBytes(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    step(n);
    buf_ += 's' + std::to_string((n * 8 + 5) / 6) + ':';
    auto put = [&](unsigned bits) { buf_ += kByteAlphabet[bits & 63]; };
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned b1 = bytes[i], b2 = bytes[i + 1], b3 = bytes[i + 2];
        put(b1 >> 2);
        put((b1 << 4) | (b2 >> 4));
        put((b2 << 2) | (b3 >> 6));
        put(b3);
    }
    if (n - i == 2) {
        const unsigned b1 = bytes[i], b2 = bytes[i + 1];
        put(b1 >> 2);
        put((b1 << 4) | (b2 >> 4));
        put(b2 << 2);
    } else if (n - i == 1) {
        const unsigned b1 = bytes[i];
        put(b1 >> 2);
        put(b1 << 4);
    }
}

RT_REFLECT(Serializer, "haxe.Serializer", Object) {
    r.construct([](Args) { return make<Serializer>(); });
    r.staticField("USE_CACHE", &Serializer::USE_CACHE);
    r.staticField("USE_ENUM_INDEX", &Serializer::USE_ENUM_INDEX);
    r.staticMethod("run", &Serializer::run);
    r.method("serialize", &Serializer::serialize);
    r.method("toString", [](Serializer* s) { return s->toString(); });
}

}  // namespace rt
