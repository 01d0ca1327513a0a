/*
 * Turns tagged text into runtime values by recursive descent: unserialize() takes one tag
 * character, readValue() branches on it, and the branches call unserialize() again for what they
 * hold, sharing one position in the text. Texts and objects are also filed in two tables as they
 * are met, and the tags R and r look them up there by number, so the moment a branch files its
 * value is part of the format. Class and enum names go to the registries or to a resolver, which
 * must be set before such names are read. A failed outermost read empties the containers it had
 * built.
 */
#include "runtime/Unserializer.h"

#include <array>
#include <cmath>
#include <ctime>
#include <optional>
#include <unordered_set>

#include "runtime/Array.h"
#include "runtime/Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/CustomSerializable.h"
#include "runtime/CycleCollector.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/NestingGuard.h"
#include "runtime/Record.h"
#include "runtime/Serializer.h"

namespace rt {

namespace {

// ASCII digits only, whatever the locale; unlike std::isdigit it is defined for negative char
// values too.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The error carries the message as a plain text value. Being noreturn, it lets callers use what
// they have just checked without a return in between.
[[noreturn]] void fail(std::string message) { throw Error(Value(std::move(message))); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // not a hexadecimal digit: counts as 0
}

// Undoes the writer's encoding: "+" is a space and "%XX" a byte. Characters that were never
// encoded (anything of 128 and above) each become "?".
std::string decodeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            // An escape needs two characters after the "%": "%41" gives 4 * 16 + 1 = 65, "A". A
            // "%" nearer the end falls through and is kept as it stands.
            out += ' ';
        } else if (c == '%' && i + 2 < s.size()) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            // One "?" for the whole character: the continuation bytes (10xxxxxx) after its first
            // byte are skipped.
            out += '?';
            while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Index of each character in the byte alphabet; characters outside it count as 0.
const std::array<uint8_t, 256>& byteCodes() {
    // Built on the first call and shared by later ones; the language makes this initialization
    // safe between threads.
    static const std::array<uint8_t, 256> codes = [] {
        std::array<uint8_t, 256> t{};
        for (size_t i = 0; i < Serializer::kByteAlphabet.size(); ++i)
            t[static_cast<unsigned char>(Serializer::kByteAlphabet[i])] = static_cast<uint8_t>(i);
        return t;
    }();
    return codes;
}

// A whole number from -1 to 255 read as a float is an integer, as the writer treats it.
Value numberValue(double d) {
    // The range is tested before the cast, which is undefined for values an int32_t cannot hold.
    // NaN fails the comparisons and stays a float; 3.0 becomes the integer 3, while 256.0 and 2.5
    // stay floats.
    if (d >= -1 && d <= 255 && d == std::floor(d)) return Value(static_cast<int32_t>(d));
    return Value(d);
}

}  // namespace

Unserializer::Unserializer(std::string_view text) : text_(text) {}

Value Unserializer::run(std::string_view text) {
    // What a read lets go of on the way (an entry written over by a later one of the same key)
    // may hold itself through a reference: the containers it makes are collected once the
    // reader, which holds them all for its references, is gone, by the thread's collector where
    // there is one, else by one of its own, so that only what the value reaches stays.
    std::optional<CycleCollector> own;
    // Declared after `own`, so that the scope ends before the collector it refers to is destroyed.
    std::optional<CycleCollector::Scope> collecting;
    if (!detail::currentCollector) collecting.emplace(own.emplace());
    return Unserializer(text).unserialize();
}

// `customResolver_` keeps its value: a reader that had a resolver finds no classes or enums
// afterwards, rather than turning to the registries.
void Unserializer::destroy() {
    resolver_ = Value();
    strings_.clear();
    objects_.clear();
}

void Unserializer::setResolver(const Value& resolver) {
    // The flag tells a null resolver, which finds nothing, from no resolver at all, which leaves
    // names to the registries.
    customResolver_ = true;
    resolver_ = resolver;
}

Value Unserializer::unserialize() {
    NestingGuard nesting(depth_, Serializer::kMaxDepth);
    // Only the outermost call cleans up after an error. Nested calls let it pass, as the
    // containers they were filling are still in use by the calls around them.
    if (depth_ > 1) return readValue(next());
    try {
        return readValue(next());
    } catch (const Error& e) {
        dropPartialValues(e.value());
        throw;
    }
}

