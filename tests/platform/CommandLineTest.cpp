/*
 * Feeds option strings to CommandLine::applyWindowOptions and checks which WindowAttributes fields
 * change; parsed() starts each case from 1280 by 720, so a refused value shows as the untouched
 * preset.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

namespace {

using platform::CommandLine;
using platform::WindowAttributes;

WindowAttributes parsed(std::vector<std::string> arguments) {
    WindowAttributes window;
    window.width = 1280;
    window.height = 720;
    CommandLine::applyWindowOptions(arguments, window);
    return window;
}

TEST(CommandLine, WindowOptionsAndParameters) {
    EXPECT_EQ(parsed({"--window-width=800"}).width, 800);
    EXPECT_FALSE(parsed({"--window-fullscreen=yes"}).fullscreen);
    EXPECT_TRUE(parsed({"--window-fullscreen='true'"}).fullscreen);
    // A name without "=", a "=" without a name and a value that is no number are all passed over,
    // leaving 720.
    EXPECT_EQ(parsed({"--window-height", "=3", "--window-height=x"}).height, 720);
    // The last repeat wins, and quotes around a value are dropped even when they don't match.
    EXPECT_EQ(parsed({"--window-width=640", "--window-width=\"900'"}).width, 900);
    EXPECT_FALSE(parsed({"--window-stencil-buffer=false"}).context.stencil);
    EXPECT_FALSE(parsed({"--window-hardware=false"}).context.hardware);
    EXPECT_EQ(parsed({"--window-renderer=opengl"}).context.type, "opengl");
    EXPECT_EQ(parsed({"--window-background=null"}).context.background, 0u);
    EXPECT_EQ(parsed({"--window-x=-5"}).x, -5);

    const WindowAttributes other = parsed({"--window-title=X", "level=3", "a=b=c"});
    EXPECT_EQ(other.title, "");
    EXPECT_EQ(other.parameters.at("level"), "3");
    EXPECT_EQ(other.parameters.at("a"), "b=c");
    EXPECT_EQ(other.parameters.count("--window-title"), 0u);

    // A parameter that is already set beats the command line.
    WindowAttributes configured;
    configured.parameters["level"] = "1";
    CommandLine::applyWindowOptions({"level=3"}, configured);
    EXPECT_EQ(configured.parameters.at("level"), "1");
}

}  // namespace
