/*
 * Parses small property lists and compares the values that come back, first with direct calls and
 * then with calls made by class and function name. The value helper puts one element under the key
 * v of a dictionary, so each case goes through the whole parser. Expected dates come from
 * localMillis, which keeps the results independent of the machine's time zone.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "orbanimate/format/PropertyList.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/Xml.h"

namespace {

rt::Value value(const std::string& element) {
    return PropertyList::parse("<plist><dict><key>v</key>" + element + "</dict></plist>").asRecord()->get("v");
}

double localMillis(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 2020-01-02 is stored as 120, 0, 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // With -1, mktime works out itself whether daylight saving applies on that day.
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) * 1000.0;
}

TEST(PropertyList, ValuesByElement) {
    struct Case {
        const char* element;
        const char* text;  // the value's text form
    };
    // Digits are read up to the first other character, and none at all gives null. A nested brace
    // string flattens to four values, while the space in "{1, 2}" survives in its second item.
    // When two values follow one key, the later wins.
    const Case cases[] = {
        {"<integer>12px</integer>", "12"},
        {"<integer>px</integer>", "null"},
        {"<integer>0x1F</integer>", "31"},
        {"<real>2.5e1</real>", "25"},
        {"<string>{{2,4},{64,32}}</string>", "[2,4,64,32]"},
        {"<string>{1, 2}</string>", "[1, 2]"},
        {"<string>{}</string>", "[]"},
        {"<string>a{b}</string>", "a{b}"},
        {"<true/>", "true"},
        {"<data>AAAA</data>", "AAAA"},
        {"<array><integer>1</integer><string>x</string></array>", "[1,x]"},
        {"<dict><key>a</key><integer>1</integer><integer>2</integer></dict>", "{ a : 2 }"},
        {"<unknown>1</unknown>", "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.element).toString(), c.text) << c.element;
    // One empty item prints as "[]" just as an empty array would, so the length needs its own
    // check.
    EXPECT_EQ(value("<string>{}</string>").asArray()->length(), 1);
    EXPECT_EQ(PropertyList::parse("<plist><array/></plist>").asRecord()->size(), 0u);
}

TEST(PropertyList, Dates) {
    EXPECT_DOUBLE_EQ(value("<date>2020-01-02</date>").as<rt::Date>()->getTime(), localMillis(2020, 1, 2));
    // The trailing Z does not shift the time: 03:04:05 is expected as local time.
    EXPECT_DOUBLE_EQ(value("<date>2020-01-02T03:04:05Z</date>").as<rt::Date>()->getTime(),
                     localMillis(2020, 1, 2, 3, 4, 5));
    EXPECT_DOUBLE_EQ(value("<date>x2020-01-02y</date>").as<rt::Date>()->getTime(), localMillis(2020, 1, 2));
    EXPECT_THROW(value("<date>02/01/2020</date>"), rt::Error);
    EXPECT_THROW(PropertyList::parse("<plist><dict><key><a/></key></dict></plist>"), rt::Error);
}

}  // namespace

namespace {

// Scripts call the reader by name, the node readers with elements of a parsed document, and may
// give it a date pattern of their own.
TEST(PropertyList, ByName) {
    const rt::Value reader(rt::ClassInfo::byName("orbanimate.format.PropertyList"));
    const auto call = [&](const char* name, std::vector<rt::Value> args) { return rt::callMethod(reader, name, args); };
    EXPECT_EQ(rt::getField(call("parse", {"<plist><dict><key>a</key><true/></dict></plist>"}), "a").toBool(), true);
    const rt::Ref<rt::Xml> document = rt::Xml::parse("<dict><key>n</key><integer>7</integer></dict>");
    const rt::Value dict(document->firstElement());
    EXPECT_EQ(rt::getField(call("parseDict", {dict}), "n").toInt(), 7);
    EXPECT_EQ(call("parseValue", {rt::Value(document->firstElement()->elementsNamed("integer")[0])}).toInt(), 7);
    for (const rt::Value& bad : {rt::Value(), rt::Value("x"), rt::Value(1e308)})
        EXPECT_THROW(call("parseDict", {bad}), rt::Error);

    const rt::Value saved = rt::getField(reader, "_dateRegex");
    ASSERT_TRUE(saved.as<rt::EReg>());
    // This pattern demands "on " before the date, so the plain date that follows is refused.
    rt::setField(reader, "_dateRegex", rt::Value(rt::make<rt::EReg>(R"(on (\d+-\d+-\d+)()?)", "")));
    EXPECT_EQ(call("parseDate", {"on 2020-01-02"}).as<rt::Date>()->getTime(), localMillis(2020, 1, 2));
    EXPECT_THROW(call("parseDate", {"2020-01-02"}), rt::Error);
    // Without a pattern parseDate throws instead of falling back to a built-in one.
    rt::setField(reader, "_dateRegex", rt::Value());
    EXPECT_THROW(call("parseDate", {"2020-01-02"}), rt::Error);
    // The field belongs to the class and outlives this test, so the saved pattern must go back.
    rt::setField(reader, "_dateRegex", saved);
    EXPECT_EQ(call("parseDate", {"x2020-01-02T03:04:05Zy"}).as<rt::Date>()->getTime(), localMillis(2020, 1, 2, 3, 4, 5));
}

}  // namespace