void Unserializer::dropPartialValues(const Value& raised) {
    // First pass: marks everything the raised value reaches. An explicit stack replaces recursion,
    // so deep values cannot exhaust the call stack, and the failed insert of an object already
    // marked ends the walk on cycles.
    std::unordered_set<const Object*> kept;
    std::vector<Value> pending{raised};
    while (!pending.empty()) {
        const Value v = std::move(pending.back());
        pending.pop_back();
        if (!v.isHeap() || !kept.insert(v.rawObject()).second) continue;
        if (const Array* a = v.asArray()) pending.insert(pending.end(), a->items.begin(), a->items.end());
        else if (const Record* r = v.asRecord())
            for (const auto& field : r->fields()) pending.push_back(field.second);
        else if (const EnumValue* e = v.asEnumValue()) pending.insert(pending.end(), e->args.begin(), e->args.end());
        else if (const StringMap* m = v.asStringMap())
            for (const auto& entry : m->entries()) pending.push_back(entry.second);
        else if (const IntMap* m = v.asIntMap())
            for (const auto& entry : m->entries()) pending.push_back(entry.second);
        else if (const ObjectMap* m = v.asObjectMap())
            for (const auto& [key, value] : m->entries()) pending.push_back(Value(key)), pending.push_back(value);
    }
    // Second pass: emptying the unmarked containers breaks the cycles that would keep them alive.
    // Enum values need no emptying of their own: they are filed after their arguments, so a cycle
    // can only close through a container.
    for (const Value& v : objects_) {
        if (kept.count(v.rawObject())) continue;
        if (Array* a = v.asArray()) a->items.clear();
        else if (Record* r = v.asRecord())
            while (r->size() > 0) r->remove(r->fields().back().first);
        else if (StringMap* m = v.asStringMap()) m->clear();
        else if (IntMap* m = v.asIntMap()) m->clear();
        else if (ObjectMap* m = v.asObjectMap()) m->clear();
    }
    objects_.clear();
}

template <class Item>
Value Unserializer::readItems(Value container, Item item) {
    // Filed before its items are read, so that an item can refer to the container: in "lr0h" the
    // list holds itself. At the end of the text peek() gives '\0', not 'h', so item() is called
    // once more and its read raises; the loop cannot run on.
    objects_.push_back(container);
    while (peek() != 'h') item();
    ++pos_;
    return container;
}

