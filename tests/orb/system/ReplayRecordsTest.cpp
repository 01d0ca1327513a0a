/*
 * Makes the two replay records through runtime reflection alone, without a game or window, and
 * checks that constructor arguments, listed fields, reads and writes agree on one field order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ClassInfo.h"

namespace {

// The records are made, read and written by name; arguments fill the fields in order.
TEST(ReplayRecords, MadeReadAndWrittenByName) {
    struct Case {
        const char* className;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"orb.system.replay.CodeValuePair", {"code", "value"}},
        {"orb.system.replay.MouseRecord", {"x", "y", "button", "wheel"}},
    };
    for (const Case& c : cases) {
        std::vector<rt::Value> args;
        // Distinct values expose swapped fields: a MouseRecord gets x 10, y 11, button 12 and
        // wheel 13.
        for (size_t i = 0; i < c.fields.size(); ++i) args.emplace_back(int32_t(10 + i));
        const rt::Value record = rt::ClassInfo::byName(c.className)->construct(args);
        EXPECT_EQ(rt::fieldNames(record), c.fields) << c.className;
        for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(rt::getField(record, c.fields[i]), rt::Value(int32_t(10 + i)));
        // -1 differs from all the constructor values, so reading it back proves the write.
        rt::setField(record, c.fields.back(), rt::Value(-1));
        EXPECT_EQ(rt::getField(record, c.fields.back()), rt::Value(-1));
    }
}

}  // namespace
