#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../sprite/SpriteFixture.h"
#include "orb/addons/display/OrbRuntimeShader.h"
#include "orb/system/debug/log/LogStyle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

using RuntimeShaderDraw = SpriteFixture;

// The warning a typed access logs, or "<nothing>", read by making the warning style raise.
template <class F>
std::string warning(F access) {
    // The style is shared by everything that logs, so the flag is raised only around the access.
    // The throw leaves the access at its first warning, whose text is then taken from the error's
    // value.
    LogStyle::WARNING->throwException = true;
    std::string text = "<nothing>";
    try {
        access();
    } catch (const rt::Error& e) {
        text = e.value().toString();
    }
    LogStyle::WARNING->throwException = false;
    return text;
}

// Compares two colours byte by byte and allows a difference of 2 in each, as blending on the GL
// may round: 0xFF01FECC passes for 0xFF00FFCC. The bytes are cast to int first, because an
// unsigned difference below zero would wrap round to a huge number.
bool near(uint32_t got, uint32_t expected) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2) return false;
    return true;
}

// A mod's inverting shader: the standard header, one uniform of its own, its own main.
const char* const kInvert = R"(#pragma header
uniform float strength;
void main(void)
{
	vec4 color = orb_texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = vec4(mix(color.rgb, color.a - color.rgb, strength), color.a);
})";

TEST(OrbRuntimeShader, PragmasExpandToTheStandardTexts) {
    struct Case {
        std::string given, starts, ends;
    };
    const std::string& header = OrbRuntimeShader::BASE_FRAGMENT_HEADER;
    const Case cases[] = {
        {"", header.substr(0, header.find('\n')), "openfl_TextureCoordv);\n\t\t}"},
        {"void main(void) { gl_FragColor = vec4(1.0); }", "void main(void)", "}"},
        {"#pragma header\n#pragma header", header, header},
        {"void main(void) {\n#pragma body\n}", "void main(void) {\nvec4 color = texture2D", "\t\t}\n}"},
    };
    for (const Case& c : cases) {
        OrbRuntimeShader shader(c.given);
        const std::string& text = shader.glFragmentSource();
        EXPECT_TRUE(text.starts_with(c.starts)) << c.given;
        EXPECT_TRUE(text.ends_with(c.ends)) << c.given;
    }
    OrbRuntimeShader plain("void main(void) { gl_FragColor = vec4(1.0); }");
    EXPECT_EQ(plain.input("bitmap"), nullptr);
    EXPECT_EQ(plain.parameter("hasTransform"), nullptr);
    // The default vertex text is expanded too. The last search spans the opening brace and the
    // first assignment, so it also fails if anything comes between them.
    const std::string vertex = OrbRuntimeShader().glVertexSource();
    EXPECT_TRUE(vertex.starts_with(OrbRuntimeShader::BASE_VERTEX_HEADER));
    EXPECT_NE(vertex.find("attribute float alpha;"), std::string::npos);
    EXPECT_NE(vertex.find("{\n\t\t\topenfl_Alphav = openfl_Alpha;"), std::string::npos);
}

TEST(OrbRuntimeShader, ReplacedStaticsReachOnlyLaterTexts) {
    OrbRuntimeShader before;
    const std::string saved = OrbRuntimeShader::BASE_FRAGMENT_HEADER;
    rt::setField(rt::Value(OrbRuntimeShader::staticClass()), "BASE_FRAGMENT_HEADER", rt::Value("uniform float mine;"));
    OrbRuntimeShader after;
    // Restored before the checks below. As the later shader still shows the replaced header after
    // this, its text must have been expanded when it was constructed, not when it is read.
    OrbRuntimeShader::BASE_FRAGMENT_HEADER = saved;
    EXPECT_TRUE(after.glFragmentSource().starts_with("uniform float mine;"));
    EXPECT_TRUE(before.glFragmentSource().starts_with("varying float openfl_Alphav;"));
    // The scan runs on the expanded text, so a uniform that comes only from the replaced header is
    // a parameter as well.
    EXPECT_NE(after.parameter("mine"), nullptr);
}

