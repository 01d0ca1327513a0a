/*
 * Pins the text `VorpaJsonPrinter` writes, byte for byte, and checks that `rt::Json` reads it
 * back. A table of small values goes through the static `print` with a list of keys whose values
 * are kept on one line where possible. The tests after it write every ASCII character and read it
 * back, drive a printer object directly to see its buffer, replacer and indent, and call `print`
 * through the class registry. The values are built with the short helpers `arr`, `rec` and `map`.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/geom/PointObject.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "states/editors/content/VorpaJsonPrinter.h"

namespace {

using rt::Value;

Value arr(std::initializer_list<Value> items) { return Value(rt::make<rt::Array>(items)); }
Value rec(std::initializer_list<std::pair<rt::Name, Value>> fields) { return Value(rt::make<rt::Record>(fields)); }
// Builds a string map, another runtime type than the record of `rec`, so that the cases can show
// both printing as JSON objects.
Value map(std::initializer_list<std::pair<std::string, Value>> entries) {
    auto m = rt::make<rt::StringMap>();
    for (const auto& [k, v] : entries) m->set(k, v);
    return Value(m);
}

struct PrintCase {
    const char* name;
    Value value;
    // Names of fields, matched with case, whose values the printer should keep on one line. Empty
    // means that each element and field gets a line of its own.
    std::vector<std::string> keys;
    std::string text;
};

class VorpaJsonPrinterTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(VorpaJsonPrinterTest, PrintsTheExactText) {
    const auto& c = GetParam();
    EXPECT_EQ(VorpaJsonPrinter::print(c.value, c.keys), c.text);
}

// Used in two ways: as the printed value itself it gives the string "<fun>", while as a field of a
// record it is left out, key and all.
const Value kFun = Value(rt::makeFunction("f", 0, [](std::span<const Value>) { return Value(); }));

// A listed key puts a flat value on one line, and the mode reaches down: in ListedComplexRecord
// `y` isn't listed, yet prints as [2, 3]. A container that holds another container still breaks
// its own lines, as the outer array of ChartNotes does around [0, 1, 0.5]. Numbers keep at most
// fifteen significant digits, so 1/3 ends after fifteen threes and 2.0 prints as 2. NaN and
// infinity become null, since JSON has no form for them.
INSTANTIATE_TEST_SUITE_P(
    Values, VorpaJsonPrinterTest,
    ::testing::Values(
        PrintCase{"Null", Value(), {}, "null"},
        PrintCase{"Int", Value(-42), {}, "-42"},
        PrintCase{"WholeFloat", Value(2.0), {}, "2"},
        PrintCase{"Fraction", Value(0.1), {}, "0.1"},
        PrintCase{"Hundred", Value(100.0), {}, "100"},
        PrintCase{"Exponent", Value(1e20), {}, "1e+20"},
        PrintCase{"FifteenDigits", Value(1.0 / 3.0), {}, "0.333333333333333"},
        PrintCase{"NaN", Value(std::nan("")), {}, "null"},
        PrintCase{"Infinity", Value(std::numeric_limits<double>::infinity()), {}, "null"},
        PrintCase{"Bools", arr({true, false}), {}, "[\n\ttrue,\n\tfalse\n]"},
        PrintCase{"Escapes", Value("q\"b\\n\nr\rt\tb\bf\f"), {}, "\"q\\\"b\\\\n\\nr\\rt\\tb\\bf\\f\""},
        PrintCase{"OtherControlsEscapedUtf8AsItIs", Value("\x01\x1f\x7f\xc3\xa9"), {}, "\"\\u0001\\u001f\\u007f\xc3\xa9\""},
        PrintCase{"Function", kFun, {}, "\"<fun>\""},
        PrintCase{"IntMapIsUnknown", Value(rt::make<rt::IntMap>()), {}, "\"???\""},
        PrintCase{"EmptyArray", arr({}), {}, "[]"},
        PrintCase{"EmptyRecord", rec({}), {}, "{}"},
        PrintCase{"EmptyContainersUnderListedKey", rec({{"a", arr({})}, {"b", rec({})}}), {"a", "b"},
                  "{\n\t\"a\": [],\n\t\"b\": {}\n}"},
        PrintCase{"UnlistedArrayOnePerLine", rec({{"a", arr({1, 2})}}), {},
                  "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t]\n}"},
        PrintCase{"ListedArrayOnOneLine", rec({{"a", arr({1, 2.5, "x"})}}), {"a"}, "{\n\t\"a\": [1, 2.5, \"x\"]\n}"},
        PrintCase{"KeysAreCaseSensitive", rec({{"A", arr({1})}}), {"a"}, "{\n\t\"A\": [\n\t\t1\n\t]\n}"},
        PrintCase{"CharacterFile",
                  rec({{"scale", 1},
                       {"position", arr({0, 350})},
                       {"animations", arr({rec({{"anim", "idle"}, {"offsets", arr({-5, 0})}})})}}),
                  {"position", "offsets"},
                  "{\n\t\"scale\": 1,\n\t\"position\": [0, 350],\n\t\"animations\": [\n\t\t{\n\t\t\t\"anim\": "
                  "\"idle\",\n\t\t\t\"offsets\": [-5, 0]\n\t\t}\n\t]\n}"},
        PrintCase{"ChartNotes", rec({{"notes", arr({arr({0, 1, 0.5}), arr({250, 3, 0})})}}), {"notes"},
                  "{\n\t\"notes\": [\n\t\t[0, 1, 0.5],\n\t\t[250, 3, 0]\n\t]\n}"},
        PrintCase{"ListedFlatRecord", rec({{"p", rec({{"x", 1}, {"y", "a"}})}}), {"p"},
                  "{\n\t\"p\": {\"x\": 1, \"y\": \"a\"}\n}"},
        PrintCase{"ListedComplexRecord", rec({{"p", rec({{"x", 1}, {"y", arr({2, 3})}})}}), {"p"},
                  "{\n\t\"p\": {\n\t\t\"x\": 1,\n\t\t\"y\": [2, 3]\n\t}\n}"},
        PrintCase{"ListedMapOfNumbers", rec({{"m", map({{"a", 1}, {"b", 2}})}}), {"m"},
                  "{\n\t\"m\": {\"a\": 1, \"b\": 2}\n}"},
        PrintCase{"ListedMapOfArrays", rec({{"m", map({{"a", arr({1, 2})}, {"b", arr({3})}})}}), {"m"},
                  "{\n\t\"m\": {\n\t\t\"a\": [1, 2],\n\t\t\"b\": [3]\n\t}\n}"},
        PrintCase{"UnlistedMap", map({{"a", 1}}), {}, "{\n\t\"a\": 1\n}"},
        PrintCase{"NestedListedKeyEndsTheOuterMode", rec({{"o", rec({{"i", arr({1})}, {"j", 2}, {"k", 3}})}}),
                  {"o", "i"}, "{\n\t\"o\": {\n\t\t\"i\": [1],\n\t\t\"j\": 2,\n\t\t\"k\": 3\n\t}\n}"},
        PrintCase{"FunctionFieldsAreDropped", rec({{"f", kFun}, {"a", 1}, {"g", kFun}}), {}, "{\n\t\"a\": 1\n}"},
        PrintCase{"InstanceFields", Value(rt::make<platform::PointObject>(1.5, -2)), {},
                  "{\n\t\"x\": 1.5,\n\t\"y\": -2\n}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever an editor saves, the game's strict reader takes back whole: every character from
// U+0000 to U+007F in texts and keys, at every depth and in single-line mode.
TEST(VorpaJsonPrinter, EveryCharacterReadsBackThroughTheStrictReader) {
    // Built one character at a time because the first is U+0000, which would end a C string. The
    // two bytes added last are one UTF-8 character outside ASCII.
    std::string all;
    for (int c = 0; c < 0x80; ++c) all += static_cast<char>(c);
    all += "\xc3\xa9";
    // Puts the same text in each place a string can take: a plain value, an array element, and a
    // key and value of a nested record, and also a key of the outer record.
    const Value value = rec({{"plain", Value(all)},
                             {"line", arr({Value(all), rec({{rt::Name(all), Value(all)}})})},
                             {rt::Name(all), arr({Value(all)})}});
    // The first list is empty, so all is spread over lines; the second lists both array fields, so
    // the same text also goes through the single-line mode.
    for (const std::vector<std::string>& keys : {std::vector<std::string>{}, std::vector<std::string>{"line", all}}) {
        const std::string text = VorpaJsonPrinter::print(value, keys);
        Value back;
        ASSERT_NO_THROW(back = rt::Json::parse(text)) << text;
        // Compares the whole structure through one writer. The two checks after it look at the raw
        // strings, so an error that writer made on both sides couldn't hide a lost character.
        EXPECT_EQ(rt::Json::stringify(back), rt::Json::stringify(value));
        EXPECT_EQ(rt::getField(back, "plain").toString(), all);
        EXPECT_EQ(rt::getField(back, rt::Name(all)).asArray()->get(0).toString(), all);
    }
}

TEST(VorpaJsonPrinter, NamesTheRecordLacksWriteNull) {
    // No replacer and a tab as indent. `fieldsString` takes the names to write from its caller, so
    // a name may be one the record doesn't have.
    VorpaJsonPrinter printer(Value(), std::string("\t"));
    printer.fieldsString(rec({{"a", 1}}), {"a", "missing"});
    EXPECT_EQ(printer.buf, "{\n\t\"a\": 1,\n\t\"missing\": null\n}");
}

TEST(VorpaJsonPrinter, ReplacerSeesKeysAndWithoutIndentNothingBreaksLines) {
    std::vector<std::string> keys;
    // The replacer gets the key and the value before the value is written, and what it returns is
    // printed instead. Only integers are multiplied, so 3 becomes 30; containers go back unchanged
    // and the printer goes on into them.
    auto replacer = rt::makeFunction("r", 2, [&](std::span<const Value> a) {
        keys.push_back(a[0].toString());
        return a[1].kind() == rt::ValueKind::Int ? Value(a[1].toInt() * 10) : a[1];
    });
    // Without an indent the line breaks go, and so does the space after each colon.
    VorpaJsonPrinter printer{Value(replacer), std::nullopt};
    printer.write(Value(""), rec({{"a", arr({1, 2})}, {"b", 3}}));
    EXPECT_EQ(printer.buf, "{\"a\":[10,20],\"b\":30}");
    // The root comes first, under the empty key given to `write`. A container comes before its
    // contents, and array elements are named by their index as text, hence "0" and "1" between "a"
    // and "b".
    EXPECT_EQ(keys, (std::vector<std::string>{"", "a", "0", "1", "b"}));
}

// Printing a value with no end must finish with an `rt::Error` that the caller can catch.
TEST(VorpaJsonPrinter, ASelfContainingArrayRaisesAnError) {
    auto a = rt::make<rt::Array>();
    a->push(Value(a));
    EXPECT_THROW(VorpaJsonPrinter::print(Value(a)), rt::Error);
    // Breaks the array's reference to itself before `a` goes out of scope. EXPECT_THROW doesn't
    // end the test when it fails, so this line runs either way.
    a->items.clear();
}

// Finds the class by its full dotted name and calls `print` with runtime values, so the keys
// arrive as an `rt::Array` instead of a vector of strings. Renaming the class or the method breaks
// such callers without a compile error.
TEST(VorpaJsonPrinter, ReachableByName) {
    const auto* cls = rt::ClassInfo::byName("states.editors.content.VorpaJsonPrinter");
    ASSERT_NE(cls, nullptr);
    const Value text = rt::callMethod(Value(cls), "print", std::array<Value, 2>{rec({{"p", arr({1, 2})}}), arr({"p"})});
    EXPECT_EQ(text.toString(), "{\n\t\"p\": [1, 2]\n}");
}

}  // namespace
