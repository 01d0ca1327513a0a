/*
 * Checks how the path of the audio settings is built from the executable's path, how apply()
 * publishes it in the environment, and that the class is found by name with no fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/ALSoftConfig.h"

TEST(ALSoftConfig, ConfigBesideTheExecutable) {
    // What follows the last separator of either kind is cut, and the rest stays as written.
    EXPECT_EQ(ALSoftConfig::configPath("C:\\Games\\Hx\\Game.exe"), "C:\\Games\\Hx/plugins/alsoft.ini");
    EXPECT_EQ(ALSoftConfig::configPath("D:/play/Game.exe"), "D:/play/plugins/alsoft.ini");
    EXPECT_EQ(ALSoftConfig::configPath("/opt/grooba/grooba"), "/opt/grooba/plugins/alsoft.ini");
    // With no separator the folder is empty, so the path starts at the root.
    EXPECT_EQ(ALSoftConfig::configPath("grooba"), "/plugins/alsoft.ini");

    ALSoftConfig::apply();
    const std::string config = std::getenv("ALSOFT_CONF");
    EXPECT_TRUE(config.ends_with("/tests/plugins/alsoft.ini")) << config;
    EXPECT_EQ(std::string(std::getenv("VLC_PLUGIN_PATH")) + "/alsoft.ini", config);
}

TEST(ALSoftConfig, IsFoundByNameWithNothingToOffer) {
    const rt::ClassInfo* info = rt::ClassInfo::byName("backend.ALSoftConfig");
    ASSERT_TRUE(info);
    EXPECT_TRUE(rt::fieldNames(rt::Value(info)).empty());
}
