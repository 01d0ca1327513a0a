/*
 * Tests the animation model from its JSON records up to timed playback. The first tests serve the
 * fixture's atlas and build whole sprites from it; the rest parse small JSON literals and need no
 * served files. Many cases sit in tables that hold an input beside its expected results, and a
 * failing row prints its input or name. The playback tests generate a controller and step it by
 * hand with elapsed seconds, so the fraction of a frame left by one update carries into the next.
 */
#include <gtest/gtest.h>

#include <map>

#include "AtlasFixture.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/data/AnimationData.h"
#include "orbanimate/data/AnimationRecords.h"
#include "orbanimate/effects/OrbTint.h"
#include "runtime/Json.h"
#include "runtime/Record.h"

namespace {

using AtlasModel = AtlasFixture;
using orbanimate::data::Frame;
using orbanimate::data::SymbolData;

// A one-line summary of the loaded model: every symbol, layer, keyframe and element.
std::string describe(const OrbAnim& anim) {
    std::string text;
    // By name, whatever order the dictionary keeps.
    std::map<std::string, OrbSymbol*> symbols;
    for (const auto& [key, value] : anim.symbolDictionary->entries()) symbols[key] = value.as<OrbSymbol>();
    for (const auto& [key, symbol] : symbols) {
        text += key + "(" + symbol->name + "," + std::to_string(symbol->get_length()) + "):";
        for (const rt::Ref<OrbLayer>& layer : symbol->timeline->getList()) {
            text += " " + layer->name.value_or("-") + "[";
            for (const rt::Ref<OrbKeyFrame>& keyframe : layer->_keyframes) {
                // The C marks a keyframe with a colour effect, so a tint lost in loading changes
                // the summary.
                text += keyframe->name.value_or("") + keyframe->toString() + (keyframe->colorEffect ? "C" : "");
                for (const rt::Ref<OrbElement>& element : keyframe->getList()) {
                    const OrbMatrix& m = *element->matrix;
                    // std::to_string prints a double with six decimals, which is why a scale of 4
                    // is expected below as 4.000000.
                    text += "<" + element->bitmap.value_or("") +
                            (element->symbol ? element->symbol->name.value_or("?") : "") + " " +
                            std::to_string(m.a) + "," + std::to_string(m.d) + "," + std::to_string(m.tx) + ">";
                }
            }
            text += "]";
        }
        text += ";";
    }
    return text + anim.metadata->name.value_or("-") + "@" + std::to_string(anim.framerate);
}

TEST_F(AtlasModel, ShortAndLongKeysLoadTheSameModel) {
    serve();
    auto fromShort = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
    auto fromLong = rt::make<OrbAnimate>(0, 0, std::string("atlas:long"));
    const std::string model = describe(*fromShort->anim);
    EXPECT_EQ(model, describe(*fromLong->anim));
    // Two keyframes of 2 frames each give "main" its length of 4. Only the tinted one carries the
    // C.
    EXPECT_NE(model.find("main(main,4): L[start{index: 0, duration: 2}<box 4.000000,4.000000,0.000000>"
                         "tinted{index: 2, duration: 2}C<box "),
              std::string::npos)
        << model;
    EXPECT_NE(model.find("box(box,2): sprites[{index: 0, duration: 1}<red 1.000000,1.000000,0.000000>"),
              std::string::npos)
        << model;
    EXPECT_NE(model.find("Stage@10"), std::string::npos) << model;
}

TEST_F(AtlasModel, SettingsRecord) {
    serve();
    const auto settings = [](std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
        return rt::Value(rt::make<rt::Record>(fields));
    };
    struct Case {
        const char* name;
        rt::Value settings;
        double framerate;
        bool antialiasing, reversed;
    };
    // The atlas runs at 10 frames a second, so 10 means the record left the rate alone.
    // Antialiasing is switched on before the settings are applied, so the rows expecting false
    // show that a record without that field turns it off.
    const Case cases[] = {
        {"frame rate", settings({{"FrameRate", rt::Value(12)}}), 12, false, false},
        {"frame rate 0 is the atlas's", settings({{"FrameRate", rt::Value(0)}, {"Antialiasing", true}}), 10, true,
         false},
        {"reversed", settings({{"Reversed", true}}), 10, false, true},
        {"empty", settings({}), 10, false, false},
    };
    for (const Case& c : cases) {
        auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
        sprite->set_antialiasing(true);
        sprite->setTheSettings(c.settings);
        EXPECT_DOUBLE_EQ(sprite->anim->framerate, c.framerate) << c.name;
        EXPECT_EQ(sprite->antialiasing, c.antialiasing) << c.name;
        EXPECT_EQ(sprite->anim->get_reversed(), c.reversed) << c.name;
    }
    const rt::Ref<OrbBasePoint> offset = OrbBasePoint::get(3, 4);
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"), settings({{"Offset", rt::Value(offset)}}));
    // Compares references: the sprite must hold the very point it was given, not an equal copy.
    EXPECT_EQ(sprite->offset, offset);
    // The origin is the stage instance's transformation point itself.
    sprite->origin->set(5, 6);
    EXPECT_DOUBLE_EQ(sprite->anim->curInstance->symbol->transformationPoint->x, 5);
}

TEST(AtlasRecords, FieldLookupUnderShortAndLongKeys) {
    const rt::Value both = rt::Json::parse(R"({"SN": null, "SYMBOL_name": "long"})");
    const rt::Value longOnly = rt::Json::parse(R"({"SYMBOL_name": "long"})");
    const rt::Value empty = rt::Json::parse(R"({"": "fallback"})");
    EXPECT_EQ(SymbolData::get_SN(both), std::nullopt) << "a present short key hides the long one";
    EXPECT_EQ(SymbolData::get_SN(longOnly), "long");
    EXPECT_EQ(SymbolData::get_SN(empty), "fallback");
    EXPECT_EQ(SymbolData::get_SN(rt::Value()), std::nullopt);
    EXPECT_TRUE(AnimationData::setFieldBool(rt::Value(), {"SN", "SYMBOL_name"}, rt::Value("x")).isNull());
    // The write goes to the first key of the pair. The long key keeps its old value, but later
    // reads find the short one first.
    AnimationData::setFieldBool(longOnly, {"SN", "SYMBOL_name"}, rt::Value("short"));
    EXPECT_EQ(SymbolData::get_SN(longOnly), "short");
    EXPECT_EQ(longOnly.asRecord()->get("SYMBOL_name").toString(), "long");

    const rt::Value frame = rt::Json::parse(R"({"DU": 2.9, "index": "7 frames", "N": 12, "E": {"a": 1}})");
    // Loosely typed fields are converted: 2.9 is cut to 2, text gives its leading number 7, and
    // the number 12 becomes text. The index is found under its long key while the others use short
    // ones.
    EXPECT_EQ(Frame::get_DU(frame), 2);
    EXPECT_EQ(Frame::get_I(frame), 7);
    EXPECT_EQ(Frame::get_N(frame), "12");
    EXPECT_FALSE(Frame::get_E(frame)) << "an object where an array belongs reads as null";
    EXPECT_EQ(Frame::get_DU(rt::Json::parse("{}")), 0);

    // Keyframes placed or lasting beyond the frame range are refused, not overflowed.
    const rt::Ref<OrbLayer> layer = OrbLayer::fromJSON(rt::Json::parse(
        R"({"LN":"l","FR":[{"I":0,"DU":2},{"I":2,"DU":2000000000},{"I":2000000000,"DU":1},{"I":2,"DU":1}]})"));
    // The second and third keyframes are refused, one for its duration and one for its index. The
    // last still fits after the first, so two remain and the length is 2 + 1 = 3.
    ASSERT_EQ(layer->_keyframes.size(), 2u);
    EXPECT_EQ(layer->get_length(), 3);
}

TEST(AtlasRecords, ColoursAndColourEffects) {
    EXPECT_EQ(AnimationData::colorFromString("#FF8000"), 0xFF8000);
    // The first character is dropped whatever it is, so without a # the digits left are F8000.
    EXPECT_EQ(AnimationData::colorFromString("FF8000"), 0xF8000);
    EXPECT_EQ(AnimationData::colorFromString(""), 0);
    EXPECT_EQ(AnimationData::colorFromString("#"), 0);
    EXPECT_EQ(AnimationData::colorFromString(std::nullopt), 0);
    // Too many digits stop at the largest int32_t instead of wrapping round.
    EXPECT_EQ(AnimationData::colorFromString("#FFFFFFFFFF"), INT32_MAX);

    const ColorEffect tint = AnimationData::fromColorJson(rt::Json::parse(R"({"M":"T","TC":"#00FF00","TM":0.4})"));
    EXPECT_EQ(tint.kind, ColorEffect::Tint);
    EXPECT_EQ(tint.color, 0x00FF00);
    const rt::Ref<OrbColorEffect> effect = AnimationData::parseColorEffect(tint);
    ASSERT_TRUE(dynamic_cast<OrbTint*>(effect.get()));
    const platform::ColorTransform& t = effect->__create();
    // A tint of 0.4 keeps 1 - 0.4 = 0.6 of the old colour and adds 0.4 of the tint's: 255 * 0.4 =
    // 102 for green.
    EXPECT_DOUBLE_EQ(t.redMultiplier, 0.6);
    EXPECT_DOUBLE_EQ(t.greenOffset, 102);
    // An unknown mode reads as no effect, and no effect gives a null object, so callers must check
    // before using it.
    EXPECT_EQ(AnimationData::fromColorJson(rt::Json::parse(R"({"M":"Blur"})")).kind, ColorEffect::None);
    EXPECT_FALSE(AnimationData::parseColorEffect(ColorEffect()));
}

TEST(AtlasRecords, SymbolInstanceSettings) {
    struct Case {
        const char* json;
        SymbolT type;
        Loop loop;
        bool reverse;
        int32_t firstFrame, blendMode;
        const char* instance;
    };
    // An R after the loop code sets reverse, as in POR and LPR. The symbol type then overrides the
    // loop: with LP given as PO, a button holds a single frame and a movie clip loops, here also
    // ignoring its first frame of 4. The unrecognised type "Button" falls back to a graphic. A
    // name such as _bl5_arm carries the blend mode 5 and leaves "arm" as the instance name;
    // without that prefix the blend mode is 10.
    const Case cases[] = {
        {R"({"SN":"s","LP":"POR","FF":3})", SymbolT::Graphic, Loop::PlayOnce, true, 3, 10, ""},
        {R"({"SN":"s","LP":"playonce"})", SymbolT::Graphic, Loop::PlayOnce, false, 0, 10, ""},
        {R"({"SN":"s","LP":"LPR"})", SymbolT::Graphic, Loop::Loop, true, 0, 10, ""},
        {R"({"SN":"s","LP":"SF","FF":2})", SymbolT::Graphic, Loop::SingleFrame, false, 2, 10, ""},
        {R"({"SN":"s","ST":"Button"})", SymbolT::Graphic, Loop::Loop, false, 0, 10, ""},
        {R"({"SN":"s","ST":"B","LP":"PO"})", SymbolT::Button, Loop::SingleFrame, false, 0, 10, ""},
        {R"({"SN":"s","ST":"MC","LP":"PO","FF":4,"IN":"_bl5_arm"})", SymbolT::MovieClip, Loop::Loop, false, 0, 5,
         "arm"},
        {R"({"SN":"s","ST":"movieclip","IN":"hand"})", SymbolT::MovieClip, Loop::Loop, false, 0, 10, "hand"},
    };
    for (const Case& c : cases) {
        const rt::Value record = rt::Json::parse(std::string(R"({"SI":)") + c.json + "}");
        const rt::Ref<OrbElement> element = OrbElement::fromJSON(record);
        const SymbolParameters& p = *element->symbol;
        EXPECT_EQ(p.type, c.type) << c.json;
        EXPECT_EQ(p.loop, c.loop) << c.json;
        EXPECT_EQ(p.reverse, c.reverse) << c.json;
        EXPECT_EQ(p.firstFrame, c.firstFrame) << c.json;
        EXPECT_EQ(p.blendMode, c.blendMode) << c.json;
        EXPECT_EQ(p.instance, c.instance) << c.json;
    }
}

// Turning an instance into a graphic drops its cached bitmap's frame and its blend mode.
TEST(AtlasRecords, GraphicTypeDropsTheFilterFrame) {
    auto p = rt::make<SymbolParameters>("s", "_bl9_", SymbolT::MovieClip, Loop::Loop);
    // Both values are set while the instance is still a movie clip, so the change of type has
    // something to drop.
    p->set_blendMode(9);
    p->_filterFrame = rt::make<OrbFrame>();
    p->set_type(SymbolT::Graphic);
    EXPECT_EQ(p->_filterFrame, nullptr);
    EXPECT_EQ(p->blendMode, SymbolParameters::NORMAL_BLEND);
    EXPECT_EQ(SymbolParameters::platformBlend(9), platform::BlendMode::MULTIPLY);
    EXPECT_EQ(SymbolParameters::platformBlend(10), platform::BlendMode::NORMAL);
    // A number with no blend mode of its own falls back to normal.
    EXPECT_EQ(SymbolParameters::platformBlend(99), platform::BlendMode::NORMAL);
}

TEST(AtlasRecords, ElementMatrices) {
    struct Case {
        const char* json;
        std::vector<double> matrix;  // a, b, c, d, tx, ty
    };
    // The 4x4 matrix is stored row by row: a and b are entries 0 and 1, c and d are 4 and 5, and
    // tx and ty are 12 and 13. In the object form the digits are row and column, so m30 is tx, and
    // the order of the keys does not matter. A bitmap inside a symbol instance supplies only a
    // position, leaving the other four at 0. An array cut short after six entries still gives the
    // scale, with tx and ty at 0.
    const Case cases[] = {
        {R"({"ASI":{"N":"arm","POS":{"x":10,"y":20}}})", {1, 0, 0, 1, 10, 20}},
        {R"({"ASI":{"N":"arm","M3D":[2,0.5,0,0, 0.25,3,0,0, 0,0,1,0, 7,8,0,1]}})", {2, 0.5, 0.25, 3, 7, 8}},
        {R"({"ASI":{"N":"arm","M3D":{"m33":1,"m31":8,"m30":7,"m00":2,"m01":0.5,"m10":0.25,"m11":3,
            "m02":0,"m03":0,"m12":0,"m13":0,"m20":0,"m21":0,"m22":1,"m23":0,"m32":0}}})",
         {2, 0.5, 0.25, 3, 7, 8}},
        {R"({"SI":{"SN":"s","bitmap":{"N":"x","Position":{"x":3,"y":4}}}})", {0, 0, 0, 0, 3, 4}},
        {R"({"ASI":{"N":"arm","M3D":[2,0,0,0,0,2]}})", {2, 0, 0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        const rt::Ref<OrbElement> element = OrbElement::fromJSON(rt::Json::parse(c.json));
        const OrbMatrix& m = *element->matrix;
        // Exact comparison works because every number in the table has an exact binary form.
        EXPECT_EQ((std::vector<double>{m.a, m.b, m.c, m.d, m.tx, m.ty}), c.matrix) << c.json;
    }
}

// A controller over one symbol "s" of `frames` frames (one keyframe each, the first labelled
// "first" and the third "third"), played as the stage instance at 10 frames a second.
rt::Ref<OrbAnim> controllerOf(int frames, const char* loop) {
    std::string keyframes;
    // With 0 frames the loop adds nothing and the layer has an empty keyframe list, which the
    // bounds test relies on.
    for (int i = 0; i < frames; ++i)
        keyframes += std::string(i ? "," : "") + R"({"I":)" + std::to_string(i) + R"(,"DU":1)" +
                     (i == 0 ? R"(,"N":"first")" : i == 2 ? R"(,"N":"third")" : "") + "}";
    // "STI" places "s" as the stage instance, and its "LP" decides how the frame setter and
    // stepping treat the ends.
    const std::string json = R"({"AN":{"N":"anim","SN":"s","TL":{"L":[{"LN":"a","FR":[)" + keyframes +
                             R"(]}]},"STI":{"SI":{"SN":"s","LP":")" + loop + R"(","TRP":{"x":0,"y":0}}}},)"
                             R"("MD":{"FRT":10}})";
    auto anim = rt::make<OrbAnim>(nullptr, rt::Json::parse(json));
    return anim;
}

TEST(AtlasPlayback, FrameSetterBoundsByLoopMode) {
    struct Case {
        const char* loop;
        int32_t frames, written, stored;
    };
    // Looping wraps past the end, 19 - 2 * 8 = 3, but a negative frame goes to the last one, 7,
    // and not to the remainder 3. Playing once clamps to 0-7, and a single frame is stored
    // unchecked. With no frames, looping gives 0 while playing once gives length - 1 = -1.
    const Case cases[] = {
        {"LP", 8, -5, 7}, {"LP", 8, 19, 3}, {"PO", 8, -5, 0}, {"PO", 8, 19, 7}, {"SF", 8, 19, 19},
        {"LP", 0, 5, 0}, {"PO", 0, 5, -1},
    };
    for (const Case& c : cases) {
        const rt::Ref<OrbAnim> anim = controllerOf(c.frames, c.loop);
        EXPECT_EQ(anim->set_curFrame(c.written), c.stored) << c.loop << " " << c.frames << " " << c.written;
        EXPECT_EQ(anim->get_curFrame(), c.stored);
    }
}

TEST(AtlasPlayback, SteppingSignalsAndLabels) {
    std::vector<int32_t> frames;
    int completes = 0;
    // Makes a listener that counts calls when the target is an int and records the first argument
    // otherwise. It holds the target by reference, so the target must outlive the controller's use
    // of it.
    const auto count = [](auto& target) {
        return rt::Value(rt::makeFunction("listener", -1, [&target](std::span<const rt::Value> args) {
            // Chosen at compile time, since ++ does not compile for a vector nor push_back for an
            // int.
            if constexpr (std::is_same_v<std::decay_t<decltype(target)>, int>) {
                ++target;
            } else {
                target.push_back(args[0].toInt());
            }
            return rt::Value();
        }));
    };

    // Looping, 4 frames, from frame 3, 0.25 s: two steps to 0 and 1, no completion.
    rt::Ref<OrbAnim> anim = controllerOf(4, "LP");
    anim->onFrame->add(count(frames));
    anim->onComplete->add(count(completes));
    anim->play();
    anim->set_curFrame(3);
    anim->update(0.25);
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(completes, 0);
    // 0.25 s less two steps of 0.1 s leaves 0.05 s for the next update.
    EXPECT_NEAR(anim->_tick, 0.05, 1e-9);

    // Play once, 3 frames, 0.95 s: nine steps ending on 2, then paused with one completion.
    frames.clear();
    anim = controllerOf(3, "PO");
    anim->onFrame->add(count(frames));
    anim->onComplete->add(count(completes));
    int firstLabel = 0, thirdLabel = 0;
    ASSERT_TRUE(anim->addCallbackTo("third", count(thirdLabel)));
    ASSERT_TRUE(anim->addCallbackTo("first", count(firstLabel)));
    // The same callback object cannot be added to a label twice. A label that does not exist is
    // refused as well.
    EXPECT_FALSE(anim->addCallbackTo("third", anim->getFrameLabel("third")->callbacks->items[0]));
    EXPECT_FALSE(anim->addCallbackTo("missing", count(firstLabel)));
    anim->play();
    anim->update(0.95);
    // Steps go on reporting the last frame while the elapsed time is used up: one onto frame 1,
    // then eight onto frame 2. The completion still comes only once.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(thirdLabel, 8) << "every step onto the label's first frame fires it";
    // Playback began on frame 0 without stepping onto it, so its label never fires.
    EXPECT_EQ(firstLabel, 0);
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_TRUE(anim->get_finished());
    anim->update(1);
    EXPECT_EQ(completes, 1) << "a finished animation stands still";

    // Playing it again restarts it; reversed it starts from the end.
    anim->play("", false, true);
    EXPECT_EQ(anim->get_curFrame(), 2);
    // 0.05 + 0.1 = 0.15 s is enough for one step, backwards from 2 to 1. The update on the
    // finished animation added nothing to the remainder.
    anim->update(0.1);  // with the 0.05 s left from before
    EXPECT_EQ(anim->get_curFrame(), 1);
    // Jumping to a label moves the frame without pausing.
    anim->goToFrameLabel("third");
    EXPECT_EQ(anim->get_curFrame(), 2);
    EXPECT_TRUE(anim->isPlaying);
}

TEST(AtlasPlayback, NamedAnimationsFromSymbolsAndIndices) {
    rt::Ref<OrbAnim> anim = controllerOf(6, "LP");
    // The arguments after the indices are the frame rate and whether to loop.
    anim->addBySymbolIndices("evens", "s", {0, 2, 4}, 0, false);
    // The name is "s" followed by one backslash, and it must still find the symbol "s".
    anim->addBySymbol("whole", "s\\", 24);
    // An unknown symbol registers nothing and does not throw.
    anim->addBySymbol("nothing", "zzz");
    EXPECT_TRUE(anim->getByName("nothing").isNull());
    ASSERT_FALSE(anim->getByName("evens").isNull());

    anim->play("evens");
    EXPECT_EQ(anim->get_length(), 3);
    EXPECT_DOUBLE_EQ(anim->framerate, 10) << "a frame rate of 0 is the atlas's";
    EXPECT_EQ(anim->get_loopType(), Loop::PlayOnce);
    anim->set_curFrame(1);
    // No time passes, so the frame stays at 1, but the update runs before the nested instance's
    // frame is read.
    anim->update(0);
    // Frame 1 of the new symbol shows frame 2 of "s".
    const rt::Ref<OrbKeyFrame> shown = anim->get_curSymbol()->timeline->get(0)->get(1);
    // The indices are 0, 2, 4, so entry 1 shows frame 2 of the source symbol.
    EXPECT_EQ(shown->getList()[0]->symbol->_curFrame, 2);

    anim->play("whole");
    EXPECT_EQ(anim->get_curSymbol()->name, "s");
    EXPECT_DOUBLE_EQ(anim->framerate, 24);
    // Switching animations starts at frame 0 instead of keeping the 1 set on "evens".
    EXPECT_EQ(anim->get_curFrame(), 0);
    // "anim" is the name the JSON gives the animation itself, and playing it returns to the stage
    // instance.
    anim->play("anim");
    EXPECT_EQ(anim->curInstance, anim->stageInstance);

    anim->destroy();
    // The getters must still answer after destruction, with no symbol and frame 0.
    EXPECT_FALSE(anim->get_curSymbol());
    EXPECT_EQ(anim->get_curFrame(), 0);
}

}  // namespace
