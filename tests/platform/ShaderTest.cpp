/*
 * Pins down how GLSL source text becomes the parameter and input objects of a Shader, how Graphics
 * records fills and draws, and how BlendMode values map to numbers and names. Most shader tests
 * build from the same two texts, kVertex and kFragment, so the expected lists follow the
 * declarations in them. Setting a source scans again at once and may keep, replace or drop
 * parameters, which is why pointers taken before are compared with those found after. The Graphics
 * tests read the recorded commands and value arrays and render nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shader.h"

using namespace platform;

namespace {

// The doubled spaces and the precision word before size, and the commented attribute, are there to
// try the scan. flag is declared here and in kFragment, yet must give a single parameter.
const char* kVertex = R"(attribute vec4 openfl_Position;
attribute float alpha;
// attribute vec4 commentedOut;
uniform mat4 openfl_Matrix;
uniform  highp  vec2 size;
uniform bool flag;
void main() { gl_Position = openfl_Matrix * openfl_Position; })";
const char* kFragment = R"(uniform bool flag;
uniform sampler2D bitmap;
uniform sampler2D mask;
/* uniform float hidden; */
uniform ivec3 cells;
uniform mat3 warp;
uniform float weights[4];
void main() { gl_FragColor = vec4(1.0); })";

}  // namespace

// Five parameters come from the vertex text, then three from the fragment text, which adds no
// second flag. The two samplers are listed as inputs instead. An array counts the components of
// one element, so weights[4] has 1.
TEST(ShaderTest, DeclarationsBecomeParametersAndInputs) {
    Shader shader(kFragment, kVertex);
    struct Expected {
        const char* name;
        ShaderParameterType type;
        ShaderParameter::Kind kind;
        int components;
        bool uniform;
    };
    using T = ShaderParameterType;
    using K = ShaderParameter::Kind;
    const Expected expected[] = {
        {"openfl_Position", T::FLOAT4, K::Float, 4, false}, {"alpha", T::FLOAT, K::Float, 1, false},
        {"openfl_Matrix", T::MATRIX4X4, K::Float, 16, true}, {"size", T::FLOAT2, K::Float, 2, true},
        {"flag", T::BOOL, K::Bool, 1, true},                {"cells", T::INT3, K::Int, 3, true},
        {"warp", T::MATRIX3X3, K::Float, 9, true},           {"weights", T::FLOAT, K::Float, 1, true},
    };
    // Has to stop the test on a mismatch, since the loop indexes parameters() by the expected
    // count.
    ASSERT_EQ(shader.parameters().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ShaderParameter& p = *shader.parameters()[i];
        EXPECT_EQ(p.name(), expected[i].name);
        EXPECT_EQ(p.type(), expected[i].type) << p.name();
        EXPECT_EQ(p.kind(), expected[i].kind) << p.name();
        EXPECT_EQ(p.components(), expected[i].components) << p.name();
        EXPECT_EQ(p.isUniform(), expected[i].uniform) << p.name();
    }
    ASSERT_EQ(shader.inputs().size(), 2u);
    EXPECT_EQ(shader.inputs()[0]->name(), "bitmap");
    EXPECT_EQ(shader.input("mask"), shader.inputs()[1].get());
    EXPECT_EQ(shader.parameter("hidden"), nullptr);
    EXPECT_EQ(shader.parameter("commentedOut"), nullptr);
}

TEST(ShaderTest, RescanKeepsUnchangedParameters) {
    Shader shader(kFragment, kVertex);
    ShaderParameter* flag = shader.parameter("flag");
    ShaderParameter* size = shader.parameter("size");
    // The value shows that the parameter keeps its state through the rescan as well as its
    // address.
    flag->value = {1};
    const uint32_t layout = shader.layoutVersion();
    // Changes size from vec2 to vec3, keeps flag and leaves out the attributes and the matrix, so
    // one text covers a replaced, a kept and a dropped parameter.
    shader.setGlVertexSource("uniform vec3 size;\nuniform bool flag;\nvoid main() {}");
    EXPECT_GT(shader.layoutVersion(), layout);
    EXPECT_EQ(shader.parameter("flag"), flag);
    EXPECT_EQ(flag->value, std::vector<double>{1});
    EXPECT_NE(shader.parameter("size"), size);  // type changed: a new parameter
    EXPECT_EQ(shader.parameter("alpha"), nullptr);
}