TEST(OrbRuntimeShader, TypedAccessByNameWarnsForMissingOrOtherKinds) {
    OrbRuntimeShader shader("#pragma header\nuniform float u;\nuniform int n;\nuniform float list[4];\n"
                            "uniform sampler2D extra;\nvoid main(void) {}");
    shader.setFloat("u", 0.25);
    EXPECT_EQ(shader.getFloat("u"), 0.25);
    shader.setInt("n", 7);
    EXPECT_EQ(shader.getInt("n"), 7);
    shader.setBool("hasTransform", true);
    EXPECT_EQ(shader.getBool("hasTransform"), true);
    // Three values go into a list declared with four places; they are stored as given, neither
    // padded nor refused.
    auto values = rt::make<rt::Array>(std::initializer_list<rt::Value>{1.5, 2.5, 3.5});
    shader.setFloatArray("list", values);
    EXPECT_EQ(shader.getFloatArray("list")->items, values->items);
    auto picture = rt::make<platform::BitmapData>(2, 2);
    shader.setSampler2D("extra", picture);
    EXPECT_EQ(shader.getSampler2D("extra"), picture);
    // A single-value getter on a list reads its first item, here 1.5.
    EXPECT_EQ(shader.getFloat("list"), 1.5);

    struct Case {
        std::function<void()> access;
        std::string warning;
    };
    // A name of another kind gets the same warning as a missing one: hasTransform exists but is a
    // bool, so the float getter reports it as not found. The message names the kind that was asked
    // for, not the kind declared.
    const Case cases[] = {
        {[&] { EXPECT_EQ(shader.getFloat("missing"), std::nullopt); }, "[WARNING] Shader float property \"missing\" not found."},
        {[&] { EXPECT_EQ(shader.getFloat("hasTransform"), std::nullopt); }, "[WARNING] Shader float property \"hasTransform\" not found."},
        {[&] { shader.setInt("u", 3); }, "[WARNING] Shader int property \"u\" not found."},
        {[&] { EXPECT_EQ(shader.getBoolArray("n"), nullptr); }, "[WARNING] Shader bool[] property \"n\" not found."},
        {[&] { shader.setIntArray("u", values); }, "[WARNING] Shader int[] property \"u\" not found."},
        {[&] { EXPECT_EQ(shader.getSampler2D("u"), nullptr); }, "[WARNING] Shader sampler2D property \"u\" not found."},
        {[&] { shader.getFloatArray("extra"); }, "[WARNING] Shader float[] property \"extra\" not found."},
    };
    for (const Case& c : cases) EXPECT_EQ(warning(c.access), c.warning);
    // The refused setInt and setIntArray on u left its value alone, and so did the refused read of
    // n.
    EXPECT_EQ(shader.getFloat("u"), 0.25);
    EXPECT_EQ(shader.getInt("n"), 7);
    // A declared parameter without a value reads as 0 or false.
    OrbRuntimeShader fresh("#pragma header\nuniform float u;\nuniform int n;\nuniform bool b;\nvoid main(void) {}");
    EXPECT_EQ(fresh.getFloat("u"), 0.0);
    EXPECT_EQ(fresh.getInt("n"), 0);
    EXPECT_EQ(fresh.getBool("b"), false);
}

// Declarations are read word by word as written: in comments too, a precision word in the
// type's place, single spaces only, and "gl_" names left to the language.
TEST(OrbRuntimeShader, DeclarationScan) {
    // Each line of this text tries one rule of the scan. The shader is made by rt::make because it
    // is wrapped in an rt::Value for the call by name at the end.
    const auto made = rt::make<OrbRuntimeShader>("#pragma header\n// uniform float commented;\n/* uniform int block; */\n"
                            "uniform highp float u;\nuniform  float twoSpaces;\nuniform\tfloat tab;\n"
                            "uniform float gl_Own;\nuniform vec2 list[2];\nvoid main(void) {}");
    OrbRuntimeShader& shader = *made;
    const auto declared = [&](const char* name) { return shader.parameter(name) != nullptr; };
    EXPECT_TRUE(declared("commented"));
    EXPECT_TRUE(declared("block"));
    EXPECT_TRUE(declared("float"));  // "highp" read as the type word
    // With "highp" taken as the type, the next word, "float", became the name, and u was never
    // reached.
    EXPECT_FALSE(declared("u"));
    EXPECT_FALSE(declared("twoSpaces"));
    EXPECT_FALSE(declared("tab"));
    EXPECT_FALSE(declared("gl_Own"));
    // The size in brackets is not part of the name, so list[2] is found as "list".
    EXPECT_TRUE(declared("list"));
    // "highp" is no known type, so the parameter exists without one.
    EXPECT_EQ(shader.parameter("float")->type(), std::nullopt);
    EXPECT_EQ(warning([&] { EXPECT_EQ(shader.getFloat("u"), std::nullopt); }),
              "[WARNING] Shader float property \"u\" not found.");

    // The array accessors store the list given and hand back that same list.
    auto values = rt::make<rt::Array>(std::initializer_list<rt::Value>{1.0, 2.0, 3.0, 4.0});
    shader.setFloatArray("list", values);
    EXPECT_EQ(shader.getFloatArray("list"), values);
    // Setting a single value does not keep the four-item list in use: the next read gives another
    // list, holding one item. Whoever still holds the old list no longer holds the parameter's
    // values.
    shader.setFloat("list", 9);
    EXPECT_NE(shader.getFloatArray("list"), values);
    EXPECT_EQ(shader.getFloatArray("list")->items.size(), 1u);

    // By name, the scan adds the declarations of another text.
    const rt::Value byName(made);
    rt::callMethod(byName, "__processGLData", std::vector<rt::Value>{"uniform float extra;", "uniform"});
    EXPECT_TRUE(declared("extra"));
}

