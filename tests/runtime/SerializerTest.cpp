/*
 * Checks the save text that Serializer writes and Unserializer reads, for the most part by
 * comparing exact strings. Tables of values are written, compared with the expected text, then
 * read and written again to show that the text survives the trip. The types in savetest and the
 * enum built by shape() exist so that texts can name them; a reader finds such names among the
 * registered types or through a resolver set on it. Serializer's USE_CACHE and USE_ENUM_INDEX are
 * static and outlive a test, so tests that assign them directly hold a SettingsGuard, and the
 * by-name test puts USE_CACHE back itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Array.h"
#include "runtime/Bytes.h"
#include "runtime/CustomSerializable.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

#include "ErrorOf.h"


namespace savetest {

enum class Kind { Cat, Dog };
RT_DECLARE_ENUM(Kind);
// These names go into the text: Kind::Dog is written as wy14:test.save.Kindy3:Dog:0. Renaming the
// enum or a constructor here would leave texts already written without a match.
RT_ENUM(Kind, "test.save.Kind", "Cat", "Dog");

class Pet : public rt::Object {
    RT_CLASS(Pet);

public:
    std::string name;
    int32_t age = 0;
    double weight = 0;
    Kind kind = Kind::Cat;
    rt::Value toys;
};

RT_REFLECT(Pet, "test.save.Pet", rt::Object) {
    // Fields are written in the order they are registered here, and the expected text of a Pet
    // depends on it. Reading goes by field name, so a text may hold just some of them, as
    // cy7:old.Pety3:agei9g does.
    r.field("name", &Pet::name);
    r.field("age", &Pet::age);
    r.field("weight", &Pet::weight);
    r.field("kind", &Pet::kind);
    r.field("toys", &Pet::toys);
}

// Stores a count and the numbers instead of fields.
class Tally : public rt::Object, public rt::CustomSerializable {
    RT_CLASS(Tally);

public:
    std::vector<int32_t> counts;

    // The count goes first because nothing else tells the reader where the numbers end. Counts of
    // 4, 0 and -2 become i3, i4, z and i-2; the class name ahead of them and the closing g are not
    // written here.
    void serializeContent(rt::Serializer& out) const override {
        out.serialize(rt::Value(static_cast<int32_t>(counts.size())));
        for (int32_t c : counts) out.serialize(rt::Value(c));
    }
    // Must take exactly the values serializeContent wrote, because the reader expects the closing
    // g right after them and raises "Invalid custom data" otherwise. Numbers are appended, so the
    // result is right only for a Tally that starts empty. A count of zero or less reads nothing
    // more.
    void unserializeContent(rt::Unserializer& in) override {
        for (int32_t n = in.unserialize().toInt(); n > 0; --n) counts.push_back(in.unserialize().toInt());
    }
};

// Registers no fields: the numbers travel through the two content methods instead.
RT_REFLECT(Tally, "test.save.Tally", rt::Object) {}

// Cannot be made without its constructor.
class Shell : public rt::Object {
    RT_CLASS(Shell);

public:
    // Declaring this constructor removes the default one, which is why reading a Shell raises
    // "Cannot create test.save.Shell".
    explicit Shell(int) {}
};

RT_REFLECT(Shell, "test.save.Shell", rt::Object) {}

}  // namespace savetest

namespace {

using rt::Serializer;
using rt::Unserializer;
using rt::Value;

Value array(std::initializer_list<Value> items) { return Value(rt::make<rt::Array>(items)); }

// Keeps the fields in the order given, which the expected texts rely on: score is written before
// name, not sorted.
Value record(std::initializer_list<std::pair<rt::Name, Value>> fields) {
    return Value(rt::make<rt::Record>(fields));
}

Value bytes(std::vector<uint8_t> data) { return Value(rt::make<rt::Bytes>(std::move(data))); }

// Returns the message of the error that reading raises, or an empty string when the first value
// reads well, as with y1:aR1.
std::string readError(std::string_view text) {
    return rt::test::errorOf([&] { Unserializer::run(text); });
}

// Restores the writer settings a test changes.
struct SettingsGuard {
    // Copied when the guard is made, so it has to be declared before the test changes a setting.
    bool cache = Serializer::USE_CACHE, enumIndex = Serializer::USE_ENUM_INDEX;
    // Runs as well when a failed ASSERT or an exception leaves the test early. Without it the
    // changed setting would reach later tests, whose texts expect both to be off.
    ~SettingsGuard() {
        Serializer::USE_CACHE = cache;
        Serializer::USE_ENUM_INDEX = enumIndex;
    }
};

// A leading letter tells the kind of value, and h closes arrays and maps while g closes records. A
// string's length counts its encoded form: "a b+c%" has 6 characters but becomes a%20b%2Bc%25,
// hence y12. Bytes are packed six bits to a character without padding, with % and : as the last
// two of the 64 characters, so 0xFF gives 63 and 48, written as :w.
TEST(Serializer, WritesEachKind) {
    const double inf = std::numeric_limits<double>::infinity();
    auto strings = rt::make<rt::StringMap>();
    // The expected texts list k before e, and below 3 before -1, matching the order of the set
    // calls. A map that sorted its keys would fail.
    strings->set("k", Value(1));
    strings->set("e", Value());
    auto ints = rt::make<rt::IntMap>();
    ints->set(3, Value("x"));
    ints->set(-1, Value());
    // A null standing alone is n, while two or more in a row become u and their number, so 1,
    // null, null, 3 is ai1u2i3h. A string met again is written as R and its place among the
    // strings so far, counted from 0 and with field names included: in {a: "b", b: 1} the name a
    // is 0 and the value b is 1, so the second field name is R1.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "n"},
        {Value(true), "t"},
        {Value(false), "f"},
        {Value(0), "z"},
        {Value(-7), "i-7"},
        {Value(2147483647), "i2147483647"},
        // whole floats from -1 to 255 are written as integers
        {Value(1.0), "i1"},
        {Value(0.0), "z"},
        {Value(-0.0), "z"},
        {Value(-1.0), "i-1"},
        {Value(255.0), "i255"},
        {Value(256.0), "d256"},
        {Value(-2.0), "d-2"},
        {Value(2.5), "d2.5"},
        {Value(-0.25), "d-0.25"},
        {Value(0.1 + 0.2), "d0.3"},
        {Value(1.0 / 3), "d0.333333333333333"},
        {Value(1e21), "d1e+21"},
        {Value(0.00001), "d1e-05"},
        {Value(1000000.0), "d1000000"},
        {Value(std::nan("")), "k"},
        {Value(-inf), "m"},
        {Value(inf), "p"},
        {Value(""), "y0:"},
        {Value("a b+c%"), "y12:a%20b%2Bc%25"},
        {Value("\xC3\xA9"), "y6:%C3%A9"},
        {Value("Az09!'()*-._~\n"), "y18:Az09!'()*-._%7E%0A"},
        {array({}), "ah"},
        {array({Value()}), "anh"},
        {array({Value(1), Value(), Value(), Value(3)}), "ai1u2i3h"},
        {array({Value("x"), Value(), Value("y")}), "ay1:xny1:yh"},
        {array({Value(), Value(), Value()}), "au3h"},
        {record({}), "og"},
        {record({{"a", Value("b")}, {"b", Value(1)}}), "oy1:ay1:bR1i1g"},
        {record({{"score", Value(42)}, {"name", Value("red fox")}}), "oy5:scorei42y4:namey9:red%20foxg"},
        {record({{"volume", Value(0.5)},
                 {"mute", Value(false)},
                 {"tags", array({Value("a"), Value("a"), Value(), Value()})}}),
         "oy6:volumed0.5y4:mutefy4:tagsay1:aR3u2hg"},
        {Value(strings), "by1:ki1y1:enh"},
        {Value(ints), "q:3y1:x:-1nh"},
        {Value(rt::make<rt::Date>(1700000000123.0)), "v1700000000123"},
        // a time that is not a number has no digits; infinities go beyond the double range
        {array({Value(rt::make<rt::Date>(std::nan(""))), Value(5)}), "avi5h"},
        {array({Value(rt::make<rt::Date>(inf)), Value(rt::make<rt::Date>(-inf))}), "av1e999v-1e999h"},
        {bytes({0x00, 0x10, 0x83}), "s4:ABCD"},
        {bytes({0x01, 0x02}), "s3:AQI"},
        {bytes({0xFF}), "s2::w"},
        {bytes({}), "s0:"},
        {bytes({0xFB, 0xFF, 0xBF, 0x00}), "s6:%:%:AA"},
    };
    // Texts are compared rather than values because some values do not come back as they were.
    // Floats keep 15 significant digits, so 0.1 + 0.2 returns as 0.3, and NaN is not even equal to
    // itself.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Serializer::run(value), text) << text;
        // Reading the text and writing it again gives the same text.
        EXPECT_EQ(Serializer::run(Unserializer::run(text)), text) << text;
    }
}

TEST(Serializer, RefusesWhatCannotBeStored) {
    // The function sits inside a record, so the error has to come out of the walk over the fields
    // and not just from the outermost value.
    Value fn(rt::makeFunction("f", 0, [](std::span<const Value>) { return Value(); }));
    EXPECT_EQ(rt::test::errorOf([&] { Serializer::run(record({{"f", fn}})); }), "Cannot serialize function");
}

// Nulls in runs are bounded over a whole text, so a few bytes cannot stand for gigabytes; the
// writer refuses what the reader would, rather than write a save that cannot be read back.
TEST(Serializer, BoundsTheNullsOfATextInRuns) {
    const int64_t most = Serializer::kMaxNullRunItems;
    const auto sparse = [](int64_t nulls) {
        auto list = rt::make<rt::Array>();
        // Setting an index past the end fills the gap with nulls: sparse(3) is null, null, null, 1
        // and would be written as au3i1h.
        list->set(static_cast<int32_t>(nulls), Value(1));
        return list;
    };
    // Exactly the limit still works in both directions; the length is one more because of the 1
    // after the nulls.
    const std::string full = Serializer::run(Value(sparse(most)));
    EXPECT_EQ(full, "au" + std::to_string(most) + "i1h");
    EXPECT_EQ(Unserializer::run(full).asArray()->length(), most + 1);
    EXPECT_EQ(rt::test::errorOf([&] { Serializer::run(Value(sparse(most + 1))); }),
              "Cannot serialize more than " + std::to_string(most) + " nulls");
    // Each run is within the limit by itself, but together they pass it. With a limit of 10 the
    // runs would be 6 and 5, making 11.
    EXPECT_THROW(Serializer::run(array({Value(sparse(most / 2 + 1)), Value(sparse(most / 2))})), rt::Error);
}

// Shows how much the reader lets pass. A number stops at the first character that cannot belong to
// it, so i12x is 12 and d1,5 is 1, and run reads one value and ignores what follows, as in ogXYZ.
TEST(Unserializer, ReadsValues) {
    // A plus is read as a space, although the writer uses %20 for a space and %2B for a plus.
    EXPECT_EQ(Unserializer::run("y3:a+b").toString(), "a b");
    EXPECT_EQ(Unserializer::run("y6:%C3%A9").toString(), "\xC3\xA9");
    EXPECT_EQ(Unserializer::run("y4:%e9%").toString(), "\xE9%");  // a short "%" stays
    EXPECT_EQ(Unserializer::run("y3:\xC3\xA9x").toString(), "?x");  // unencoded characters
    // Bad hex digits give a zero byte. The string is built with a length because a "\0" literal
    // would be taken as empty.
    EXPECT_EQ(Unserializer::run("y3:%zz").toString(), std::string(1, '\0'));
    const std::pair<const char*, Value> numbers[] = {
        {"i", Value(0)},        {"i-", Value(0)},         {"i12x", Value(12)},
        {"i4294967297", Value(1)},  // wraps to 32 bits
        {"d1e+21", Value(1e21)}, {"d256", Value(256.0)},   {"d1", Value(1)},
        {"d-1", Value(-1)},     {"d+2.5", Value(2.5)},    {"d1,5", Value(1)},
    };
    for (const auto& [text, value] : numbers) {
        const Value v = Unserializer::run(text);
        // The kind is checked besides equality, so a row also settles which sort of number comes
        // back: d1 has the kind of Value(1), and d256 that of Value(256.0).
        EXPECT_EQ(v.kind(), value.kind()) << text;
        EXPECT_TRUE(v.equals(value)) << text;
    }
    // NaN is unequal to everything, itself included, so these rows cannot go through the table
    // above.
    EXPECT_TRUE(std::isnan(Unserializer::run("k").rawFloat()));
    EXPECT_TRUE(std::isnan(Unserializer::run("dx").rawFloat()));
    EXPECT_EQ(Unserializer::run("m").rawFloat(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Unserializer::run("ogXYZ").asRecord()->size(), 0u);
    EXPECT_EQ(Serializer::run(Unserializer::run("li1nh")), "ai1nh");  // lists are read as arrays
    // Field b stays ahead of a, so reading keeps the order of the text.
    EXPECT_EQ(Serializer::run(Unserializer::run("oy1:bi2y1:ai1g")), "oy1:bi2y1:ai1g");
}

TEST(Unserializer, ReadsTheOlderDateForm) {
    // The older form carries no time zone and is read as local time. Going through mktime gives
    // the expected value in whatever zone the test runs. Years count from 1900 and months from 0,
    // so tm_mon 1 is February.
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 29;
    local.tm_hour = 13;
    local.tm_min = 4;
    local.tm_sec = 5;
    // A negative value lets mktime work out whether daylight saving applies; 0 would claim that it
    // does not.
    local.tm_isdst = -1;
    // mktime gives seconds, while getTime gives milliseconds.
    const double expected = static_cast<double>(std::mktime(&local)) * 1000.0;
    const Value v = Unserializer::run("v2020-02-29 13:04:05");
    ASSERT_NE(v.as<rt::Date>(), nullptr);
    EXPECT_EQ(v.as<rt::Date>()->getTime(), expected);
}

TEST(Unserializer, RaisesOnMalformedText) {
    // Positions count from 0, and at the end of the text the character named is empty: ai1 fails
    // at position 3. References count from 0 too. In ay1:aR1h the only string is R0, and in ar1h
    // the array itself is r0, so index 1 names nothing in either. The last row never closes an
    // array, yet the depth limit is met before the end of the text.
    const std::pair<std::string, const char*> cases[] = {
        {"Q", "Invalid char Q at position 0"},
        {"", "Invalid char  at position 0"},
        {"ai1", "Invalid char  at position 3"},
        {"a\xC3\xA9h", "Invalid char \xC3\xA9 at position 1"},
        {"oy3:ab", "Invalid string length"},
        {"y-1:", "Invalid string length"},
        {"y2ab", "Invalid string length"},
        {"o", "Invalid object"},
        {"oy1:a", "Invalid char  at position 5"},
        {"oi1i2g", "Invalid object key"},
        {"R0", "Invalid string reference"},
        {"y1:aR1", ""},  // the first value ends before the bad reference
        {"ay1:aR1h", "Invalid string reference"},
        {"r0", "Invalid reference"},
        {"ar1h", "Invalid reference"},
        {"au0h", "Invalid null run"},
        {"au-2h", "Invalid null run"},
        {"au999999999h", "Invalid null run"},
        {"au1048577h", "Invalid null run"},
        {"aau600000hau600000hh", "Invalid null run"},  // the runs of the whole text count
        {"q:1i1x", "Invalid IntMap format"},
        {"bi1i2h", "Invalid map key"},
        {"Mi1i2h", "Invalid map key"},
        {"s5:AB", "Invalid bytes length"},
        {"s-1:", "Invalid bytes length"},
        {"cy3:Nopg", "Class not found Nop"},
        {"Ay3:Nop", "Class not found Nop"},
        {"By3:Nop", "Enum not found Nop"},
        {"wy3:Nopy1:A:0", "Enum not found Nop"},
        {"jy3:Nop:0:0", "Enum not found Nop"},
        {"xy4:boom", "boom"},
        {std::string(2000, 'a'), "Nesting too deep"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(readError(text), message) << text;

    // An error value whose map key is the map itself prints; emptied afterwards so it is freed.
    try {
        // x raises the value that follows it, here an object map whose key r0 is the map itself
        // and whose value is n. The reference resolves because a container takes its number before
        // its contents are read.
        Unserializer::run("xMr0nh");
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "{... => null}");
        e.value().asObjectMap()->clear();
    }
}

// An enum with plain and argument-carrying constructors, registered once for these tests.
const rt::EnumInfo* shape() {
    // The lambda runs on the first call only, so the enum is registered once however many tests
    // ask for it. The returned plain pointer relies on the registry keeping the enum alive after
    // the local handle is gone.
    static const rt::EnumInfo* info = [] {
        auto e = rt::make<rt::EnumInfo>("test.Shape", std::vector<rt::EnumInfo::Constructor>{
                                                          {"Dot", 0}, {"Circle", 1}, {"Rect", 2}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return info;
}

// Constructor indexes follow the list in shape(): 0 is Dot, 1 is Circle, 2 is Rect.
Value circle(double r) { return Value(shape()->create(1, {Value(r)})); }

TEST(Serializer, WritesEnumsByNameOrIndex) {
    SettingsGuard guard;
    const Value dot(shape()->value(0));
    const Value rect(shape()->create(2, {Value(1), Value("wide")}));
    // The w form holds the enum's name, the constructor's name, the number of arguments and then
    // the arguments. With the cache off a second dot is written out again, but its two names
    // shrink to R0 and R1.
    const std::pair<Value, const char*> byName[] = {
        {dot, "wy10:test.Shapey3:Dot:0"},
        {circle(2.5), "wy10:test.Shapey6:Circle:1d2.5"},
        {rect, "wy10:test.Shapey4:Rect:2i1y4:wide"},
        {array({dot, dot}), "awy10:test.Shapey3:Dot:0wR0R1:0h"},
        {Value(shape()), "By10:test.Shape"},
    };
    for (const auto& [value, text] : byName) {
        EXPECT_EQ(Serializer::run(value), text);
        EXPECT_EQ(Serializer::run(Unserializer::run(text)), text);
        // The row for the enum type itself holds no enum value, so it is compared by its text
        // alone.
        if (value.asEnumValue()) {
            EXPECT_TRUE(Unserializer::run(text).equals(value)) << text;
        }
    }

    // Switched on after the table, whose texts need names. The j form puts the constructor's index
    // in place of its name, so :1:1 means Circle with one argument. The reader goes by the letter
    // and not by this setting.
    Serializer::USE_ENUM_INDEX = true;
    EXPECT_EQ(Serializer::run(circle(2.5)), "jy10:test.Shape:1:1d2.5");
    EXPECT_TRUE(Unserializer::run("jy10:test.Shape:1:1d2.5").equals(circle(2.5)));
    // Compares pointers: reading a constructor without arguments gives the very value that shape()
    // hands out.
    EXPECT_EQ(Unserializer::run("jy10:test.Shape:0:0").asEnumValue(), shape()->value(0).get());
}

TEST(Serializer, SharesEnumValuesWithTheCacheOn) {
    SettingsGuard guard;
    Serializer::USE_CACHE = true;
    const Value c = circle(1);
    const std::string text = Serializer::run(array({c, c}));
    // Containers and enum values share one numbering in the order they are met: the array is 0 and
    // the circle 1, so its second use is r1.
    EXPECT_EQ(text, "awy10:test.Shapey6:Circle:1i1r1h");
    const Value back = Unserializer::run(text);
    // Pointers are compared because equals also holds for two circles made apart, and would not
    // show that the value is shared.
    EXPECT_EQ(back.asArray()->get(0).asEnumValue(), back.asArray()->get(1).asEnumValue());
}

TEST(Unserializer, RaisesOnBadEnumValues) {
    // Registers the enum; without it the texts would fail on the enum's name before reaching the
    // errors meant here.
    shape();
    const std::pair<const char*, const char*> cases[] = {
        {"jy10:test.Shape:9:0", "Unknown enum index test.Shape@9"},
        {"wy10:test.Shapey4:Nope:0", "Unknown enum constructor test.Shape.Nope"},
        {"wy10:test.Shapey3:Dot0", "Invalid enum format"},
        {"wy10:test.Shapey6:Circle:0", "Invalid number of arguments for test.Shape.Circle"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(readError(text), message) << text;
}

TEST(Unserializer, ResolvesNamesThroughTheResolver) {
    shape();
    const char* text = "By5:Alias";
    // The enum is registered, yet a null resolver finds nothing: setting one replaces the usual
    // look-up instead of adding to it.
    Unserializer none("By10:test.Shape");
    none.setResolver(Value());
    EXPECT_THROW(none.unserialize(), rt::Error);

    auto resolver = rt::make<rt::Record>();
    resolver->set("resolveClass", Value(rt::makeFunction("c", 1, [](std::span<const Value>) { return Value(); })));
    resolver->set("resolveEnum", Value(rt::makeFunction("e", 1, [](std::span<const Value> args) {
                      return args[0].toString() == "Alias" ? Value(shape()) : Value();
                  })));
    Unserializer aliased(text);
    aliased.setResolver(Value(resolver));
    EXPECT_EQ(aliased.unserialize().asEnum(), shape());
    // The resolver belongs to the one reader it was set on, so a plain run still does not know
    // Alias.
    EXPECT_EQ(readError(text), "Enum not found Alias");
}

// A reader made by name that is its own resolver holds itself; destroyed, it lets go.
TEST(Unserializer, ADestroyedReaderLetsGoOfItsResolver) {
    const Value text[] = {Value("i1")};
    const Value reader = rt::ClassInfo::byName("haxe.Unserializer")->construct(text);
    // The reader now holds a reference to itself, which counting alone would never release.
    rt::callMethod(reader, "setResolver", std::vector<Value>{reader});
    reader.rawObject()->destroy();
    // The one reference left is the local handle; the one the reader held on itself is gone.
    EXPECT_EQ(reader.rawObject()->refCount(), 1);
}

TEST(Serializer, WritesInstancesByClassName) {
    auto pet = rt::make<savetest::Pet>();
    pet->name = "Rex";
    pet->age = 3;
    pet->weight = 4.5;
    pet->kind = savetest::Kind::Dog;
    pet->toys = array({Value("ball")});
    // After c and the class name come pairs of field name and value, closed by g. Strings are
    // numbered across all of it, but none occurs twice here, so there is no R.
    const char* text =
        "cy13:test.save.Pety4:namey3:Rexy3:agei3y6:weightd4.5y4:kindwy14:test.save.Kindy3:Dog:0"
        "y4:toysay4:ballhg";
    EXPECT_EQ(Serializer::run(Value(pet)), text);

    const Value back = Unserializer::run(text);
    auto* read = back.as<savetest::Pet>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "Rex");
    EXPECT_EQ(read->age, 3);
    EXPECT_EQ(read->weight, 4.5);
    EXPECT_EQ(read->kind, savetest::Kind::Dog);
    EXPECT_EQ(Serializer::run(back), text);

    const Value cls(savetest::Pet::staticClass());
    EXPECT_EQ(Serializer::run(cls), "Ay13:test.save.Pet");
    EXPECT_EQ(Unserializer::run("Ay13:test.save.Pet").asClass(), savetest::Pet::staticClass());
}

TEST(Serializer, WritesCustomContent) {
    auto tally = rt::make<savetest::Tally>();
    tally->counts = {4, 0, -2};
    const char* text = "Cy15:test.save.Tallyi3i4zi-2g";
    EXPECT_EQ(Serializer::run(Value(tally)), text);
    const Value back = Unserializer::run(text);
    ASSERT_NE(back.as<savetest::Tally>(), nullptr);
    EXPECT_EQ(back.as<savetest::Tally>()->counts, (std::vector<int32_t>{4, 0, -2}));
}

TEST(Unserializer, RaisesOnBadInstances) {
    savetest::Pet::staticClass();
    // The C form needs a class with content methods, which Pet lacks. Tally reads its zero count
    // well but then meets x where g must stand.
    const std::pair<const char*, const char*> cases[] = {
        {"Cy13:test.save.Petg", "Invalid custom data"},
        {"Cy15:test.save.Tallyi0x", "Invalid custom data"},
        {"cy15:test.save.Shellg", "Cannot create test.save.Shell"},
        {"cy13:test.save.Pet", "Invalid object"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(readError(text), message) << text;
}

TEST(Unserializer, ResolvesClassesThroughTheResolver) {
    auto resolver = rt::make<rt::Record>();
    resolver->set("resolveClass", Value(rt::makeFunction("c", 1, [](std::span<const Value> args) {
                      return args[0].toString() == "old.Pet" ? Value(savetest::Pet::staticClass()) : Value();
                  })));
    resolver->set("resolveEnum", Value(rt::makeFunction("e", 1, [](std::span<const Value>) { return Value(); })));
    // The text carries a name that is not registered, and the resolver maps it to Pet, so a save
    // can outlive the renaming of its class.
    Unserializer in("cy7:old.Pety3:agei9g");
    in.setResolver(Value(resolver));
    const Value pet = in.unserialize();
    ASSERT_NE(pet.as<savetest::Pet>(), nullptr);
    EXPECT_EQ(pet.as<savetest::Pet>()->age, 9);

    Unserializer none("Ay13:test.save.Pet");
    none.setResolver(Value());
    EXPECT_EQ(rt::test::errorOf([&] { none.unserialize(); }), "Class not found test.save.Pet");
}

TEST(Serializer, SharesContainersWithTheCacheOn) {
    SettingsGuard guard;
    Value shared = array({Value(1)});
    Value both = record({{"a", shared}, {"b", shared}});
    // With the cache off the array is written in full at each place, and reading would give two
    // separate arrays.
    EXPECT_EQ(Serializer::run(both), "oy1:aai1hy1:bai1hg");

    Serializer::USE_CACHE = true;
    const std::string text = Serializer::run(both);
    // The record is 0 and the array 1, so field b becomes r1.
    EXPECT_EQ(text, "oy1:aai1hy1:br1g");
    const Value back = Unserializer::run(text);
    EXPECT_EQ(back.asRecord()->get("a").asArray(), back.asRecord()->get("b").asArray());
}

// An object map tells keys apart by identity, while the writer shares equal texts: three
// keys that read the same text stay three entries however often they are written.
TEST(Serializer, KeepsEqualTextKeysOfAnObjectMapApart) {
    SettingsGuard guard;
    Serializer::USE_CACHE = true;
    const Value map = Unserializer::run("My0:i1y0:i2y0:i3h");
    ASSERT_EQ(map.asObjectMap()->size(), 3u);
    const std::string once = Serializer::run(map);
    // The keys share their text through R0, but each must be read as a string of its own, or the
    // three entries would fold into one.
    EXPECT_EQ(once, "My0:i1R0i2R0i3h");
    const Value back = Unserializer::run(once);
    EXPECT_EQ(back.asObjectMap()->size(), 3u);
    EXPECT_EQ(Serializer::run(back), once);
}

TEST(Serializer, WritesAStructureContainingItselfOnlyWithTheCacheOn) {
    SettingsGuard guard;
    auto self = rt::make<rt::Array>();
    self->push(Value(self));
    // Without references the walk through the array would have no end, so it has to stop with an
    // error.
    EXPECT_THROW(Serializer::run(Value(self)), rt::Error);

    Serializer::USE_CACHE = true;
    EXPECT_EQ(Serializer::run(Value(self)), "ar0h");
    // Breaks the cycle; the array would otherwise keep itself alive and never be freed. The copy
    // that is read back is emptied for the same reason.
    self->items.clear();

    const Value back = Unserializer::run("ar0h");
    rt::Array* a = back.asArray();
    EXPECT_EQ(a->get(0).asArray(), a);
    a->items.clear();
}

TEST(Serializer, RoundTripsAMixedRecord) {
    auto ints = rt::make<rt::IntMap>();
    ints->set(7, array({Value("seven"), Value(7.5)}));
    // The word name occurs as a field in two records and as a value, so string references have to
    // hold across nesting. The scores mix a lone null with a run of two, and the pet goes through
    // with its default fields.
    Value saved = record({
        {"name", Value("Pico & Co")},
        {"scores", array({Value(100), Value(), Value(-3), Value(), Value(), Value(1e-7)})},
        {"options", record({{"name", Value("name")}, {"volume", Value(0.8)}, {"empty", record({})}})},
        {"byWeek", Value(ints)},
        {"when", Value(rt::make<rt::Date>(86400000.0))},
        {"blob", bytes({1, 2, 3, 4, 5})},
        {"flags", array({Value(true), Value(false), Value(std::nan(""))})},
        {"pet", Value(rt::make<savetest::Pet>())},
        {"shape", circle(0.5)},
    });
    const std::string text = Serializer::run(saved);
    EXPECT_EQ(Serializer::run(Unserializer::run(text)), text);
}

}  // namespace

// Scripts write and read by name: the writer's settings, its static run and an instance, the
// reader's static run and an instance with a resolver.
TEST(Serializer, ByNameRoundTrip) {
    using namespace rt;
    const Value writer(ClassInfo::byName("haxe.Serializer")), reader(ClassInfo::byName("haxe.Unserializer"));
    ASSERT_FALSE(writer.isNull());
    ASSERT_FALSE(reader.isNull());
    auto data = make<Record>(std::initializer_list<std::pair<Name, Value>>{{"a", Value("b")}, {"b", Value(1)}});
    const Value dataArg[] = {Value(data)};
    const Value text = callMethod(writer, "run", dataArg);
    EXPECT_EQ(text, Value("oy1:ay1:bR1i1g"));
    const Value textArg[] = {text};
    const Value back = callMethod(reader, "run", textArg);
    EXPECT_EQ(getField(back, "a"), Value("b"));
    EXPECT_EQ(getField(back, "b"), Value(1));

    // With USE_CACHE set by name, an array met twice is written once and referred to.
    EXPECT_EQ(getField(writer, "USE_CACHE"), Value(false));
    // The setting has to be on while the writer is constructed.
    setField(writer, "USE_CACHE", Value(true));
    const Value w = ClassInfo::byName("haxe.Serializer")->construct({});
    // Reset before w writes anything, yet w still shares the array, so a writer takes the setting
    // when it is made. No guard is used here, so this line also protects later tests.
    setField(writer, "USE_CACHE", Value(false));
    auto shared = make<Array>();
    const Value twice[] = {Value(make<Array>(std::initializer_list<Value>{Value(shared), Value(shared)}))};
    callMethod(w, "serialize", twice);
    EXPECT_EQ(callMethod(w, "toString", {}), Value("aahr1h"));

    const Value r = ClassInfo::byName("haxe.Unserializer")->construct(textArg);
    // A null resolver does no harm here, since the text names no class or enum.
    const Value noResolver[] = {Value()};
    callMethod(r, "setResolver", noResolver);
    EXPECT_EQ(getField(callMethod(r, "unserialize", {}), "b"), Value(1));
}
