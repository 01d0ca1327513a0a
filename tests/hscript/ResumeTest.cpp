#include "ScriptFixture.h"

namespace hscript_test {
namespace {

// With resumeErrors every report returns and reading goes on; broken text must still come to an
// end (no endless loop on the end of input) and never crash.
TEST(Resume, BrokenTextStillEnds) {
    const std::vector<const char*> texts = {
        "a $ b", "{ a ", "[1, 2", "f(", "f(a b", "switch (x) { case", "switch (x) { case 1: a", "enum E { A",
        "enum E {", "'open", "/* open", "#if a", "#if (a", "var x : ", "(a, ", "x.", "@m(", "@m(1 2", "typedef",
        "import a.", "try a catch", "function(", "new a.", "var t : { > A -> B }", "var t : { a : Int b",
        "{a: 1 b: 2}", "{a: 1,", "x ? y", "if (a", "for (i in", "do x", "1 +", "-", "#else x #end", "0x", "1e",
        "var f : (a, b", "class A { var x", "class A {", "package a.b", "import a.*.b", "#if !", "#if x #elseif",
    };
    for (const char* text : texts) {
        for (bool module : {false, true}) {
            auto p = scriptParser();
            p->resumeErrors = true;
            try {
                if (module) p->parseModule(text);
                else p->parseString(text);
            } catch (const rt::Error& e) {
                // A missing argument may still be read as a null node; that raises, it does not crash.
                EXPECT_EQ(e.value().as<Error>(), nullptr) << text << ": " << e.what();
            }
        }
    }
}

TEST(Resume, FormsFinishWithWhatWasRead) {
    auto p = scriptParser();
    p->resumeErrors = true;
    EXPECT_EQ(Printer::toString(p->parseString("[1, 2").get()), "[1, 2]");
    EXPECT_EQ(Printer::toString(p->parseString("enum E { A; B").get()), "enum E {\n  A;\n}");
    EXPECT_EQ(Printer::toString(p->parseString("'abc").get()), "\"abc\"");
}

}  // namespace
}  // namespace hscript_test
