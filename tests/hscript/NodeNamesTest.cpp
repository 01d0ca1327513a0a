// The name a node's text argument holds is that text's, whichever text held the same place before.
#include <gtest/gtest.h>

#include <string>

#include "quorvex/hscript/NodeNames.h"

namespace quorvex::hscript {
namespace {

TEST(NodeNames, AreTheTextsOwnWhereverTheTextLies) {
    // Texts made and let go of in turn mostly take the place the one before took.
    for (int k = 0; k < 300; ++k) {
        const std::string text = (k % 3 ? "n" : "m") + std::to_string(k % 7);
        const rt::Value v(rt::String::make(text));
        EXPECT_EQ(nameOf(v), rt::Name(text)) << k;
        EXPECT_EQ(nameOf(v), rt::Name(text)) << k;  // read again
    }
    // Two texts alike, held at once.
    const rt::Value a(rt::String::make("same")), b(rt::String::make("same"));
    EXPECT_EQ(nameOf(a), nameOf(b));
    // Anything else by its text form.
    EXPECT_EQ(nameOf(rt::Value(12)), rt::Name("12"));
    EXPECT_EQ(nameOf(rt::Value()), rt::Name("null"));
}

}  // namespace
}  // namespace quorvex::hscript
