#include <gtest/gtest.h>

#include "main/ApplicationMain.h"
#include "runtime/Record.h"

namespace {

TEST(ApplicationMain, WindowOfTheGameAndConfigurationFields) {
    platform::WindowAttributes window = ApplicationMain::windowAttributes();
    EXPECT_EQ(window.title, "Hollowtinkers : Zezud Of Murrowmere");
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    EXPECT_TRUE(window.resizable);
    EXPECT_TRUE(window.allowHighDPI);
    EXPECT_FALSE(window.context.vsync);
    EXPECT_TRUE(window.context.depth && window.context.stencil);
    EXPECT_FALSE(window.x.has_value());

    auto config = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"width", 800}, {"vsync", true}, {"type", "software"}, {"x", 5}, {"rootPath", "data"}, {"unknown", 1}});
    ApplicationMain::applyConfig(*config, window);
    EXPECT_EQ(window.width, 800);
    EXPECT_TRUE(window.context.vsync);
    EXPECT_EQ(window.context.type, "software");
    EXPECT_EQ(window.x, 5);
    EXPECT_EQ(window.height, 720);
}

}  // namespace
