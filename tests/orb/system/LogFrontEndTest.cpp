/*
 * Reads what the log produced by making a style throw it: while a style's throwException is on,
 * the logged line arrives as an rt::Error, so a test can compare its exact text. Raising keeps
 * that switch on for one scope and raised() runs the logging call and turns the error back into
 * text. The built-in styles are shared by the tests here, so the switch has to be off again before
 * the next check that expects silence. The other tests compare the styles' fields, the route of
 * redirected traces and the HTML form.
 */
#include <gtest/gtest.h>

#include <array>

#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

// Sets `throwException` on a style for one test.
struct Raising {
    rt::Ref<LogStyle> style;
    // The flag goes up through the member, since s has been moved from by the time the body runs.
    explicit Raising(rt::Ref<LogStyle> s) : style(std::move(s)) { style->throwException = true; }
    // Puts the flag to false, not to an earlier value, so two of these on one style must not
    // overlap: the inner one would end the outer one's effect.
    ~Raising() { style->throwException = false; }
};

// Only rt::Error is caught; another exception type fails the calling test. The fallback text tells
// a call that raised nothing from one that raised an empty line.
std::string raised(const std::function<void()>& logIt) {
    try {
        logIt();
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "<nothing>";
}

TEST(LogFrontEnd, BuiltInStylesAreSilent) {
    EXPECT_NO_THROW(OrbG::log->warn("anything"));
    EXPECT_NO_THROW(OrbG::log->error(rt::Value()));
    EXPECT_NO_THROW(OrbG::log->advanced("x", nullptr, true));
}

TEST(LogFrontEnd, ThrowingStyleRaisesTheEscapedLine) {
    {
        Raising r(LogStyle::WARNING);
        // The prefix stands in front of the message, and the message's < comes out as &lt;.
        EXPECT_EQ(raised([] { OrbG::log->warn("a<b"); }), "[WARNING] a&lt;b");
    }
    {
        Raising r(LogStyle::NORMAL);
        // An array is logged as its items joined by single spaces, with a null item written as the
        // word null.
        auto items = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, rt::Value(), "x"});
        EXPECT_EQ(raised([&] { OrbG::log->add(rt::Value(items)); }), "1 null x");
        // Only &, < and > are escaped here; both kinds of quote pass through unchanged.
        EXPECT_EQ(raised([] { OrbG::log->advanced("&\"'>"); }), "&amp;\"'&gt;");
    }
}

TEST(LogStyle, BuiltInStyles) {
    struct Case {
        rt::Ref<LogStyle> style;
        const char* prefix;
        const char* color;
        bool sounds;  // the beep and a console
    };
    const Case cases[] = {
        {LogStyle::NORMAL, "", "FFFFFF", false},          {LogStyle::WARNING, "[WARNING] ", "D9F85C", true},
        {LogStyle::ERROR, "[ERROR] ", "FF8888", true},      {LogStyle::NOTICE, "[NOTICE] ", "5CF878", false},
        {LogStyle::CONSOLE, "> ", "5A96FA", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style->prefix, c.prefix);
        EXPECT_EQ(c.style->color, c.color) << c.prefix;
        EXPECT_EQ(c.style->size, 12);
        EXPECT_EQ(c.style->errorSound, c.sounds ? rt::Value("orb/sounds/beep") : rt::Value()) << c.prefix;
        EXPECT_EQ(c.style->openConsole, c.sounds) << c.prefix;
        EXPECT_FALSE(c.style->throwException || c.style->bold || c.style->italic || c.style->underlined);
    }
    // By name, a null prefix and colour take the defaults.
    const rt::Value made = rt::ClassInfo::byName("orb.system.debug.log.LogStyle")->construct(std::array{rt::Value(), rt::Value()});
    EXPECT_EQ(rt::getField(made, "prefix"), rt::Value(""));
    EXPECT_EQ(rt::getField(made, "color"), rt::Value("FFFFFF"));
}

// Redirected traces are swallowed as NORMAL lines (raised only when that style raises); turned
// off, the standard output comes back.
TEST(LogFrontEnd, RedirectedTracesAreLoggedThenPrintedAgain) {
    auto infos = rt::make<rt::Record>();
    infos->set("fileName", rt::Value("Main.cpp"));
    infos->set("lineNumber", rt::Value(7));
    infos->set("customParams", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{2, "b"})));
    // Looks up rt::Log::trace() at each call, so the same lambda reaches the log while traces are
    // redirected and the standard output afterwards.
    const auto trace = [&] { rt::callValue(rt::Log::trace(), rt::Value("a"), rt::Value(infos)); };

    rt::setProperty(rt::Value(OrbG::log), "redirectTraces", true);
    EXPECT_TRUE(OrbG::log->redirectTraces);
    testing::internal::CaptureStdout();
    trace();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    {
        Raising r(LogStyle::NORMAL);
        // The custom parameters follow the message, joined by spaces, and the file and line are
        // left out; the printed form below has both and uses commas.
        EXPECT_EQ(raised(trace), "a 2 b");
    }
    // Has to be undone before the last capture, and it also keeps later tests from losing their
    // traces.
    OrbG::log->set_redirectTraces(false);
    testing::internal::CaptureStdout();
    trace();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Main.cpp:7: a, 2, b\n");
}

TEST(LogStyle, LogAndHtmlForms) {
    auto empty = rt::make<rt::Array>();
    auto blank = rt::make<rt::Array>(std::initializer_list<rt::Value>{""});
    auto hi = rt::make<rt::Array>(std::initializer_list<rt::Value>{"hi"});
    // No items and one empty item give the same text, the prefix alone.
    EXPECT_EQ(LogStyle::NOTICE->toLogString(empty.get()), "[NOTICE] ");
    EXPECT_EQ(LogStyle::NOTICE->toLogString(blank.get()), "[NOTICE] ");
    EXPECT_EQ(LogStyle::WARNING->toHtmlString(hi.get()), "<font size='12' color='#D9F85C'>[WARNING] hi</font>");
    // With all three flags on, the font tag is innermost, then b, then i, with u outermost.
    LogStyle all("", "FFFFFF", 12, true, true, true);
    EXPECT_EQ(all.toHtmlString(hi.get()), "<u><i><b><font size='12' color='#FFFFFF'>hi</font></b></i></u>");
}

}  // namespace
