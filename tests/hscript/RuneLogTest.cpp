/*
 * Checks how log lines are built and coloured, how the log channels reach the log level function,
 * and how the environment settles the use of colour. The colour decision, the log level function
 * and the environment variables belong to the whole process, so the tests that change them restore
 * or clear them at the end. The last tests apply static helpers to script values through `using`,
 * one of them from a class declared here.
 */
#include <cstdlib>

#include "InterpFixture.h"

#include "quorvex/rune/ErrorSeverity.h"
#include "quorvex/rune/ErrorSeverityTools.h"
#include "quorvex/rune/utils/Ansi.h"

namespace hscript_test {
namespace {

using quorvex::rune::ErrorSeverity;
using quorvex::rune::ErrorSeverityTools;
using quorvex::rune::Rune;
using quorvex::rune::utils::Ansi;

// Turns a C++ severity into the runtime enum value that formatLine takes. The null pointer is
// there for its type, which picks the enum to reflect.
rt::Value level(ErrorSeverity s) {
    return rt::Value(reflectEnum(static_cast<ErrorSeverity*>(nullptr))->value(static_cast<int32_t>(s)));
}

// Starts from the default position so the other fields stay filled in, then overwrites the line.
// With -1 formatLine leaves the line number out, as in "[ERROR:boot]".
rt::Value pos(const std::string& file, int32_t line) {
    rt::Value p = Rune::getDefaultPos(file);
    rt::setField(p, "lineNumber", rt::Value(line));
    return p;
}

// Fixes the colour decision for a test and lets the next one decide afresh.
class ColourDecision {
public:
    explicit ColourDecision(rt::Value decided) { Ansi::colorSupported() = std::move(decided); }
    // Null means undecided: the next use of colour looks at the environment again and stores its
    // answer here. A fixed true or false left behind would leak into later tests.
    ~ColourDecision() { Ansi::colorSupported() = rt::Value(); }
};

TEST(RuneLog, LinesCarryTheSeverityAndPosition) {
    ColourDecision plain{rt::Value(false)};
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::NONE), rt::Value("hello"), pos("boot", 12)), "[boot:12]: hello");
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::WARN), rt::Value("hello"), pos("boot", 12)), "[WARN:boot:12]: hello");
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::ERROR), rt::Value("hello"), pos("boot", -1)), "[ERROR:boot]: hello");
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::FATAL), rt::Value("hello"), pos("boot", 12)), "[FATAL:boot:12]: hello");
    // Each null has its own fallback: UNKNOWN for the severity, Rune for the file with no line
    // number, and the text "null" for the message.
    EXPECT_EQ(Rune::formatLine(rt::Value(), rt::Value(), rt::Value()), "[UNKNOWN:Rune]: null");
    rt::Value extra = pos("boot", 3);
    // Custom parameters follow the message, joined with commas, so "a" with "b" and 2 gives
    // "a,b,2".
    rt::setField(extra, "customParams", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value("b"), rt::Value(2)})));
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::NONE), rt::Value("a"), extra), "[boot:3]: a,b,2");
}

// The colour covers the bracketed part and is reset before the colon, so the message keeps the
// console's own colour. FATAL shares colour 1 with ERROR and is told apart by the bold sequence in
// front; NONE gets no sequences even with colour on.
TEST(RuneLog, ColourConsolesKeepTheSeverityColours) {
    ColourDecision colour{rt::Value(true)};
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::WARN), rt::Value("m"), pos("f", 1)), "\x1b[38;5;3m[WARN:f:1]\x1b[0m: m");
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::ERROR), rt::Value("m"), pos("f", 1)), "\x1b[38;5;1m[ERROR:f:1]\x1b[0m: m");
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::FATAL), rt::Value("m"), pos("f", 1)), "\x1b[1m\x1b[38;5;1m[FATAL:f:1]\x1b[0m: m");
    EXPECT_EQ(Rune::formatLine(level(ErrorSeverity::NONE), rt::Value("m"), pos("f", 1)), "[f:1]: m");
}

TEST(RuneLog, ChannelsGoThroughTheCurrentLogLevel) {
    std::vector<std::string> lines;
    const rt::Value saved = Rune::logLevel();
    // Each channel is called with a message and a position and puts its own severity in front,
    // which makes the three arguments here. The prefix of NONE is empty, hence "|p" for print.
    Rune::logLevel() = rt::Value(rt::makeFunction("capture", 3, [&lines](std::span<const rt::Value> a) {
        lines.push_back(ErrorSeverityTools::getPrefix(a[0]) + "|" + a[1].toString());
        return rt::Value();
    }));
    rt::callValue(Rune::print(), rt::Value("p"), rt::Value());
    rt::callValue(Rune::warn(), rt::Value("w"), rt::Value());
    rt::callValue(Rune::error(), rt::Value("e"), rt::Value());
    rt::callValue(Rune::fatal(), rt::Value("f"), rt::Value());
    // Must come before the end of the test, because the capture function holds a reference to the
    // local list of lines.
    Rune::logLevel() = saved;
    EXPECT_EQ(lines, (std::vector<std::string>{"|p", "WARN|w", "ERROR|e", "FATAL|f"}));
}

