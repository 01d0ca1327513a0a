/*
 * Checks the conversions between key names and key codes, and what of them a script can reach. The
 * C++ tests compare both maps and both functions with the ROWS table and with fixed examples. The
 * last test goes through the runtime's class object instead, where the two functions can be called
 * but constants and maps cannot be read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orb/input/keyboard/OrbKey.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

TEST(OrbKeyTest, EveryNamedKeyConvertsBothWays) {
    // The loop covers just what ROWS lists; the two sizes also fail when a key is lost from the
    // table or added to it.
    EXPECT_EQ(OrbKey::fromStringMap().size(), 100u);
    EXPECT_EQ(OrbKey::toStringMap().size(), 100u);
    for (const OrbKey::Row& row : OrbKey::ROWS) {
        EXPECT_EQ(OrbKey::fromString(row.name), row.code) << row.name;
        EXPECT_EQ(OrbKey::toString(row.code), std::optional<std::string>(row.name)) << row.code;
    }
}

TEST(OrbKeyTest, CodesOutsideTheVirtualKeyNumbering) {
    const std::pair<const char*, int32_t> cases[] = {
        {"WINDOWS", 15},   {"PRINTSCREEN", 301}, {"MENU", 302},       {"PLUS", 187},  {"MINUS", 189},
        {"NUMPADPLUS", 107}, {"NUMPADMINUS", 109}, {"SCROLL_LOCK", 145}, {"F12", 123}, {"GRAVEACCENT", 192},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(OrbKey::fromString(name), code) << name;
}

TEST(OrbKeyTest, NamesMatchInAnyCaseButExactly) {
    // Case is ignored but spaces are not trimmed. An unknown name gives -1, the same answer as
    // "NONE", so a caller cannot tell the two apart.
    const std::pair<std::string, int32_t> cases[] = {
        {"space", 32}, {"Space", 32}, {"numpadzero", 96}, {" SPACE", -1}, {"SPACE ", -1},
        {"", -1},      {"none", -1},  {"NONE", -1},       {"any", -2},    {"SCROLLLOCK", -1},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(OrbKey::fromString(name), code) << '"' << name << '"';
}

TEST(OrbKeyTest, CodesWithoutANameHaveNone) {
    EXPECT_EQ(OrbKey::toString(OrbKey::NONE), std::nullopt);
    EXPECT_EQ(OrbKey::toString(91), std::nullopt);
    EXPECT_EQ(OrbKey::toString(OrbKey::ANY), "ANY");
    EXPECT_EQ(OrbKey::toString(302), "MENU");
}

TEST(OrbKeyTest, ScriptsReachOnlyTheConversions) {
    const rt::Value key(rt::ClassInfo::byName("orb.input.keyboard.OrbKey"));
    // The constants and maps are listed, but read null and refuse writes.
    for (const char* name : {"SPACE", "NONE", "ANY", "fromStringMap"}) {
        EXPECT_TRUE(rt::getProperty(key, name).isNull()) << name;
        EXPECT_THROW(rt::setProperty(key, name, rt::Value(1)), rt::Error) << name;
    }
    EXPECT_THROW(rt::setField(key, "fromString", rt::Value()), rt::Error);
    const std::vector<const rt::Member*> statics = key.asClass()->staticFields();
    // Count and order are both pinned: index 104 is the last of the 105 entries.
    ASSERT_EQ(statics.size(), 105u);
    EXPECT_EQ(statics[0]->name.str(), "fromStringMap");
    EXPECT_EQ(statics[2]->name.str(), "ANY");
    EXPECT_EQ(statics[3]->name.str(), "NONE");
    EXPECT_EQ(statics[4]->name.str(), "A");
    EXPECT_EQ(statics[104]->name.str(), "toString");

    const rt::Value name("space"), missing, number(32);
    EXPECT_EQ(rt::callMethod(key, "fromString", {&name, 1}), rt::Value(32));
    // A null name gives -1 instead of throwing; the way back turns -1 into null.
    EXPECT_EQ(rt::callMethod(key, "fromString", {&missing, 1}), rt::Value(-1));
    EXPECT_EQ(rt::callValue(rt::getField(key, "toString"), {&number, 1}), rt::Value("SPACE"));
    const rt::Value code(-1);
    EXPECT_TRUE(rt::callMethod(key, "toString", {&code, 1}).isNull());
}

}  // namespace