Value Unserializer::readValue(char tag) {
    switch (tag) {
        case 'n': return Value();
        case 't': return Value(true);
        case 'f': return Value(false);
        case 'z': return Value(0);
        case 'k': return Value(std::nan(""));
        case 'm': return Value(-HUGE_VAL);
        case 'p': return Value(HUGE_VAL);
        case 'i': return Value(readDigits());
        case 'd': return readFloat();
        case 'y': return readText();
        case 'R': {
            const int32_t n = readDigits();
            // References count from 0 in reading order. In "ay1:xR0h" the text "x" is filed as 0
            // and R0 gives it again, so the array is ["x", "x"].
            if (n < 0 || static_cast<size_t>(n) >= strings_.size()) fail("Invalid string reference");
            return strings_[static_cast<size_t>(n)];
        }
        case 'r': {
            const int32_t n = readDigits();
            // The same numbering for objects, in a table of its own. Filing a value at another
            // moment would shift the number of those after it and make references point to the
            // wrong object.
            if (n < 0 || static_cast<size_t>(n) >= objects_.size()) fail("Invalid reference");
            return objects_[static_cast<size_t>(n)];
        }
        case 'a': return readArray();
        case 'o': {
            Value record(make<Record>());
            // Filed before the fields: in "oy1:ar0g" the field "a" is the record itself.
            objects_.push_back(record);
            readFields(record);
            return record;
        }
        case 'c': {
            // The name is read as a value of its own, so it may be an R reference to an earlier
            // text. The instance takes its number after the name and before its fields.
            Value instance = instanceOf(unserialize());
            objects_.push_back(instance);
            readFields(instance);
            return instance;
        }
        case 'C': {
            Value instance = instanceOf(unserialize());
            objects_.push_back(instance);
            auto* custom = dynamic_cast<CustomSerializable*>(instance.rawObject());
            if (!custom) fail("Invalid custom data");
            // The object reads its content from this same reader and has to stop right before the
            // closing "g", which is checked next.
            custom->unserializeContent(*this);
            if (next() != 'g') fail("Invalid custom data");
            return instance;
        }
        case 'A': {
            const Value name = unserialize();
            const ClassInfo* cls = resolveClass(name);
            if (!cls) fail("Class not found " + name.toString());
            return Value(cls);
        }
        case 'B': {
            const Value name = unserialize();
            const EnumInfo* e = resolveEnum(name);
            if (!e) fail("Enum not found " + name.toString());
            return Value(e);
        }
        case 'w': return readEnumValue(false);
        case 'j': return readEnumValue(true);
        case 'l': {
            // The runtime has a single list type: lists are read as arrays.
            auto list = make<Array>();
            return readItems(Value(list), [&] { list->push(unserialize()); });
        }
        case 'b': {
            auto map = make<StringMap>();
            return readItems(Value(map), [&] {
                const Value key = unserialize();
                if (!key.isString()) fail("Invalid map key");
                map->set(key.asString()->utf8(), unserialize());
            });
        }
        case 'M': {
            auto map = make<ObjectMap>();
            return readItems(Value(map), [&] {
                Value key = unserialize();
                if (!key.isHeap()) fail("Invalid map key");
                // Keys are told apart by identity, but the writer shares equal texts by value:
                // each text key is its own string, as the entries of the map written were.
                if (const String* text = key.asString()) key = Value(String::make(text->view()));
                map->set(Ref<Object>(key.rawObject()), unserialize());
            });
        }
        case 'q': {
            auto map = make<IntMap>();
            objects_.push_back(Value(map));
            char c = next();
            // Each entry is ":", the key's digits and a value: "q:1i5:2i6h" maps 1 to 5 and 2 to
            // 6. The digits of a value end at the next ":", so no other separator is needed.
            while (c == ':') {
                const int32_t key = readDigits();
                map->set(key, unserialize());
                c = next();
            }
            if (c != 'h') fail("Invalid IntMap format");
            return Value(map);
        }
        case 'v': return readDate();
        case 's': return readBytes();
        // The value is read whole and then raised; dropPartialValues() spares what it reaches.
        case 'x': throw Error(unserialize());
        default: invalidChar();
    }
}

void Unserializer::invalidChar() {
    // next() moves on even at the end of the text, so one step back is right in both cases. At the
    // end there is no character to show, and the message gives only the position.
    --pos_;
    std::string shown;
    if (pos_ < text_.size() && text_[pos_] != '\0') {
        // The whole character, also when it takes several bytes.
        size_t end = pos_ + 1;
        while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
        shown = text_.substr(pos_, end - pos_);
    }
    fail("Invalid char " + shown + " at position " + std::to_string(pos_));
}

// Without digits the result is 0. Too many wrap around: 4294967297 gives 1, and 4294967295 gives
// -1, which is why callers check lengths and indexes for negative values. Negating in unsigned
// arithmetic also gets -2147483648 right without signed overflow.
int32_t Unserializer::readDigits() {
    const bool negative = peek() == '-';
    if (negative) ++pos_;
    uint32_t n = 0;  // wraps like the runtime's 32-bit integers
    while (isDigit(peek())) n = n * 10 + static_cast<uint32_t>(next() - '0');
    return static_cast<int32_t>(negative ? 0u - n : n);
}

Value Unserializer::readFloat() {
    const size_t start = pos_;
    // Takes the whole run of characters that may belong to a number; the position moves past all
    // of it, however much of it the parser uses.
    for (char c = peek(); c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || isDigit(c) ||
                          c == 'E' || c == 'e';
         c = peek())
        ++pos_;
    return numberValue(parseFloatPrefix(std::string_view(text_).substr(start, pos_ - start)));
}

Value Unserializer::readText() {
    const int32_t length = readDigits();
    // The ":" is checked first: once it is there, remaining() is at least 1 and the subtraction
    // cannot wrap below zero.
    if (peek() != ':' || length < 0 || remaining() - 1 < static_cast<size_t>(length))
        fail("Invalid string length");
    ++pos_;
    // The length counts encoded bytes, not decoded ones: "y3:%41" is the one-letter text "A".
    Value text(decodeText(std::string_view(text_).substr(pos_, static_cast<size_t>(length))));
    pos_ += static_cast<size_t>(length);
    strings_.push_back(text);
    return text;
}

