/*
 * Drives the colour effects and their matrices the way a script does, creating objects by class
 * name and reaching members by text. The helpers construct(), numbers() and errorOf() turn those
 * calls into values that can be compared. The tests cover the adjustment settings, matrix
 * arithmetic with refused and absurd sizes, and the transform object each effect owns. That
 * object's identity matters throughout: writing the property copies values into it, while reading
 * hands out the object itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "orbanimate/effects/AdjustColor.h"
#include "orbanimate/effects/OrbAdvanced.h"
#include "platform/geom/ColorTransformObject.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

using rt::Value;

Value construct(const char* cls, std::vector<Value> args = {}) {
    const rt::ClassInfo* info = rt::ClassInfo::byName(cls);
    // An unknown class throws a standard error, which errorOf does not catch. A misspelt name
    // therefore fails the test instead of passing for the error it expects.
    if (!info) throw std::runtime_error(std::string("no class ") + cls);
    return info->construct(args);
}

// Anything but an array gives an empty list, so an empty result alone does not tell null from an
// array without items.
std::vector<double> numbers(const Value& list) {
    std::vector<double> out;
    if (const rt::Array* a = list.asArray())
        for (const Value& v : a->items) out.push_back(v.toFloat());
    return out;
}

// An empty string means that nothing was thrown, so comparing the result with "" asks whether the
// call failed at all.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "";
}

// Four rows of five, one row for each output channel: the ones at 0, 6, 12 and 18 pass each
// channel through unchanged, and the fifth value of each row is the offset.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// The adjust-colour settings written by name; hue 0 after another hue is the identity again.
TEST(ColorEffectsByName, AdjustColorSettings) {
    const Value adjust = construct("orbanimate.effects.AdjustColor");
    EXPECT_TRUE(numbers(rt::callMethod(adjust, "calculateFinalFlatArray", {})).empty());
    EXPECT_TRUE(rt::callMethod(adjust, "calculateFinalFlatArray", {}).isNull());
    // Zero counts as a setting made. All four are needed before a matrix is given, even when none
    // of them changes the colour.
    for (const char* setting : {"hue", "brightness", "contrast", "saturation"}) rt::setProperty(adjust, setting, 0);
    EXPECT_EQ(numbers(rt::callMethod(adjust, "calculateFinalFlatArray", {})), kIdentity);
    rt::setProperty(adjust, "hue", 90);
    EXPECT_NE(numbers(rt::callMethod(adjust, "calculateFinalFlatArray", {})), kIdentity);
    // Each write replaces the hue matrix and does not turn the earlier one further, so 0 after 90
    // leaves no trace.
    rt::setProperty(adjust, "hue", 0);
    EXPECT_EQ(numbers(rt::callMethod(adjust, "calculateFinalFlatArray", {})), kIdentity);
    EXPECT_EQ(rt::getProperty(adjust, "hue").toFloat(), 0);  // write-only: nothing kept
    rt::setProperty(adjust, "brightness", 10);
    const std::vector<double> bright = numbers(rt::callMethod(adjust, "calculateFinalFlatArray", {}));
    ASSERT_EQ(bright.size(), 20u);
    // Index 4 is the offset of the red row, and a brightness of 10 adds 20 there.
    EXPECT_EQ(bright[4], 20);
    const Value deltas = rt::getProperty(Value(AdjustColor::staticClass()), "s_arrayOfDeltaIndex");
    ASSERT_NE(deltas.asArray(), nullptr);
    // One entry for each whole contrast from 0 to 100.
    EXPECT_EQ(deltas.asArray()->items.size(), 101u);
    EXPECT_NE(rt::getField(adjust, "m_finalMatrix").rawObject(), nullptr);
}

TEST(ColorEffectsByName, MatrixArithmetic) {
    const Value a = construct("orbanimate.effects.DynamicMatrix", {3, 3});
    const Value b = construct("orbanimate.effects.DynamicMatrix", {3, 3});
    EXPECT_EQ(rt::callMethod(a, "getWidth", {}).toInt(), 3);
    EXPECT_EQ(rt::callMethod(a, "getHeight", {}).toInt(), 3);
    // The results are kept in a. Identity times b is b, so the cell at (0, 1) becomes 4, and
    // adding b makes it 4 + 4 = 8.
    rt::callMethod(a, "loadIdentity", {});
    rt::callMethod(b, "setValue", std::vector<Value>{0, 1, 4});
    EXPECT_TRUE(rt::callMethod(a, "multiply", std::vector<Value>{b}).toBool());
    EXPECT_EQ(rt::callMethod(a, "getValue", std::vector<Value>{0, 1}).toFloat(), 4);
    EXPECT_TRUE(rt::callMethod(a, "add", std::vector<Value>{b}).toBool());
    EXPECT_EQ(rt::callMethod(a, "getValue", std::vector<Value>{0, 1}).toFloat(), 8);
    // A null operand, or one whose size does not fit, is refused with false and raises no error.
    // The 8 read further down shows that a kept its values.
    EXPECT_FALSE(rt::callMethod(a, "add", std::vector<Value>{Value()}).toBool());
    EXPECT_FALSE(rt::callMethod(a, "multiply", std::vector<Value>{construct("orbanimate.effects.ColorMatrix")}).toBool());
    rt::callMethod(a, "create", std::vector<Value>{0, 5});  // refused: keeps its values
    EXPECT_EQ(rt::callMethod(a, "getValue", std::vector<Value>{0, 1}).toFloat(), 8);
    ASSERT_NE(rt::getField(a, "m_matrix").asArray(), nullptr);
    EXPECT_EQ(rt::getField(a, "m_matrix").asArray()->items.size(), 3u);
    EXPECT_EQ(rt::getField(Value(DynamicMatrix::staticClass()), "MATRIX_ORDER_APPEND").toInt(), 1);
    EXPECT_EQ(numbers(rt::callMethod(construct("orbanimate.effects.ColorMatrix"), "getFlatArray", {})), kIdentity);
}

// Sizes and rows written by name apart, or absurd sizes, never reach past the values held.
TEST(ColorEffectsByName, MatrixWritesByNameStayInside) {
    const Value m = construct("orbanimate.effects.ColorMatrix");
    // Only the two numbers change here, and the rows keep their real size. The cell (9999, 9999)
    // is then within the stated size but has no value behind it: reading it gives 0, and writing
    // it must do nothing.
    rt::setField(m, "m_width", 100000);
    rt::setField(m, "m_height", 100000);
    EXPECT_EQ(rt::callMethod(m, "getValue", std::vector<Value>{9999, 9999}).toFloat(), 0);
    rt::callMethod(m, "setValue", std::vector<Value>{9999, 9999, 1});
    EXPECT_FALSE(rt::callMethod(m, "multiply", std::vector<Value>{m}).toBool());
    rt::callMethod(m, "loadIdentity", {});
    // With no rows left at all, the flat form must still come back as an array.
    rt::setField(m, "m_matrix", Value(rt::make<rt::Array>()));
    EXPECT_TRUE(rt::callMethod(m, "getFlatArray", {}).asArray() != nullptr);
    // A size of this order must end in a runtime error that a script can catch, from create and
    // from the constructor alike. 100000 by 100000 would already be ten thousand million values.
    EXPECT_NE(errorOf([&] { rt::callMethod(m, "create", std::vector<Value>{1e9, 1e9}); }), "");
    EXPECT_NE(errorOf([] { construct("orbanimate.effects.DynamicMatrix", {100000, 100000}); }), "");
}

TEST(ColorEffectsByName, EffectsKeepTheirTransforms) {
    auto given = rt::make<platform::ColorTransformObject>();
    given->redOffset = 40;
    const Value advanced = construct("orbanimate.effects.OrbAdvanced", {Value(given)});
    given->redOffset = 0;  // copied in, not kept
    EXPECT_EQ(advanced.as<OrbAdvanced>()->c_Transform->redOffset, 40);
    EXPECT_EQ(rt::getField(rt::getProperty(advanced, "colorTransform"), "redOffset").toFloat(), 40);
    // Called by name, __create returns the transform as an object whose fields a script can read.
    EXPECT_EQ(rt::getField(rt::callMethod(advanced, "__create", {}), "redOffset").toFloat(), 40);
    auto other = rt::make<platform::ColorTransformObject>();
    other->alphaMultiplier = 0.5;
    rt::setProperty(advanced, "colorTransform", Value(other));
    EXPECT_EQ(advanced.as<OrbAdvanced>()->c_Transform->alphaMultiplier, 0.5);
    // The argument left out arrives as null, and there is no transform to copy from.
    EXPECT_EQ(errorOf([] { construct("orbanimate.effects.OrbAdvanced"); }), "Null Object Reference");
    // The plain effect starts with an identity transform, whose multipliers are 1.
    EXPECT_EQ(rt::getField(rt::getField(construct("orbanimate.effects.OrbColorEffect"), "c_Transform"), "redMultiplier")
                  .toFloat(),
              1);
}

// What a script reads of an effect is the effect's transform itself: every read gives the same
// object, and a field changed through it is what the effect draws with.
TEST(ColorEffectsByName, ReadsGiveTheEffectsOwnTransform) {
    struct Case {
        const char* cls;
        std::vector<Value> args;
    };
    const Case cases[] = {{"orbanimate.effects.OrbColorEffect", {}},
                          {"orbanimate.effects.OrbAlpha", {0.5}},
                          {"orbanimate.effects.OrbAdvanced", {Value(rt::make<platform::ColorTransformObject>())}}};
    for (const Case& c : cases) {
        const Value effect = construct(c.cls, c.args);
        const Value read = rt::getField(effect, "c_Transform");
        EXPECT_EQ(rt::getField(effect, "c_Transform"), read) << c.cls;
        // Holds for an effect that works out its transform from a setting, such as OrbAlpha at
        // 0.5, as well as for one that was given it: the values are written into the existing
        // object and no new one is put in its place.
        EXPECT_EQ(rt::callMethod(effect, "__create", {}), read) << c.cls;
        rt::setField(read, "blueOffset", Value(12));
        // The write went through the object the script had read, and the C++ side sees it when it
        // asks for the transform.
        EXPECT_EQ(effect.as<OrbColorEffect>()->__create().blueOffset, 12) << c.cls;
    }
    const Value advanced = construct("orbanimate.effects.OrbAdvanced", {Value(rt::make<platform::ColorTransformObject>())});
    const Value own = rt::getProperty(advanced, "colorTransform");
    // The property, the field and the getter all lead to one object.
    EXPECT_EQ(own, rt::getField(advanced, "c_Transform"));
    EXPECT_EQ(rt::callMethod(advanced, "get_colorTransform", {}), own);
    rt::setField(own, "redMultiplier", Value(0.25));
    EXPECT_EQ(advanced.as<OrbAdvanced>()->__create().redMultiplier, 0.25);
    // Writing the property still copies the values into the same object.
    auto other = rt::make<platform::ColorTransformObject>();
    other->greenOffset = 9;
    rt::setProperty(advanced, "colorTransform", Value(other));
    // A script that took the object earlier still holds the right one after the write, and sees
    // the new offset of 9 through it.
    EXPECT_EQ(rt::getProperty(advanced, "colorTransform"), own);
    EXPECT_EQ(rt::getField(own, "greenOffset").toFloat(), 9);
    // A script that clears the field leaves an effect that still draws, with a fresh identity.
    const Value tint = construct("orbanimate.effects.OrbTint", {0xFF0000, 0.5});
    rt::setField(tint, "c_Transform", Value());
    rt::setField(tint, "renderDirty", Value(true));
    // The tint's red is 0xFF, or 255, and half of that is 127.5, which rounds to 128. An untouched
    // identity would have 0 here, so the tint really was worked out again on the new object.
    EXPECT_EQ(tint.as<OrbColorEffect>()->__create().redOffset, 128);
}

}  // namespace

namespace {

// Every name the colour effects, matrices and adjustment list is reachable on its class.
TEST(ColorEffectsByName, EveryListedNameIsReachable) {
    // Each entry lists what its class adds. OrbTint, for instance, is not asked again for
    // c_Transform, nor ColorMatrix for getValue, which stand under the classes they extend.
    const struct {
        const char* cls;
        std::vector<const char*> instance, statics;
    } classes[] = {
        {"orbanimate.effects.OrbColorEffect", {"renderDirty", "c_Transform", "process", "__create"}, {}},
        {"orbanimate.effects.OrbTint", {"tint", "multiplier", "set_tint", "set_multiplier"}, {}},
        {"orbanimate.effects.OrbAlpha", {"alpha", "set_alpha"}, {}},
        {"orbanimate.effects.OrbBrightness", {"brightness", "set_brightness"}, {}},
        {"orbanimate.effects.OrbAdvanced", {"colorTransform", "get_colorTransform", "set_colorTransform"}, {}},
        {"orbanimate.effects.DynamicMatrix",
         {"m_width", "m_height", "m_matrix", "create", "getWidth", "getHeight", "getValue", "setValue", "loadIdentity",
          "loadZeros", "multiplyNumber", "add", "multiply"},
         {"MATRIX_ORDER_PREPEND", "MATRIX_ORDER_APPEND"}},
        {"orbanimate.effects.ColorMatrix",
         {"lumR", "lumG", "lumB", "setBrightnessMatrix", "setContrastMatrix", "setSaturationMatrix", "setHueMatrix",
          "getFlatArray"},
         {}},
        {"orbanimate.effects.AdjustColor",
         {"m_brightnessMatrix", "m_contrastMatrix", "m_saturationMatrix", "m_hueMatrix", "m_finalMatrix", "brightness",
          "contrast", "saturation", "hue", "set_brightness", "set_contrast", "set_saturation", "set_hue",
          "allValuesAreSet", "calculateFinalMatrix", "calculateFinalFlatArray"},
         {"s_arrayOfDeltaIndex"}},
    };
    for (const auto& c : classes) {
        const rt::ClassInfo* info = rt::ClassInfo::byName(c.cls);
        // The loops below use the pointer, so a missing class stops the test, while a missing
        // member is reported and the rest are still checked.
        ASSERT_NE(info, nullptr) << c.cls;
        for (const char* name : c.instance) EXPECT_NE(info->findInstance(name), nullptr) << c.cls << "." << name;
        for (const char* name : c.statics) EXPECT_NE(info->findStatic(name), nullptr) << c.cls << "." << name;
    }
}

}  // namespace
