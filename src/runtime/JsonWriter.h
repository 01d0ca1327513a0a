#pragma once

#include <string>
#include <string_view>

#include "runtime/ScriptWork.h"
#include "runtime/Value.h"

namespace rt {

// Writes a Value as JSON, for both the strict and the tolerant form (they print alike).
//
// Records, string maps and instances (their reflected fields) become objects in their own order;
// arrays become arrays; floats use the runtime's number form and non-finite ones become null;
// kinds that JSON cannot hold (functions, classes, enums, int and object maps) become null.
// Compact when `indent` is empty, otherwise `{\n<indent>"a": 1\n}` style.
class JsonWriter {
public:
    static std::string write(const Value& value, std::string_view indent);
    // Appends `s` as a JSON string. Quote, backslash, line feed, carriage return, tab, backspace
    // and form feed take their short escapes; the other control characters (below U+0020, and
    // U+007F) become \u escapes, so that a strict reader takes the text back whole.
    static void appendQuoted(std::string& out, std::string_view s);

private:
    JsonWriter(std::string_view indent) : indent_(indent) {}

    void value(const Value& v, int depth);
    void string(std::string_view s);
    // Starts item `index` of a container at `depth`: separator, line break and indentation.
    void itemStart(size_t index, int depth);
    void close(size_t count, int depth, char bracket);
    // An object of `count` members, the i-th named keyAt(i) with the value valueAt(i).
    template <class KeyAt, class ValueAt>
    void object(size_t count, int depth, KeyAt keyAt, ValueAt valueAt);

    std::string_view indent_;
    std::string out_;
    // Looked at for each value and each text's bytes, with the text written so far.
    ScriptWork work_;
};

}  // namespace rt
