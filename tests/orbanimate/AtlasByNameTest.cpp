/*
 * Drives the atlas classes through lookup by name, to check that their constructors, properties,
 * methods, enumerations and static functions are registered and convert the arguments they get. A
 * class or enumeration is found by its full name, values are built or parsed from JSON text, and
 * the result is read back by field name. `callStatic` reaches the static functions, and
 * `loggedError` turns a logged error into text that can be compared. Within a test the calls often
 * build on each other: the timeline, the records and the symbol parameters keep what earlier lines
 * changed.
 */
#include <gtest/gtest.h>

#include "orb/system/debug/log/LogStyle.h"
#include "orbanimate/animate/OrbAnim.h"
#include "orbanimate/animate/OrbElement.h"
#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/animate/OrbTimeline.h"
#include "orbanimate/data/AtlasEnums.h"
#include "orbanimate/effects/OrbTint.h"
#include "runtime/Record.h"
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
    // Constructed without arguments, the parameters still have a loop mode, because the
    // constructor fills in its default.
    EXPECT_EQ(rt::getProperty(parameters, "loop").toString(), "Loop");

    // A layer with `Clpb` but no `LT` becomes a clipped layer that carries the name of its mask.
    const rt::Ref<OrbLayer> clipped = OrbLayer::fromJSON(rt::Json::parse(R"({"LN":"a","Clpb":"mask"})"));
    EXPECT_EQ(rt::getProperty(rt::Value(clipped), "type").toString(), "Clipped(mask)");
    // When `LT` is present it decides the type, and `Clpb` is passed over.
    const rt::Ref<OrbLayer> clipper = OrbLayer::fromJSON(rt::Json::parse(R"({"LN":"b","LT":"x","Clpb":"mask"})"));
    EXPECT_EQ(rt::getProperty(rt::Value(clipper), "type").toString(), "Clipper");

    const rt::EnumInfo* layerType = rt::EnumInfo::byName("orbanimate.data.LayerType");
    // Stops the test here if the lookup fails, since the next lines use the pointer.
    ASSERT_TRUE(layerType);
    EXPECT_EQ(layerType->indexOf("Folder"), 3);
    // `Clipped` carries a mask name, so creating it with no arguments has to throw instead of
    // leaving the name empty.
    EXPECT_THROW(layerType->create(layerType->indexOf("Clipped"), {}), rt::Error);
    ASSERT_TRUE(rt::EnumInfo::byName("orbanimate.data.SymbolT"));
    EXPECT_EQ(rt::EnumInfo::byName("orbanimate.data.Loop")->indexOf("SingleFrame"), 2);
}

// Made by name with the constructor's four arguments; the symbol type decides the loop mode a
// movie clip or a button may have, and null takes the default.
TEST(AtlasByName, SymbolParametersTakeTheirFourArguments) {
    const rt::ClassInfo* c = rt::ClassInfo::byName("orbanimate.animate.SymbolParameters");
    const rt::EnumInfo* type = rt::EnumInfo::byName("orbanimate.data.SymbolT");
    const rt::EnumInfo* loop = rt::EnumInfo::byName("orbanimate.data.Loop");
    const auto t = [&](const char* name) { return rt::Value(type->value(type->indexOf(name))); };
    const auto l = [&](const char* name) { return rt::Value(loop->value(loop->indexOf(name))); };
    struct Case {
        std::vector<rt::Value> args;
        const char* type;
        const char* loop;
    };
    // A movie clip turns PlayOnce into Loop and a button turns Loop into SingleFrame, while a
    // graphic keeps what it is given. A null type counts as Graphic, so the last row keeps
    // SingleFrame.
    const Case cases[] = {
        {{"sym", "inst", t("Graphic"), l("PlayOnce")}, "Graphic", "PlayOnce"},
        {{"sym", "inst", t("MovieClip"), l("PlayOnce")}, "MovieClip", "Loop"},
        {{"sym", "inst", t("Button"), l("Loop")}, "Button", "SingleFrame"},
        {{"sym", rt::Value(), rt::Value(), rt::Value()}, "Graphic", "Loop"},
        {{"sym", "inst", rt::Value(), l("SingleFrame")}, "Graphic", "SingleFrame"},
    };
    for (const Case& k : cases) {
        const rt::Value p = c->construct(k.args);
        EXPECT_EQ(rt::getField(p, "name").toString(), "sym");
        // Argument 1 is the instance name; null has to come out as an empty string and not as
        // null.
        EXPECT_EQ(rt::getField(p, "instance").toString(), k.args[1].isNull() ? "" : "inst");
        EXPECT_EQ(rt::getField(p, "type").toString(), k.type);
        EXPECT_EQ(rt::getField(p, "loop").toString(), k.loop);
    }
}

