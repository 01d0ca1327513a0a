// A record made from a braced list of fields holds each name once, in the order it was first given,
// with the last value given for it, and finds every field however many there are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Record.h"

namespace rt {
namespace {

using Listed = std::vector<std::pair<std::string, int>>;

// The fields two or three `names` (each with its place in the list as its value) make, as listed by
// the record.
Listed made(const std::vector<std::string>& names) {
    std::vector<std::pair<Name, Value>> given;
    for (size_t i = 0; i < names.size(); ++i) given.emplace_back(Name(names[i]), Value(static_cast<int32_t>(i)));
    // (A braced list of the fields, as the runtime's makers pass them.)
    const auto record = given.size() == 2 ? make<Record>(Record::Fields{given[0], given[1]})
                                          : make<Record>(Record::Fields{given[0], given[1], given[2]});
    Listed out;
    for (const auto& [n, v] : record->fields()) {
        out.emplace_back(n.str(), v.toInt());
        EXPECT_EQ(record->get(n).toInt(), v.toInt()) << n.str();
    }
    return out;
}

TEST(RecordFields, EachNameOnceInItsFirstPlaceWithItsLastValue) {
    EXPECT_EQ(made({"key", "value"}), (Listed{{"key", 0}, {"value", 1}}));
    EXPECT_EQ(made({"x", "x"}), (Listed{{"x", 1}}));
    EXPECT_EQ(made({"a", "b", "a"}), (Listed{{"a", 2}, {"b", 1}}));
    EXPECT_EQ(made({"a", "b", "b"}), (Listed{{"a", 0}, {"b", 2}}));
}

TEST(RecordFields, ManyFieldsFromAListAreAllFound) {
    // Past the fields searched in order, the record keeps an index: a list of that many, with and
    // without a name given twice, finds each one.
    for (const bool twice : {false, true}) {
        std::vector<std::pair<Name, Value>> given;
        for (int32_t i = 0; i < 20; ++i) given.emplace_back(Name("f" + std::to_string(twice && i == 19 ? 3 : i)), Value(i));
        const auto record = make<Record>(Record::Fields{given[0], given[1], given[2], given[3], given[4], given[5], given[6],
                                                        given[7], given[8], given[9], given[10], given[11], given[12], given[13],
                                                        given[14], given[15], given[16], given[17], given[18], given[19]});
        EXPECT_EQ(record->size(), twice ? 19u : 20u);
        for (int32_t i = 0; i < 19; ++i) EXPECT_EQ(record->get(Name("f" + std::to_string(i))).toInt(), twice && i == 3 ? 19 : i);
        EXPECT_EQ(record->get(Name("f19")).isNull(), twice);
    }
}

}  // namespace
}  // namespace rt