TEST(RuneLog, TheEnvironmentDecidesWhetherColoursStay) {
    const char* vars[] = {"TERM", "TERM_PROGRAM", "COLORTERM", "ANSICON", "ConEmuANSI", "WT_SESSION"};
    struct Case {
        const char* term;
        const char* other;  // one more variable set, or null
        bool colour;
    };
    // TERM can settle the matter alone: "dumb" refuses colour although WT_SESSION is set, and
    // "foo-256" gets it with nothing else set. With no TERM at all, WT_SESSION is enough.
    const Case cases[] = {
        {"dumb", "WT_SESSION", false}, {"xterm-256color", nullptr, true}, {"foo-256", nullptr, true},
        {"Linux", nullptr, true},      {nullptr, "WT_SESSION", true},     {nullptr, nullptr, false},
        {"weird", "COLORTERM", true},
    };
    // The values are copied into strings because the pointers from getenv may go stale once the
    // environment is changed.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : vars)
        if (const char* value = std::getenv(v)) saved.emplace_back(v, value);
    for (const Case& c : cases) {
        for (const char* v : vars) unsetenv(v);
        if (c.term) setenv("TERM", c.term, 1);
        if (c.other) setenv(c.other, "1", 1);
        // Clears the answer stored by the previous case; without it that answer would be used
        // again and this environment never looked at.
        ColourDecision undecided{rt::Value()};
        // Ansi::fg writes its sequence whatever the decision is, and stripColor takes it out when
        // colours are off. Text that comes back as plain "x" therefore means no colour.
        EXPECT_EQ(Ansi::stripColor(Ansi::fg("x", 3)) != "x", c.colour) << (c.term ? c.term : "") << " " << (c.other ? c.other : "");
        EXPECT_EQ(Ansi::colorSupported().toBool(), c.colour);
    }
    // Clearing all of them first keeps a variable that was unset before the test, such as
    // COLORTERM from the last case, from staying set.
    for (const char* v : vars) unsetenv(v);
    for (const auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
}

// The sequences are written even though colour is fixed to off here; stripColor is what removes
// them. Reset goes after the text and the others before it, and a background is 40 plus its
// number, so 2 gives 42.
TEST(RuneLog, AnsiSequencesAndTheirExtensions) {
    ColourDecision plain{rt::Value(false)};
    EXPECT_EQ(Ansi::reset("t"), "t\x1b[0m");
    EXPECT_EQ(Ansi::attr("t", 1), "\x1b[1mt");
    EXPECT_EQ(Ansi::bg("t", 2), "\x1b[42mt");
    EXPECT_EQ(Ansi::fg("t", 200), "\x1b[38;5;200mt");
    EXPECT_EQ(Ansi::clearScreen() + Ansi::clearLine(), "\x1b[2J\x1b[K");
    EXPECT_EQ(Ansi::stripColor("\x1b[1m\x1b[38;5;1m[x]\x1b[0m: y"), "[x]: y");
    EXPECT_EQ(shown(run("using quorvex.rune.utils.Ansi; using quorvex.rune.ErrorSeverityTools; import quorvex.rune.ErrorSeverity;"
                        "['a'.fg(3).stripColor(), ErrorSeverity.WARN.getPrefix(), ErrorSeverity.FATAL.getColor()]")),
              "Array:[a,WARN,1]");
}

// A class with a static that returns nothing, applied through `using`.
class VoidTools : public rt::Object {
    RT_CLASS(VoidTools);

public:
    static inline int calls = 0;
    static void bump(const rt::Value&) { ++calls; }
};

// Registers the class under the name that the script text below gives to `using`.
RT_REFLECT(VoidTools, "test.rune.VoidTools", rt::Object) { r.staticMethod("bump", &VoidTools::bump); }

TEST(RuneUsing, FrontEndEntriesAndVoidExtensions) {
    // A negative Int is written as its 32 bits, so -1 becomes eight F digits.
    EXPECT_EQ(shown(run("using StringTools; [(255).hex(4), (-1).hex()]")), "Array:[00FF,FFFFFFFF]");
    // Declined: isEof, other Int methods, a receiver Lambda cannot iterate.
    EXPECT_EQ(failure("using StringTools; (1).isEof()"), "thrown:Null Function Pointer");
    EXPECT_EQ(failure("using Lambda; (1).count()"), "thrown:Null Function Pointer");
    VoidTools::calls = 0;
    // A static that returns nothing still counts as applied: the script sees null, and the counter
    // proves that bump ran exactly once.
    EXPECT_EQ(shown(run("using test.rune.VoidTools; 'x'.bump()")), "null");
    EXPECT_EQ(VoidTools::calls, 1);
}

}  // namespace
}  // namespace hscript_test
