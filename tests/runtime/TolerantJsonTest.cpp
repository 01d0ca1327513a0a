/*
 * Checks a JSON reader that also takes comments, single quotes, bare words and stray or missing
 * commas. Results are printed with the strict Json writer and compared as text, so each loose form
 * is tied to the strict JSON it stands for. Further tests cover the kind of bare numbers, the
 * place named in errors and the reader's own writer.
 */
#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/TolerantJson.h"

#include "ErrorOf.h"

namespace {

using rt::TolerantJson;
using rt::Value;

std::string parseError(std::string_view text) {
    return rt::test::errorOf([&] { TolerantJson::parse(text); });
}

TEST(TolerantJson, ReadsEachTolerantForm) {
    const std::pair<const char*, const char*> cases[] = {
        // strict JSON is read as it is
        {R"({"a": [1, 2.5, "x", true, null]})", R"({"a":[1,2.5,"x",true,null]})"},
        // comments
        {"// head\n{\"a\": 1} // tail", R"({"a":1})"},
        {"/* a\n b */ [1 /* c */, 2]", "[1,2]"},
        {"[a//c\n, b/*c*/]", R"(["a","b"])"},
        // quotes
        {"{'a': 'b'}", R"({"a":"b"})"},
        {R"(['it\'s', "say \"hi\"", 'mixed "q"'])", R"(["it's","say \"hi\"","mixed \"q\""])"},
        {"['line\nbreak']", R"(["line\nbreak"])"},
        // bare words: names, numbers, otherwise strings
        {"{a: hello, b-c: don't, 1: x}", R"({"a":"hello","b-c":"don't","1":"x"})"},
        {"[true, false, null, 12, -3, +4, 1.5, .5, 5., 2e3, -1E-2]", "[true,false,null,12,-3,4,1.5,0.5,5,2000,-0.01]"},
        {"[NaN, Infinity, 0x10, 1.2.3, e5, -, path/to/x]",
         R"(["NaN","Infinity","0x10","1.2.3","e5","-","path/to/x"])"},
        // a number ends where its word ends: at a comment, not at a lone slash or a letter
        {"[1//c\n, 2/*c*/, 3/4, 1e5x, 1e+]", R"([1,2,"3/4","1e5x","1e+"])"},
        // commas anywhere, or missing
        {"[1,,2,]", "[1,2]"},
        {"[,1 2 ,, 3]", "[1,2,3]"},
        {"{a: 1 b: 2,,}", R"({"a":1,"b":2})"},
        {"{a ,: 1}", R"({"a":1})"},
        {",,7,,", "7"},
        {"word", R"("word")"},
    };
    for (const auto& [text, strict] : cases) EXPECT_EQ(rt::Json::stringify(TolerantJson::parse(text)), strict) << text;
}

TEST(TolerantJson, BareNumbersAreIntWhenIntegralAndInRange) {
    // A dot or an exponent makes a float even when the value is whole, and so does leaving the
    // 32-bit range: 2147483648 is one too many. Leading zeros do not count against the range. -000
    // is a float, since an integer has no negative zero.
    const std::pair<const char*, rt::ValueKind> cases[] = {
        {"12", rt::ValueKind::Int},          {"-2147483648", rt::ValueKind::Int},
        {"2147483648", rt::ValueKind::Float}, {"1.0", rt::ValueKind::Float},
        {"1e2", rt::ValueKind::Float},       {"12px", rt::ValueKind::String},
        {"+00000000000012", rt::ValueKind::Int}, {"-000", rt::ValueKind::Float},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(TolerantJson::parse(text).kind(), kind) << text;
}

TEST(TolerantJson, ErrorsNameLineAndColumn) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "Unexpected end of input at line 1, column 1"},
        {"// only a comment", "Unexpected end of input at line 1, column 18"},
        {"{a: 1", "Unterminated object at line 1, column 1"},
        {"[1,\n [2", "Unterminated array at line 2, column 2"},
        {"[1,\n 'abc", "Unterminated string at line 2, column 2"},
        {"[1] /* open", "Unterminated comment at line 1, column 5"},
        {"{a 1}", "Unexpected '1' at line 1, column 4"},
        {"{a:}", "Unexpected '}' at line 1, column 4"},
        {"{:1}", "Unexpected ':' at line 1, column 2"},
        {"[1]]", "Unexpected ']' at line 1, column 4"},
        {"1 2", "Unexpected '2' at line 1, column 3"},
        {"[\"\\u12\"]", "Invalid \\u escape at line 1, column 3"},
        {std::string(600, '['), "Nesting too deep at line 1, column 513"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(parseError(text), message) << text;
}

TEST(TolerantJson, PrintsLikeTheStrictWriter) {
    const Value v = TolerantJson::parse("{a: [1, {b: 'c'}], d: {}, e: 0.5}");
    for (const char* indent : {"", "\t", "  "})
        EXPECT_EQ(TolerantJson::stringify(v, indent), rt::Json::stringify(v, indent));
    // Pins the default form to a literal, as the loop above shows only that the two writers agree.
    EXPECT_EQ(TolerantJson::stringify(v), R"({"a":[1,{"b":"c"}],"d":{},"e":0.5})");
}

}  // namespace