// Calls a static function by class and function name. An unknown class gives the text "no class",
// so the null class pointer is not used for the call.
rt::Value callStatic(const char* cls, const char* name, std::vector<rt::Value> args) {
    const rt::ClassInfo* info = rt::ClassInfo::byName(cls);
    if (!info) return rt::Value("no class");
    return rt::callMethod(rt::Value(info), name, args);
}

// The error an atlas operation logs, or "" when it logs none.
template <class F>
std::string loggedError(F f) {
    // The error style is made to throw, which turns the logged line into an exception whose value
    // is that line. The style object is shared, so the switch is turned off again after the call.
    LogStyle::ERROR->throwException = true;
    std::string line;
    try {
        f();
    } catch (const rt::Error& e) {
        line = e.value().toString();
    }
    LogStyle::ERROR->throwException = false;
    return line;
}

TEST(AtlasByName, TimelineLayers) {
    const rt::Value t = rt::ClassInfo::byName("orbanimate.animate.OrbTimeline")->construct({});
    const auto call = [&](const char* name, std::vector<rt::Value> args) { return rt::callMethod(t, name, args); };
    // A string in first place is taken as the layer, and with no position it goes to the front, so
    // B and then A gives A, B.
    call("add", {"B"});
    call("add", {"A"});
    // Position -1 counts from the end and inserts before the last layer, giving A, mid, B.
    call("add", {-1, "mid"});
    // A position past the end appends, and a null name makes an unnamed layer.
    call("add", {5, rt::Value()});
    EXPECT_EQ(call("getListNames", {}).toString(), "[A,mid,B,null]");
    EXPECT_EQ(rt::getProperty(t, "length").toInt(), 4);
    EXPECT_EQ(rt::getField(call("get", {rt::Value()}), "name").isNull(), true);  // the first unnamed layer
    EXPECT_EQ(rt::getField(call("get", {1}), "name").toString(), "mid");
    // A negative index finds nothing in `get`, although `add` accepts one as a position.
    EXPECT_TRUE(call("get", {-1}).isNull());
    // The first call succeeds and leaves "mid" hidden, which is the state that makes the same call
    // on the next line log an error.
    EXPECT_EQ(loggedError([&] { call("hide", {1}); }), "");
    EXPECT_EQ(loggedError([&] { call("hide", {1}); }), "[ERROR] The layer called \"mid\" is already hidden!");
    EXPECT_EQ(loggedError([&] { call("show", {"A"}); }), "[ERROR] The layer called \"A\" is not hidden!");
    // An index out of range is reported as if it were a name.
    EXPECT_EQ(loggedError([&] { call("show", {9}); }), "[ERROR] There's no layer called \"9\"!");
    // Null removes the unnamed layer, just as it finds it in `get`.
    EXPECT_FALSE(call("remove", {rt::Value()}).isNull());
    // `remove` does not take a number as an index the way `get` does: 0 matches no layer, null is
    // returned, and the front layer is still in the list below.
    EXPECT_EQ(loggedError([&] { EXPECT_TRUE(call("remove", {0}).isNull()); }), "[ERROR] There's no layer called \"0\"!");
    EXPECT_EQ(call("getListNames", {}).toString(), "[A,mid,B]");
    // 3.5 is neither a name nor a layer, and it is refused with an exception, not a logged error.
    EXPECT_THROW(call("add", {0, 3.5}), rt::Error);
    EXPECT_TRUE(rt::callMethod(rt::Value(OrbTimeline::staticClass()), "fromJSON", std::vector<rt::Value>{rt::Value()})
                    .isNull());
    const rt::Value layer = rt::callMethod(rt::Value(OrbLayer::staticClass()), "fromJSON",
                                           std::vector<rt::Value>{rt::Json::parse(R"({"LN":"made"})")});
    EXPECT_EQ(rt::getField(layer, "name").toString(), "made");
    // Here the functions are only looked up, which proves that they are registered without running
    // them.
    for (const char* cls : {"orbanimate.animate.OrbElement", "orbanimate.animate.OrbKeyFrame"})
        EXPECT_NE(rt::ClassInfo::byName(cls)->findStatic("fromJSON"), nullptr) << cls;
}

