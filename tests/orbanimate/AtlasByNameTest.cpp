#include <gtest/gtest.h>

#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/data/AtlasEnums.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Json.h"

namespace {

TEST(AtlasByName, ClassesFieldsAndEnumerations) {
    const std::vector<rt::Value> name{rt::Value("arm")};
    const rt::Value element = rt::ClassInfo::byName("orbanimate.animate.OrbElement")->construct(name);
    EXPECT_EQ(rt::getProperty(element, "bitmap").toString(), "arm");
    const rt::Value parameters = rt::ClassInfo::byName("orbanimate.animate.SymbolParameters")->construct({});
    rt::setProperty(parameters, "firstFrame", rt::Value(3));
    EXPECT_EQ(rt::getProperty(parameters, "firstFrame").toInt(), 3);
    EXPECT_EQ(rt::getProperty(parameters, "loop").toString(), "Loop");

    const rt::Ref<OrbLayer> clipped = OrbLayer::fromJSON(rt::Json::parse(R"({"LN":"a","Clpb":"mask"})"));
    EXPECT_EQ(rt::getProperty(rt::Value(clipped), "type").toString(), "Clipped(mask)");
    const rt::Ref<OrbLayer> clipper = OrbLayer::fromJSON(rt::Json::parse(R"({"LN":"b","LT":"x","Clpb":"mask"})"));
    EXPECT_EQ(rt::getProperty(rt::Value(clipper), "type").toString(), "Clipper");

    const rt::EnumInfo* layerType = rt::EnumInfo::byName("orbanimate.data.LayerType");
    ASSERT_TRUE(layerType);
    EXPECT_EQ(layerType->indexOf("Folder"), 3);
    EXPECT_THROW(layerType->create(layerType->indexOf("Clipped"), {}), rt::Error);
    ASSERT_TRUE(rt::EnumInfo::byName("orbanimate.data.SymbolT"));
    EXPECT_EQ(rt::EnumInfo::byName("orbanimate.data.Loop")->indexOf("SingleFrame"), 2);
}

}  // namespace
