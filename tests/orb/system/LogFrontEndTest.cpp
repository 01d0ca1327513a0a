#include <gtest/gtest.h>

#include "orb/OrbG.h"
#include "runtime/Error.h"

namespace {

// Sets `throwException` on a style for one test.
struct Raising {
    rt::Ref<LogStyle> style;
    explicit Raising(rt::Ref<LogStyle> s) : style(std::move(s)) { style->throwException = true; }
    ~Raising() { style->throwException = false; }
};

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
        EXPECT_EQ(raised([] { OrbG::log->warn("a<b"); }), "[WARNING] a&lt;b");
    }
    {
        Raising r(LogStyle::NORMAL);
        auto items = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, rt::Value(), "x"});
        EXPECT_EQ(raised([&] { OrbG::log->add(rt::Value(items)); }), "1 null x");
        EXPECT_EQ(raised([] { OrbG::log->advanced("&\"'>"); }), "&amp;\"'&gt;");
    }
}

TEST(LogStyle, LogAndHtmlForms) {
    auto empty = rt::make<rt::Array>();
    auto blank = rt::make<rt::Array>(std::initializer_list<rt::Value>{""});
    auto hi = rt::make<rt::Array>(std::initializer_list<rt::Value>{"hi"});
    EXPECT_EQ(LogStyle::NOTICE->toLogString(empty.get()), "[NOTICE] ");
    EXPECT_EQ(LogStyle::NOTICE->toLogString(blank.get()), "[NOTICE] ");
    EXPECT_EQ(LogStyle::WARNING->toHtmlString(hi.get()), "<font size='12' color='#D9F85C'>[WARNING] hi</font>");
    LogStyle all("", "FFFFFF", 12, true, true, true);
    EXPECT_EQ(all.toHtmlString(hi.get()), "<u><i><b><font size='12' color='#FFFFFF'>hi</font></b></i></u>");
}

}  // namespace
