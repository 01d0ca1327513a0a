// Editing an atlas's model from code: swapping elements, classic-tween links, the controller's
// label callbacks and adding the symbols of another file.
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "orbanimate/OrbAnimate.h"
#include "orbanimate/animate/OrbLayer.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "platform/filters/GlowFilter.h"

using AtlasEditing = AtlasFixture;

TEST_F(AtlasEditing, SwappedElementTakesTheOldOnesPlace) {
    serve();
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
    OrbSymbol& main = *sprite->anim->get_curSymbol();
    // Holding a reference keeps the element alive after the swap, so the checks below can still
    // look for it by identity.
    const rt::Ref<OrbElement> old = main.getElement(0, 0);
    ASSERT_NE(old, nullptr);
    auto replacement = rt::make<OrbElement>(std::string("blue"));
    main.swapElements(old, replacement);
    EXPECT_EQ(main.getElement(0, 0), replacement);
    EXPECT_EQ(main.getElementIndex(old, 0), -1);
    // The new element was made on its own, so its parent can only have been set by the swap.
    EXPECT_NE(replacement->_parent, nullptr);
    main.swapElements(old, replacement);  // no longer there: reported, nothing changes
    EXPECT_EQ(main.getElement(0, 0), replacement);
}

TEST_F(AtlasEditing, ClassicTweenLinksTheNextKeyframe) {
    serve();
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
    OrbLayer& layer = *sprite->anim->get_curSymbol()->timeline->getList()[0];
    ASSERT_EQ(layer._keyframes.size(), 2u);
    OrbKeyFrame& first = *layer._keyframes[0];
    // The setter makes and clears the link itself; no update or draw is needed in between.
    first.set_classicTween(true);
    EXPECT_EQ(first._tFrame, layer._keyframes[1]);
    first.set_classicTween(false);
    EXPECT_EQ(first._tFrame, nullptr);
    layer._keyframes[1]->set_classicTween(true);
    EXPECT_EQ(layer._keyframes[1]->_tFrame, nullptr);  // the last one has none to follow
}

TEST_F(AtlasEditing, ControllerFindsLabelCallbacksAndAddsSymbols) {
    serve();
    auto sprite = rt::make<OrbAnimate>(0, 0, std::string("atlas:short"));
    OrbAnim& anim = *sprite->anim;
    const rt::Value callback(rt::makeFunction("cb", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
    ASSERT_TRUE(anim.addCallbackTo("tinted", callback));
    // The second argument may be the callback itself or its position among the label's callbacks.
    // One was added, so position 0 finds it and position 1 gives null.
    EXPECT_EQ(anim.getCallbackFrom("tinted", callback), callback);
    EXPECT_EQ(anim.getCallbackFrom("tinted", rt::Value(0)), callback);
    EXPECT_TRUE(anim.getCallbackFrom("tinted", rt::Value(1)).isNull());

    // Another file's symbols join the dictionary; a symbol of the same name is replaced.
    const size_t before = anim.symbolDictionary->size();
    // "extra" is new and "box" is already in the atlas, so two incoming symbols add only one
    // entry. The empty layer list checked below shows that the newer "box" won.
    anim.setSymbols(rt::Json::parse(R"({"AN":{"SN":"extra","TL":{"L":[]}},"SD":{"S":[{"SN":"box","TL":{"L":[]}}]}})"));
    EXPECT_EQ(anim.symbolDictionary->size(), before + 1);
    EXPECT_TRUE(anim.symbolNamed("box")->timeline->getList().empty());

    // Starting without an atlas, the controller has to create its dictionary while adding the
    // symbols.
    OrbAnim fresh(nullptr);
    fresh.setSymbols(rt::Json::parse(R"({"AN":{"SN":"only","TL":{"L":[]}}})"));
    ASSERT_TRUE(fresh.symbolDictionary);
    EXPECT_TRUE(fresh.symbolDictionary->exists("only"));
}

// Cached bitmaps grow by a quarter when outgrown and are cleared when reused.
TEST_F(AtlasEditing, CachedBitmapsGrowAQuarterAndAreReused) {
    auto layer = rt::make<OrbLayer>(std::string("L"));
    layer->updateBitmaps({0, 0, 100, 50});
    // Collects, in order, the bitmap's whole-pixel size, the frame's size, the size last asked
    // for, and the second bitmap's width.
    const auto size = [&] {
        const platform::BitmapData& cached = *layer->_filterFrame->parent->bitmap;
        return std::vector<double>{double(cached.width()), double(cached.height()), layer->_filterFrame->frame->width,
                                   layer->_filterFrame->frame->height, layer->_filterFrame->sourceSize->x,
                                   layer->_filterFrame->sourceSize->y, double(layer->_bmp2->width())};
    };
    // 100 × 1.25 is 125 and 50 × 1.25 is 62.5. The bitmap rounds up to 63 rows while the frame
    // keeps 62.5.
    EXPECT_EQ(size(), (std::vector<double>{125, 63, 125, 62.5, 100, 50, 125}));
    const rt::Ref<platform::BitmapData> first = layer->_bmp1;
    first->setPixel32(3, 3, 0xFFFFFFFF);
    // 120×60 still fits in 125×63, so the same bitmap is kept and the pixel set above must be
    // wiped.
    layer->updateBitmaps({0, 0, 120, 60});
    EXPECT_EQ(layer->_bmp1, first);
    EXPECT_EQ(first->getPixel32(3, 3), 0u);
    layer->updateBitmaps({0, 0, 130, 40});
    // Width and height grow separately: 130 exceeds 125 and becomes 162.5, held in 163 columns,
    // while 40 fits and keeps the 63 rows. The frame height now reads 63, the bitmap's own height,
    // instead of 62.5.
    EXPECT_EQ(size(), (std::vector<double>{163, 63, 162.5, 63, 130, 40, 163}));
    EXPECT_NE(layer->_bmp1, first);

    // Instance settings keep the second bitmap only while a filter reads the image before it.
    SymbolParameters parameters(std::string("box"), std::nullopt, SymbolT::MovieClip);
    // No filter is set yet, so the first bitmap is enough.
    parameters.updateBitmaps({0, 0, 10, 10});
    EXPECT_EQ(parameters._bmp2, nullptr);
    auto filters = rt::make<rt::Array>();
    filters->push(rt::Value(rt::make<platform::GlowFilter>()));
    parameters.set_filters(filters);
    // The second pass asks for the same size again, so it checks that reuse does not drop the
    // second bitmap.
    for (int render = 0; render < 2; ++render) {
        parameters.updateBitmaps({0, 0, 10, 10});
        EXPECT_NE(parameters._bmp2, nullptr) << render;
    }
}