// A list read by name is the parameter's own: what a script writes into it is read back and
// drawn with. Matrix types have the platform's sizes, and a sampler of both texts is one input.
TEST(OrbRuntimeShader, ListsAreStoredAndSizesFollowTheType) {
    const std::string fragment = "#pragma header\nuniform float list[3];\nuniform int counts[2];\nuniform bool flags[2];\n"
                                 "uniform sampler2D tex;\nuniform mat2 m2;\nuniform mat3 m3;\nuniform mat4 m4;\n"
                                 "uniform mat2x3 m23;\nuniform vec3 v3;\nvoid main(void) {}";
    // Declares tex a second time, now in the vertex text, for the count of inputs at the end of
    // this test.
    const std::string vertex = "uniform sampler2D tex;\n" + OrbRuntimeShader::BASE_VERTEX_SOURCE;
    const rt::Value args[] = {rt::Value(fragment), rt::Value(vertex)};
    const rt::Value shader = rt::ClassInfo::byName("orb.addons.display.OrbRuntimeShader")->construct(args);
    const auto call = [&](const char* name, std::vector<rt::Value> a) { return rt::callMethod(shader, name, a); };

    struct ListCase {
        const char *set, *get, *name;
        rt::Value first, written;
    };
    // The written value differs from the first one in every row, so a getter that handed out a
    // copy would fail the read-back.
    const ListCase lists[] = {{"setFloatArray", "getFloatArray", "list", 1.5, 5.0},
                              {"setIntArray", "getIntArray", "counts", 2, 7},
                              {"setBoolArray", "getBoolArray", "flags", false, true}};
    for (const ListCase& c : lists) {
        auto given = rt::make<rt::Array>(std::initializer_list<rt::Value>{c.first, c.first});
        call(c.set, {c.name, rt::Value(given)});
        const rt::Value read = call(c.get, {c.name});
        EXPECT_EQ(read, rt::Value(given)) << c.name;
        read.asArray()->items[0] = c.written;  // a script's a[0] = ...
        EXPECT_EQ(call(c.get, {c.name}), read) << c.name;
        EXPECT_EQ(call(c.get, {c.name}).asArray()->items[0], c.written) << c.name;
    }
    // The single-value getters see what was written into the lists: item 0 went from 1.5 to 5.0,
    // from 2 to 7 and from false to true.
    EXPECT_EQ(call("getFloat", {"list"}), rt::Value(5.0));
    EXPECT_EQ(call("getInt", {"counts"}), rt::Value(7));
    EXPECT_EQ(call("getBool", {"flags"}), rt::Value(true));
    // A list first read after a single value was set is made then and kept.
    call("setFloat", {"list", 0.5});
    // The 0.5 just set has replaced the earlier items, so the list made by this read holds that
    // one value.
    const rt::Value made = call("getFloatArray", {"list"});
    EXPECT_EQ(made.toString(), "[0.5]");
    EXPECT_EQ(call("getFloatArray", {"list"}), made);

    struct SizeCase {
        const char* name;
        int32_t length, arrayLength;
        rt::Value type;
    };
    // A square matrix counts all its values and its columns: mat3 has 9 and 3. The mat2x3 reads 1
    // and 1 although it has a type of its own, and counts[2] also reads 1 and 1, so a declared
    // list size does not show in these fields.
    const SizeCase sizes[] = {{"m2", 4, 2, 12}, {"m3", 9, 3, 16}, {"m4", 16, 4, 20},
                              {"m23", 1, 1, 13}, {"v3", 3, 1, 6},  {"counts", 1, 1, 8}};
    for (const SizeCase& c : sizes) {
        const rt::Value parameter = call("parameter", {c.name});
        EXPECT_EQ(rt::getProperty(parameter, "__length").toInt(), c.length) << c.name;
        EXPECT_EQ(rt::getProperty(parameter, "__arrayLength").toInt(), c.arrayLength) << c.name;
        EXPECT_EQ(rt::getProperty(parameter, "type"), c.type) << c.name;
    }
    EXPECT_TRUE(rt::getProperty(call("parameter", {"flags"}), "__isBool").toBool());
    EXPECT_TRUE(rt::getProperty(call("parameter", {"openfl_Alpha"}), "__isFloat").toBool());
    // openfl_Alpha is a vertex attribute: it is reached as a parameter like the uniforms, and this
    // flag tells the two apart.
    EXPECT_FALSE(rt::getProperty(call("parameter", {"openfl_Alpha"}), "__isUniform").toBool());

    // Both texts declare tex, so a scan that added an input for each declaration would count 2
    // here.
    size_t tex = 0;
    for (const auto& input : shader.as<OrbRuntimeShader>()->inputs()) tex += input->name() == "tex";
    EXPECT_EQ(tex, 1u);
}