Value Unserializer::readArray() {
    auto array = make<Array>();
    objects_.push_back(Value(array));
    for (;;) {
        const char c = peek();
        if (c == 'h') {
            ++pos_;
            return Value(array);
        }
        if (c == 'u') {
            ++pos_;
            const int32_t run = readDigits();
            // The limit covers the runs of all arrays this reader makes, since a few characters
            // can ask for a huge array. The sum is 64-bit and cannot overflow before it is
            // compared.
            if (run < 1 || nullRunItems_ + run > Serializer::kMaxNullRunItems) fail("Invalid null run");
            nullRunItems_ += run;
            // Setting the last null of the run extends the array over the others: after "ai1u3"
            // the length is 1, index 1 + 3 - 1 = 3 is set, and the next item goes to index 4.
            array->set(array->length() + run - 1, Value());
        } else {
            array->push(unserialize());
        }
    }
}

Value Unserializer::readDate() {
    double time;
    // Four digits and a "-" mark the older form; a time in milliseconds has no "-" there. The size
    // check comes first because the characters are indexed directly.
    if (remaining() >= 5 && isDigit(text_[pos_]) && isDigit(text_[pos_ + 1]) && isDigit(text_[pos_ + 2]) &&
        isDigit(text_[pos_ + 3]) && text_[pos_ + 4] == '-') {
        // The older form: "YYYY-MM-DD hh:mm:ss" in local time.
        auto field = [&](size_t at, size_t width) {
            // Reads at a fixed offset from the start of the date; characters that are not digits
            // are skipped, and those past the end of the text add nothing.
            int v = 0;
            for (size_t i = at; i < at + width && pos_ + i < text_.size(); ++i)
                if (isDigit(text_[pos_ + i])) v = v * 10 + (text_[pos_ + i] - '0');
            return v;
        };
        std::tm local{};
        // std::tm counts years from 1900 and months from 0: "2024-03-05" gives 124, 2 and 5.
        local.tm_year = field(0, 4) - 1900;
        local.tm_mon = field(5, 2) - 1;
        local.tm_mday = field(8, 2);
        local.tm_hour = field(11, 2);
        local.tm_min = field(14, 2);
        local.tm_sec = field(17, 2);
        // Negative: mktime works out whether daylight saving time applies on that date.
        local.tm_isdst = -1;
        time = static_cast<double>(std::mktime(&local)) * 1000.0;
        // The form is 19 characters long; a text cut short leaves the position at its end.
        pos_ = std::min(pos_ + 19, text_.size());
    } else {
        // Small whole numbers come back from readFloat() as integers, hence the conversion.
        time = readFloat().toFloat();
    }
    Value date(make<Date>(time));
    objects_.push_back(date);
    return date;
}

Value Unserializer::readBytes() {
    const int32_t length = readDigits();
    if (peek() != ':' || length < 0 || remaining() - 1 < static_cast<size_t>(length))
        fail("Invalid bytes length");
    ++pos_;
    const auto& codes = byteCodes();
    // Offsets count from `pos_`, so it must stay put until the whole block is decoded.
    auto code = [&](size_t i) -> unsigned { return codes[static_cast<unsigned char>(text_[pos_ + i])]; };
    const size_t n = static_cast<size_t>(length);
    auto bytes = make<Bytes>();
    auto& out = bytes->data;
    out.reserve((n >> 2) * 3 + 2);
    size_t i = 0;
    // Four characters of 6 bits make three bytes, and the casts drop the bits that belong to the
    // byte before: codes 1, 2, 3, 4 give 4, 32 and 196.
    for (; i + 4 <= n; i += 4) {
        const unsigned c1 = code(i), c2 = code(i + 1), c3 = code(i + 2), c4 = code(i + 3);
        out.push_back(static_cast<uint8_t>((c1 << 2) | (c2 >> 4)));
        out.push_back(static_cast<uint8_t>((c2 << 4) | (c3 >> 2)));
        out.push_back(static_cast<uint8_t>((c3 << 6) | c4));
    }
    // There is no padding: two characters left over make one byte and three make two, so a length
    // of 7 gives 5 bytes. A single one left over holds too few bits and is passed by.
    if (n - i >= 2) {
        const unsigned c1 = code(i), c2 = code(i + 1);
        out.push_back(static_cast<uint8_t>((c1 << 2) | (c2 >> 4)));
        if (n - i == 3) out.push_back(static_cast<uint8_t>((c2 << 4) | (code(i + 2) >> 2)));
    }
    pos_ += n;
    Value block(bytes);
    objects_.push_back(block);
    return block;
}