TEST(ShaderTest, ShadersOfOneSourceHaveTheirOwnParameters) {
    Shader first(kFragment, kVertex), second(kFragment, kVertex);
    ASSERT_EQ(second.parameters().size(), first.parameters().size());
    ASSERT_EQ(second.inputs().size(), first.inputs().size());
    first.parameter("size")->value = {2, 3};
    EXPECT_NE(second.parameter("size"), first.parameter("size"));
    EXPECT_TRUE(second.parameter("size")->value.empty());
    EXPECT_NE(second.input("mask"), first.input("mask"));
}

// Compares data() addresses rather than contents: they are equal only if both shaders read the
// same stored characters. first is held by pointer so that it can be destroyed halfway through.
TEST(ShaderTest, ShadersOfOneTextShareItUntilOneSetsAnother) {
    auto first = std::make_unique<Shader>(kFragment, kVertex);
    Shader second(kFragment, kVertex);
    EXPECT_EQ(second.glFragmentSource().data(), first->glFragmentSource().data());
    EXPECT_EQ(second.glVertexSource().data(), first->glVertexSource().data());

    const std::string other = "uniform float other;\nvoid main() {}";
    second.setGlFragmentSource(other);
    EXPECT_EQ(second.glFragmentSource(), other);
    EXPECT_EQ(first->glFragmentSource(), kFragment);
    ASSERT_NE(second.parameter("other"), nullptr);
    EXPECT_EQ(first->parameter("other"), nullptr);

    // Set back, it shares the text again; once no shader holds a text, a new one reads it whole.
    second.setGlFragmentSource(kFragment);
    EXPECT_EQ(second.glFragmentSource().data(), first->glFragmentSource().data());
    first.reset();
    second.setGlFragmentSource(other);
    // By now first is gone and second holds other, so neither keeps kFragment's text alive. A
    // leftover reference to the released text would show up here as wrong contents.
    EXPECT_EQ(Shader(kFragment, kVertex).glFragmentSource(), kFragment);
    EXPECT_EQ(Shader().glFragmentSource(), "");
}

// A shader whose scan of the vertex source sets another fragment source, as a script may.
class SwitchingShader : public Shader {
public:
    using Shader::Shader;
    // Scans with a switch pending, which the first processGLData call carries out. An empty string
    // leaves nothing pending and gives a plain rescan.
    void rescanSwitchingTo(std::string fragment) {
        switchTo_ = std::move(fragment);
        scan();
    }

protected:
    void processGLData(const std::string& source, const std::string& storage) override {
        // The exchange empties switchTo_ before the setter runs. The setter scans again and so
        // re-enters this override, which would otherwise switch without end.
        if (!switchTo_.empty()) setGlFragmentSource(std::exchange(switchTo_, {}));
        // Both arguments are references owned by the running scan, so they must still be valid
        // after the switch above has replaced the shader's fragment source.
        Shader::processGLData(source, storage);
    }

private:
    std::string switchTo_;
};

TEST(ShaderTest, AScanReadsTheTextsItStartedWith) {
    SwitchingShader shader(kFragment, kVertex);
    shader.rescanSwitchingTo("uniform float other;\nvoid main() {}");
    // The switch rescans at once; the outer scan then goes on with the fragment text it held.
    EXPECT_NE(shader.parameter("cells"), nullptr);
    EXPECT_NE(shader.input("mask"), nullptr);
    // With no switch pending, the scan starts from the current fragment text, so other appears and
    // cells goes.
    shader.rescanSwitchingTo("");
    EXPECT_NE(shader.parameter("other"), nullptr);
    EXPECT_EQ(shader.parameter("cells"), nullptr);
}

TEST(ShaderTest, GraphicsShaderDeclaresThePlatformNames) {
    GraphicsShader shader;
    for (const char* name : {"openfl_Alpha", "openfl_ColorMultiplier", "openfl_ColorOffset", "openfl_Position",
                             "openfl_TextureCoord", "openfl_Matrix", "openfl_HasColorTransform", "openfl_TextureSize"})
        EXPECT_NE(shader.parameter(name), nullptr) << name;
    EXPECT_NE(shader.input("bitmap"), nullptr);
}