// The controller's loop mode and symbol type written by name go through the current instance's
// setters.
TEST(AtlasByName, ControllerLoopAndTypeSetters) {
    const rt::Value anim = rt::ClassInfo::byName("orbanimate.animate.OrbAnim")->construct({});
    // With no current instance the setter has nothing to write to and must simply return.
    rt::setProperty(anim, "loopType", rt::Value(rt::EnumInfo::byName("orbanimate.data.Loop")->value(1)));  // no instance
    // The test keeps its own reference to the parameters, so it can see the changes that the
    // controller makes through the element.
    auto parameters = rt::make<SymbolParameters>("s", "", SymbolT::Graphic, Loop::Loop);
    rt::setField(anim, "curInstance", rt::Value(rt::make<OrbElement>(std::nullopt, parameters)));
    // Index 1 is PlayOnce. A graphic may have that mode, so it is stored as given.
    rt::setProperty(anim, "loopType", rt::Value(rt::EnumInfo::byName("orbanimate.data.Loop")->value(1)));
    EXPECT_EQ(parameters->loop, Loop::PlayOnce);
    // Index 1 is MovieClip. Setting the type also corrects the loop mode, which the line before
    // had left at PlayOnce.
    rt::callMethod(anim, "set_symbolType", std::vector<rt::Value>{rt::EnumInfo::byName("orbanimate.data.SymbolT")->value(1)});
    EXPECT_EQ(parameters->type, SymbolT::MovieClip);
    EXPECT_EQ(parameters->loop, Loop::Loop);  // a movie clip loops
    EXPECT_EQ(rt::getProperty(anim, "symbolType").toString(), "MovieClip");
}

// Colour effects given by script: values of the enumeration become runtime effects, runtime
// effects stay as they are, null is no effect.
TEST(AtlasByName, ColorEffectValues) {
    const rt::EnumInfo* effects = rt::EnumInfo::byName("orbanimate.data.ColorEffect");
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->indexOf("Advanced"), 4);
    // `Tint` takes a colour and a multiplier, so one argument is too few and throws.
    EXPECT_THROW(effects->create(effects->indexOf("Tint"), {rt::Value(1)}), rt::Error);

    const rt::Value parameters = rt::ClassInfo::byName("orbanimate.animate.SymbolParameters")->construct({});
    // The property write runs the setter, which converts the enumeration value; the field read
    // after it shows the runtime effect that was stored.
    rt::setProperty(parameters, "colorEffect",
                    rt::Value(effects->create(effects->indexOf("Tint"), {rt::Value(0xFF0000), rt::Value(0.5)})));
    const auto* tint = rt::getField(parameters, "colorEffect").as<OrbTint>();
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->multiplier, 0.5);
    // Index 0 is the value for no effect, and it clears the tint set above.
    rt::setProperty(parameters, "colorEffect", rt::Value(effects->value(0)));
    EXPECT_TRUE(rt::getField(parameters, "colorEffect").isNull());
    auto own = rt::make<OrbTint>(0x00FF00u, 1.0);
    rt::setProperty(parameters, "colorEffect", rt::Value(own));
    // The stored effect is the same object and not a copy, so later changes to `own` are seen by
    // the parameters.
    EXPECT_EQ(rt::getField(parameters, "colorEffect").rawObject(), own.get());
    // Text is no effect. It replaces the tint stored just before with null, where ignoring the
    // write would have left that tint in place.
    rt::setProperty(parameters, "colorEffect", rt::Value("text"));
    EXPECT_TRUE(rt::getField(parameters, "colorEffect").isNull());

    const rt::Value keyframe = rt::ClassInfo::byName("orbanimate.animate.OrbKeyFrame")->construct({});
    rt::setProperty(keyframe, "colorEffect", rt::Value(effects->create(effects->indexOf("Alpha"), {rt::Value(0.25)})));
    EXPECT_NE(rt::getField(keyframe, "colorEffect").rawObject(), nullptr);
}