TEST(OrbRuntimeShader, ByNameCreationAndAccess) {
    const rt::Value args[] = {rt::Value(kInvert)};
    const rt::Value shader = rt::ClassInfo::byName("orb.addons.display.OrbRuntimeShader")->construct(args);
    ASSERT_NE(shader.as<OrbRuntimeShader>(), nullptr);
    const rt::Value set[] = {rt::Value("strength"), rt::Value(0.5)};
    rt::callMethod(shader, "setFloat", set);
    // The span passes only the first element, the name, from the name and value pair used for the
    // setter.
    EXPECT_EQ(rt::callMethod(shader, "getFloat", std::span(set, 1)), rt::Value(0.5));
    rt::setProperty(shader, "glFragmentSource", rt::Value("#pragma header\nvoid main(void) {}"));
    EXPECT_TRUE(rt::getProperty(shader, "glFragmentSource").toString().starts_with("varying float openfl_Alphav;"));
    EXPECT_EQ(shader.as<OrbRuntimeShader>()->parameter("strength"), nullptr);
}

// A sprite drawn through a mod's shader reaches the frame inverted to the strength asked for; a
// text that does not compile draws nothing and keeps the compiler's message.
TEST_F(RuntimeShaderDraw, ModShaderDrawsAndABrokenOneReportsItsError) {
    window();
    struct Case {
        double strength;
        uint32_t expected;
    };
    // At strength 1 each colour byte becomes alpha minus itself: FF turns to 00, 00 to FF and 33
    // to CC, so 0xFFFF0033 gives 0xFF00FFCC. At strength 0 the mix returns the colour unchanged.
    for (const Case& c : {Case{1.0, 0xFF00FFCC}, Case{0.0, 0xFFFF0033}}) {
        auto sprite = solid(8, 8, 0xFFFF0033);
        auto shader = rt::make<OrbRuntimeShader>(kInvert);
        shader->setFloat("strength", c.strength);
        sprite->shader = shader;
        sprite->setPosition(4, 4);
        sprite->draw();
        auto frame = rendered();
        EXPECT_TRUE(near(frame->getPixel32(6, 6), c.expected)) << std::hex << frame->getPixel32(6, 6);
        // The sprite covers 4 to 11 on both axes, so this pixel lies outside it and must keep the
        // black background.
        EXPECT_EQ(frame->getPixel32(20, 20), 0xFF000000u);
        EXPECT_EQ(shader->lastError(), "");
        // Without this the quads of this case would still be queued when the next one draws.
        camera->clearDrawStack();
    }

    // A script that writes into the list it read changes what is drawn.
    {
        auto sprite = solid(8, 8, 0xFFFF0033);
        auto shader = rt::make<OrbRuntimeShader>(kInvert);
        shader->setFloat("strength", 0.0);
        // The first read makes the list from the 0.0 just set and keeps it. Writing 1.0 into it,
        // with no setter called afterwards, must be enough to invert the sprite.
        shader->getFloatArray("strength")->items[0] = rt::Value(1.0);
        sprite->shader = shader;
        sprite->setPosition(4, 4);
        sprite->draw();
        auto frame = rendered();
        EXPECT_TRUE(near(frame->getPixel32(6, 6), 0xFF00FFCC)) << std::hex << frame->getPixel32(6, 6);
        camera->clearDrawStack();
    }

    // Construction accepts this text, since the scan looks only for declarations; the unknown name
    // matters once the shader is compiled for drawing.
    auto broken = rt::make<OrbRuntimeShader>("#pragma header\nvoid main(void) { gl_FragColor = undeclaredColour; }");
    auto sprite = solid(8, 8, 0xFFFF0033);
    sprite->shader = broken;
    sprite->setPosition(4, 4);
    sprite->draw();
    auto frame = rendered();
    EXPECT_EQ(frame->getPixel32(6, 6), 0xFF000000u);
    // Only the unknown name is searched for, because the rest of a compiler message differs
    // between GL drivers.
    EXPECT_NE(broken->lastError().find("undeclaredColour"), std::string::npos) << broken->lastError();
}

}  // namespace