TEST(GraphicsTest, ShaderFillSnapshotsValuesAndInputs) {
    auto shader = rt::make<Shader>(kFragment, kVertex);
    auto first = rt::make<BitmapData>(1, 1);
    shader->parameter("alpha")->value = {0.5, 0.25};
    shader->input("bitmap")->input = first;
    Graphics g;
    // The snapshot is taken here; the two assignments that follow must not reach the recorded
    // fill.
    g.beginShaderFill(shader);
    shader->parameter("alpha")->value = {1.0};
    shader->input("bitmap")->input = rt::make<BitmapData>(1, 1);

    ASSERT_EQ(g.fills().size(), 1u);
    const auto& fill = g.fills()[0];
    // Only alpha was given a value, so parameters with empty value lists are not recorded.
    ASSERT_EQ(fill.params.count, 1u);
    // A fill stores ranges, not values: params points into paramValues(), whose entry holds the
    // parameter's index in the shader and a further range into floats(). Here that range has 2
    // numbers, and the one at offset + 1 is 0.25.
    const auto& alpha = g.paramValues()[fill.params.offset];
    EXPECT_EQ(shader->parameters()[alpha.parameter]->name(), "alpha");
    EXPECT_EQ(alpha.values.count, 2u);
    EXPECT_EQ(g.floats()[alpha.values.offset + 1], 0.25);
    EXPECT_EQ(g.inputValues()[fill.inputs.offset].bitmap, first);
}

TEST(GraphicsTest, DrawsNeedAFill) {
    const std::vector<double> rects = {0, 0, 1, 1}, transforms = {1, 0, 0, 1, 0, 0};
    Graphics g;
    g.drawRect(0, 0, 1, 1);
    EXPECT_TRUE(g.empty());
    g.beginFill(0xFF0000, 0.5);
    g.overrideBlendMode(BlendMode::ADD);
    // Four numbers make a rectangle and six a transform, so this is one quad with the identity
    // transform. It is the only draw between beginFill and endFill, hence the single command.
    g.drawQuads(rects, {}, transforms);
    g.endFill();
    g.drawRect(0, 0, 1, 1);
    ASSERT_EQ(g.commands().size(), 1u);
    EXPECT_EQ(g.commands()[0].blend, BlendMode::ADD);
    // Alpha 0.5 becomes 0.5 × 255 = 127.5, rounded up to 128, or 0x80, and goes above the RGB
    // bits.
    EXPECT_EQ(g.fills()[0].argb, 0x80FF0000u);
    g.clear();
    EXPECT_TRUE(g.empty());
}

// Atlas files and scripts give modes by number: the registered enumeration keeps these indices.
TEST(BlendModeTest, FixedNumbering) {
    const char* order[] = {"ADD",     "ALPHA",    "DARKEN", "DIFFERENCE", "ERASE",  "HARDLIGHT", "INVERT",  "LAYER",
                           "LIGHTEN", "MULTIPLY", "NORMAL", "OVERLAY",    "SCREEN", "SHADER",    "SUBTRACT"};
    const rt::EnumInfo* info = rt::EnumInfo::byName("openfl.display.BlendMode");
    ASSERT_NE(info, nullptr);
    for (int i = 0; i < int(std::size(order)); ++i) {
        EXPECT_EQ(info->indexOf(order[i]), i) << order[i];
        EXPECT_EQ(rt::Convert<BlendMode>::fromValue(rt::Value(i)), BlendMode(i)) << order[i];
    }
    EXPECT_EQ(int(BlendMode::NORMAL), 10);
    // A null, one past the last index (14), a negative, a number too large for an int and a string
    // all fall back to NORMAL instead of failing.
    for (const rt::Value& odd : {rt::Value(), rt::Value(15), rt::Value(-1), rt::Value(1e308), rt::Value("add")})
        EXPECT_EQ(rt::Convert<BlendMode>::fromValue(odd), BlendMode::NORMAL) << odd.toString();
}

TEST(BlendModeTest, NamesRoundTrip) {
    for (int i = 0; i <= int(BlendMode::SUBTRACT); ++i) {
        const auto mode = BlendMode(i);
        EXPECT_EQ(blendModeFromName(blendModeName(mode)), mode);
    }
    EXPECT_EQ(blendModeName(BlendMode::HARDLIGHT), "hardlight");
    // Names are matched by exact case, and an unknown one gives no value rather than a default.
    EXPECT_EQ(blendModeFromName("Normal"), std::nullopt);
}