// The records' accessors, called by name with the record first; the write accessors store under
// the short key.
TEST(AtlasByName, RecordAccessors) {
    // This record uses only the long keys, so reading `I` below has to fall back on "index".
    const rt::Value frame = rt::Json::parse(R"({"color":{"M":"AD"},"index":2})");
    const char* frameClass = "orbanimate.data._AnimationData.Frame_Impl_";
    EXPECT_EQ(callStatic(frameClass, "get_I", {frame}).toInt(), 2);
    const rt::Value color = rt::Json::parse(R"({"M":"T"})");
    // The setter returns the value it stored. From then on the short key is found first, and the
    // long "color" entry keeps its old contents.
    EXPECT_EQ(callStatic(frameClass, "set_C", {frame, color}).rawObject(), color.rawObject());
    EXPECT_EQ(callStatic(frameClass, "get_C", {frame}).rawObject(), color.rawObject());
    EXPECT_EQ(rt::getField(rt::getField(frame, "color"), "M").toString(), "AD");

    const rt::Value layer = rt::Json::parse(R"({"Frames":[{"I":0}]})");
    const char* layersClass = "orbanimate.data._AnimationData.Layers_Impl_";
    // Null is not written. The call returns what the record already holds, here the single frame
    // under the long key "Frames".
    EXPECT_EQ(callStatic(layersClass, "set_FR", {layer, rt::Value()}).asArray()->items.size(), 1u);
    EXPECT_EQ(callStatic(layersClass, "set_FR", {layer, rt::Json::parse("[1,2]")}).asArray()->items.size(), 2u);
    // A null record gives null back instead of throwing, even for a write accessor.
    EXPECT_EQ(callStatic("orbanimate.data._AnimationData.Timeline_Impl_", "set_L", {rt::Value(), rt::Value()}).isNull(),
              true);

    const rt::Value filters = rt::Json::parse(R"({"GF":{"BLX":4},"GlowFilter_2":{},"AdjustColorFilter":{"H":1}})");
    const char* filtersClass = "orbanimate.data._AnimationData.Filters_Impl_";
    // The accessors chain: the filter found under its short key is itself the record for the next
    // call. Below, `get_ACF` finds its filter under the long key instead.
    EXPECT_EQ(callStatic("orbanimate.data._AnimationData.BlurFilter_Impl_", "get_BLX",
                         {callStatic(filtersClass, "get_GF", {filters})})
                  .toFloat(),
              4);
    EXPECT_EQ(callStatic("orbanimate.data._AnimationData.AdjustColorFilter_Impl_", "get_H",
                         {callStatic(filtersClass, "get_ACF", {filters})})
                  .toFloat(),
              1);
}

// The functions of AnimationData, called by name: the field rule with a script's key list, the
// colour text, and colour effects and filters from their records.
TEST(AtlasByName, AnimationDataFunctions) {
    const char* data = "orbanimate.data.AnimationData";
    const rt::Value record = rt::Json::parse(R"({"SYMBOL_name":"long","M":"T","TC":"#FF0000","TM":0.5})");
    const rt::Value keys = rt::Json::parse(R"(["SN","SYMBOL_name"])");
    // Without a value this reads: the keys are tried in order, "SN" is absent, and the long key
    // supplies the result.
    EXPECT_EQ(callStatic(data, "setFieldBool", {record, keys}).toString(), "long");
    // With a value it writes under the first key in the list and returns the value; the entry
    // under the long key stays.
    EXPECT_EQ(callStatic(data, "setFieldBool", {record, keys, "short"}).toString(), "short");
    EXPECT_EQ(rt::getField(record, "SN").toString(), "short");
    EXPECT_EQ(rt::getField(record, "SYMBOL_name").toString(), "long");
    // A null record yields null even when there is a value to store.
    EXPECT_TRUE(callStatic(data, "setFieldBool", {rt::Value(), keys, "x"}).isNull());
    // The text is read as hexadecimal after the "#", and null counts as 0.
    EXPECT_EQ(callStatic(data, "colorFromString", {"#00FF10"}).toInt(), 0x00FF10);
    EXPECT_EQ(callStatic(data, "colorFromString", {rt::Value()}).toInt(), 0);

    // "M" with the value "T" selects a tint, built from `TC` and `TM`: #FF0000 is 16711680 in
    // decimal.
    const rt::Value tint = callStatic(data, "fromColorJson", {record});
    EXPECT_EQ(tint.toString(), "Tint(16711680,0.5)");
    EXPECT_NE(callStatic(data, "parseColorEffect", {tint}).as<OrbTint>(), nullptr);
    // Null, text and a number are not effects, and each gives null without throwing.
    for (const rt::Value& none : {rt::Value(), rt::Value("text"), rt::Value(3)})
        EXPECT_TRUE(callStatic(data, "parseColorEffect", {none}).isNull()) << none.toString();
    // One filter record becomes a list with one entry, while a null record gives null and not an
    // empty list.
    const rt::Value filters = callStatic(data, "fromFilterJson", {rt::Json::parse(R"({"BLF":{"BLX":4,"BLY":4}})")});
    ASSERT_NE(filters.asArray(), nullptr);
    EXPECT_EQ(filters.asArray()->items.size(), 1u);
    EXPECT_TRUE(callStatic(data, "fromFilterJson", {rt::Value()}).isNull());
}

}  // namespace
