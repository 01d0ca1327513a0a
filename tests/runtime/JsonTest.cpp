/*
 * Checks the JSON reader and writer, largely through each other: a text is parsed and the value
 * printed again, or its kind, number or string is looked at directly. Float rounding and repeated
 * strings are also put through the tolerant reader, which must agree with the strict one. Failures
 * are compared as whole messages, position included. A small reflected class stands in for the
 * instances a script might hand to the writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/TolerantJson.h"

#include "ErrorOf.h"

namespace jsontest {

// Has a float, an integer and a string field, whose initial values are the ones the printing test
// expects.
class Point : public rt::Object {
    RT_CLASS(Point);

public:
    double x = 1.5;
    int32_t y = -2;
    std::string label = "p";
    double get_length() const { return 0; }
};

RT_REFLECT(Point, "test.json.Point", rt::Object) {
    r.field("x", &Point::x);
    r.field("y", &Point::y);
    r.field("label", &Point::label);
    r.property("length", &Point::get_length);  // no storage: not printed
}

}  // namespace jsontest

namespace {

using rt::Json;
using rt::Value;

// Gives the message raised by parsing the text; the parsed value itself is dropped.
std::string parseError(std::string_view text) {
    return rt::test::errorOf([&] { Json::parse(text); });
}

struct ParseCase {
    const char* text;
    const char* compact;  // what the writer prints for the parsed value
};

TEST(Json, ParsesAndPrintsCompact) {
    // Printing does not keep the spelling of a number: "-0.25e2" comes back as -25 and "1E3" as
    // 1000.
    const ParseCase cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"false", "false"},
        {"0", "0"},
        {"-12", "-12"},
        {"1.5", "1.5"},
        {"-0.25e2", "-25"},
        {"1E3", "1000"},
        {"\"\"", "\"\""},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[1, [2, [3]], {\"a\": []}]", "[1,[2,[3]],{\"a\":[]}]"},
        {"{\"b\": 1, \"a\": 2, \"c\": {\"z\": null}}", "{\"b\":1,\"a\":2,\"c\":{\"z\":null}}"},
        {"{\"a\": 1, \"a\": 2}", "{\"a\":2}"},
        {"\n\t[ 1 ,\r\n 2 ]\n", "[1,2]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Json::stringify(Json::parse(c.text)), c.compact) << c.text;
}

TEST(Json, IntegersThatFitAreIntOthersFloat) {
    // Int covers the 32-bit range, and one step past either end gives Float. A fraction or an
    // exponent gives Float even for a whole number such as "1e2", and so does "-0", since an
    // integer has no negative zero.
    const std::pair<const char*, rt::ValueKind> cases[] = {
        {"2147483647", rt::ValueKind::Int},    {"-2147483648", rt::ValueKind::Int},
        {"2147483648", rt::ValueKind::Float},  {"-2147483649", rt::ValueKind::Float},
        {"1.0", rt::ValueKind::Float},         {"1e2", rt::ValueKind::Float},
        {"123456789012345678901", rt::ValueKind::Float},
        {"-0", rt::ValueKind::Float},          {"0", rt::ValueKind::Int},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(Json::parse(text).kind(), kind) << text;
    EXPECT_EQ(Json::parse("2147483648").rawFloat(), 2147483648.0);
    // A number too large for a double becomes infinity instead of an error. The writer prints
    // infinity as null, so such a value does not survive a round trip.
    EXPECT_TRUE(std::isinf(Json::parse("1e999").rawFloat()));
    // Negative zero keeps its sign through writing and reading.
    const Value back = Json::parse(Json::stringify(Value(-0.0)));
    ASSERT_TRUE(back.isFloat());
    // The sign bit has to be looked at, because -0.0 == 0.0 is true.
    EXPECT_TRUE(std::signbit(back.rawFloat()));
}

// Short literals are read by exact arithmetic, the rest by the general reader; both must give the
// correctly rounded double, in either reader.
TEST(Json, FloatsAreCorrectlyRounded) {
    // The cases sit where rounding is hardest. 9007199254740993.0 is 2^53 + 1, halfway between two
    // doubles, and goes to the even one, 9007199254740992. 1e22 is the largest power of ten a
    // double holds exactly, and 1e23 the first it does not. 5e-324 is the smallest positive
    // double, 17976931348623157e292 the largest finite one, and 1e-400 falls to zero. Each has a
    // point or an exponent, so each must read as Float.
    const char* cases[] = {
        "0.1", "-0.0", "1234.250000", "123456.789", "3.14159e-5", "2.5e21", "9007199254740991e-22",
        "0.30000000000000004", "9007199254740992.5", "9007199254740993.0",
        "1e22", "1e23", "4.35e-22", "1.5e-23", "123456789012345678.9", "17976931348623157e292",
        "5e-324", "2.2250738585072014e-308", "1e-400", "0.000000000000000000000000000001",
    };
    for (const char* text : cases) {
        const double expected = std::strtod(text, nullptr);
        for (const Value& v : {Json::parse(text), rt::TolerantJson::parse(text)}) {
            ASSERT_TRUE(v.isFloat()) << text;
            EXPECT_EQ(v.rawFloat(), expected) << text;
            EXPECT_EQ(std::signbit(v.rawFloat()), std::signbit(expected)) << text;
        }
    }
}

TEST(Json, DecodesEscapesToUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {"\"\xC3\xA9 raw\"", "\xC3\xA9 raw"},
    };
    for (const auto& [text, utf8] : cases) EXPECT_EQ(Json::parse(text).asString()->utf8(), utf8) << text;
}

// Short strings met again in a text are one string of the result: every one still reads as its
// own text, among thousands of distinct ones that share the reader's slots, strings of either
// side of the shared length, and escaped ones, which are never shared.
TEST(Json, RepeatedStringsReadAsTheirText) {
    std::vector<std::string> texts;
    // 7919 shares no factor with 1000, so every 1000 steps visit each number below 1000 once, in
    // scattered order: s0, s919, s838 and so on. Each text thus comes three times, with 999 others
    // in between.
    for (int i = 0; i < 3000; ++i) texts.push_back("s" + std::to_string(i * 7919 % 1000));
    // Lengths 32 and 33 lie on the two sides of the shared length, and the 32 is met again after
    // the 33.
    texts.push_back(std::string(32, 'x'));
    texts.push_back(std::string(33, 'x'));
    texts.push_back(std::string(32, 'x'));
    std::string json = "[";
    // Every string leaves a comma behind it, which the tail added next relies on.
    for (const std::string& t : texts) json += "\"" + t + "\",";
    json += R"("a\u0041", "aA", "a\u0041"])";
    // Escaped or plain, the three strings of the tail all read as aA.
    texts.insert(texts.end(), {"aA", "aA", "aA"});
    for (const bool tolerant : {false, true}) {
        const Value v = tolerant ? rt::TolerantJson::parse(json) : Json::parse(json);
        const rt::Array* items = v.asArray();
        ASSERT_NE(items, nullptr);
        // Must stop the test on a mismatch, as the loop below indexes the items by the size of
        // texts.
        ASSERT_EQ(items->length(), static_cast<int32_t>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(items->items[i].asString()->utf8(), texts[i]) << i;
    }
}

TEST(Json, KeepsKeyOrderInRecords) {
    Value v = Json::parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    ASSERT_NE(v.asRecord(), nullptr);
    std::vector<std::string> keys;
    for (const auto& [name, value] : v.asRecord()->fields()) keys.push_back(name.str());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(Json, ARepeatedKeyKeepsItsPlaceAndTakesTheLastValue) {
    // Small records and records of many fields are gathered differently; both keep the rule.
    for (const char* text : {R"({"a": 1, "b": 2, "a": 3})",
                             R"({"a": 1, "b": 2, "c": 0, "d": 0, "e": 0, "f": 0, "g": 0, "h": 0, "i": 0, "a": 9,
                                 "b": 4, "a": 3})"}) {
        const Value v = Json::parse(text);
        const rt::Record* r = v.asRecord();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->fields().front().first.str(), "a") << text;
        EXPECT_EQ(r->get("a").rawInt(), 3) << text;
    }
    EXPECT_EQ(Json::parse(R"({"a": 1, "b": 2, "a": 3})").asRecord()->get("b").rawInt(), 2);
    // Here b is repeated on its own, ten entries on nine names, so a later repeat of a cannot hide
    // a wrong value.
    EXPECT_EQ(Json::parse(R"({"a": 1, "b": 2, "c": 0, "d": 0, "e": 0, "f": 0, "g": 0, "h": 0, "i": 0, "b": 4})")
                  .asRecord()
                  ->get("b")
                  .rawInt(),
              4);
    // An escaped key names the same field as its plain form.
    EXPECT_EQ(Json::parse(R"({"k": 1, "\u006b": 2})").asRecord()->size(), 1u);
}

TEST(Json, ErrorsNameLineAndColumn) {
    // Lines and columns count from 1. Unterminated arrays, objects and strings are reported where
    // they open, and a bad escape at its backslash. Columns count characters, not bytes: in the
    // case with x after a quoted two-byte letter, x is at column 6 though it is the seventh byte.
    // Nesting may go 512 deep, so the 513th bracket fails.
    const std::pair<std::string, const char*> cases[] = {
        {"{\n  \"a\": 1,\n  }", "Unexpected '}' at line 3, column 3"},
        {"", "Unexpected end of input at line 1, column 1"},
        {"  ", "Unexpected end of input at line 1, column 3"},
        {"[1, 2", "Unterminated array at line 1, column 1"},
        {"[\n {\"a\": 1", "Unterminated object at line 2, column 2"},
        {"\"abc", "Unterminated string at line 1, column 1"},
        {"1 2", "Unexpected '2' at line 1, column 3"},
        {"[01]", "Unexpected '1' at line 1, column 3"},
        {"[1,]", "Unexpected ']' at line 1, column 4"},
        {"-", "Unexpected end of input at line 1, column 2"},
        {"1.", "Unexpected end of input at line 1, column 3"},
        {"1e+", "Unexpected end of input at line 1, column 4"},
        {"tru", "Unexpected end of input at line 1, column 4"},
        {"nul!", "Unexpected '!' at line 1, column 4"},
        {"{'a': 1}", "Unexpected ''' at line 1, column 2"},
        {"{\"a\" 1}", "Unexpected '1' at line 1, column 6"},
        {"{1: 2}", "Unexpected '1' at line 1, column 2"},
        {R"("\x")", "Invalid escape '\\x' at line 1, column 2"},
        {R"("\u12G4")", "Invalid \\u escape at line 1, column 2"},
        {"\"a\nb\"", "Unexpected control character U+000A at line 1, column 3"},
        {"[\"\xC3\xA9\" x]", "Unexpected 'x' at line 1, column 6"},
        {"[1] \xC3\xA9", "Unexpected '\xC3\xA9' at line 1, column 5"},
        {std::string(600, '['), "Nesting too deep at line 1, column 513"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(parseError(text), message) << text;
}

TEST(Json, PrintsIndentedInTheRuntimeForm) {
    Value v = Json::parse(R"({"a": 1, "b": [1, 2], "c": {}, "d": [], "e": {"f": "g"}})");
    // Each level adds one copy of the indent, a space follows each colon, and empty objects and
    // arrays stay closed on one line.
    EXPECT_EQ(Json::stringify(v, "\t"),
              "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t],\n\t\"c\": {},\n\t\"d\": [],\n"
              "\t\"e\": {\n\t\t\"f\": \"g\"\n\t}\n}");
    EXPECT_EQ(Json::stringify(Json::parse("[[]]"), "  "), "[\n  []\n]");
    EXPECT_EQ(Json::stringify(Value(3), "\t"), "3");
}

TEST(Json, PrintsScalarsByTheRuntimeRules) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<Value, const char*> cases[] = {
        {Value(300.0), "300"},
        {Value(0.5), "0.5"},
        {Value(-7), "-7"},
        {Value(std::nan("")), "null"},
        {Value(inf), "null"},
        {Value(-inf), "null"},
        {Value("q\"b\\s\n\r\t\b\f\x01\x1f\x7f\xC3\xA9/"), R"("q\"b\\s\n\r\t\b\f\u0001\u001f\u007f)" "\xC3\xA9/\""},
        {Value(rt::makeFunction("f", 0, [](std::span<const Value>) { return Value(); })), "null"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Json::stringify(value), text) << text;
}

TEST(Json, PrintsStringMapsAsObjects) {
    auto map = rt::make<rt::StringMap>();
    map->set("x", Value(1));
    map->set("y", Value("z"));
    EXPECT_EQ(Json::stringify(Value(map)), R"({"x":1,"y":"z"})");
}

TEST(Json, PrintsInstancesByTheirFields) {
    const Value point(rt::make<jsontest::Point>());
    EXPECT_EQ(Json::stringify(point), R"({"x":1.5,"y":-2,"label":"p"})");
    // Inside an array the instance starts one level deeper, so its fields stand behind two tabs.
    EXPECT_EQ(Json::stringify(Value(rt::make<rt::Array>(std::initializer_list<Value>{point})), "\t"),
              "[\n\t{\n\t\t\"x\": 1.5,\n\t\t\"y\": -2,\n\t\t\"label\": \"p\"\n\t}\n]");
}

TEST(Json, RoundTripsThroughText) {
    const char* text = R"({"name":"red fox","tags":["a","\u00e9",null],"n":{"i":-3,"f":0.125,"t":true}})";
    const std::string once = Json::stringify(Json::parse(text));
    EXPECT_EQ(Json::stringify(Json::parse(once)), once);
    EXPECT_EQ(Json::stringify(Json::parse(Json::stringify(Json::parse(text), "\t"))), once);
}

TEST(Json, RefusesAStructureThatContainsItself) {
    auto array = rt::make<rt::Array>();
    array->push(Value(array));
    // The array is its own element, so following it would never reach an end; the writer has to
    // raise an error.
    EXPECT_THROW(Json::stringify(Value(array)), rt::Error);
    array->items.clear();  // break the cycle so the array is freed
}

}  // namespace