Value Unserializer::readEnumValue(bool byIndex) {
    const Value name = unserialize();
    const EnumInfo* e = resolveEnum(name);
    if (!e) fail("Enum not found " + name.toString());
    int32_t index;
    Value constructor;
    if (byIndex) {
        ++pos_;  // the ":" before the index
        index = readDigits();
        if (index < 0 || static_cast<size_t>(index) >= e->constructors().size())
            fail("Unknown enum index " + e->name() + "@" + std::to_string(index));
    } else {
        constructor = unserialize();
        // An unknown constructor is only noted as -1 here; the error is raised after the arguments
        // have been read.
        index = constructor.isString() ? e->indexOf(Name::find(constructor.asString()->view())) : -1;
    }
    if (next() != ':') fail("Invalid enum format");
    const int32_t count = readDigits();
    std::vector<Value> args;
    // No closing tag follows: the count alone says where the value ends. In "wy1:Ey1:A:1i5" one
    // argument, 5, goes to constructor A of E. A count beyond what the text holds raises at the
    // first argument missing.
    for (int32_t i = 0; i < count; ++i) args.push_back(unserialize());
    if (index < 0) fail("Unknown enum constructor " + e->name() + "." + constructor.toString());
    Value v(e->create(index, std::move(args)));  // raises when the argument count is wrong
    // Filed after its arguments, unlike the containers: they take the lower numbers and cannot
    // refer to the value that holds them.
    objects_.push_back(v);
    return v;
}

void Unserializer::readFields(const Value& target) {
    for (;;) {
        // Checked here so that a text cut short is reported as an invalid object, not as an
        // invalid character.
        if (pos_ >= text_.size()) fail("Invalid object");
        if (peek() == 'g') {
            ++pos_;
            return;
        }
        // Keys are read as ordinary values, so a repeated field name may be an R reference.
        const Value key = unserialize();
        if (!key.isString()) fail("Invalid object key");
        setField(target, Name(key.asString()->view()), unserialize());
    }
}

// Raises rather than return null, so callers can file the result and fill it at once.
Value Unserializer::instanceOf(const Value& name) {
    const ClassInfo* cls = resolveClass(name);
    if (!cls) fail("Class not found " + name.toString());
    Value instance = cls->createEmpty();
    if (instance.isNull()) fail("Cannot create " + cls->name());
    return instance;
}

const ClassInfo* Unserializer::resolveClass(const Value& name) {
    if (customResolver_) {
        if (resolver_.isNull()) return nullptr;
        // A resolver gets the name as it was read, text or not; only the registries insist on
        // text.
        return callValue(getField(resolver_, "resolveClass"), name).asClass();
    }
    return name.isString() ? ClassInfo::byName(name.asString()->view()) : nullptr;
}

// Follows the same rules as resolveClass(); null means not found, and the callers turn it into an
// error.
const EnumInfo* Unserializer::resolveEnum(const Value& name) {
    if (customResolver_) {
        if (resolver_.isNull()) return nullptr;
        return callValue(getField(resolver_, "resolveEnum"), name).asEnum();
    }
    return name.isString() ? EnumInfo::byName(name.asString()->view()) : nullptr;
}

RT_REFLECT(Unserializer, "haxe.Unserializer", Object) {
    r.construct([](Args a) { return make<Unserializer>(a.value(0).toString()); });
    r.staticMethod("run", [](const std::string& text) { return Unserializer::run(text); });
    r.method("setResolver", &Unserializer::setResolver);
    // Each call goes on where the last one stopped, and references reach back to values of earlier
    // calls until a failed read clears the object table.
    r.method("unserialize", &Unserializer::unserialize);
}

}  // namespace rt
