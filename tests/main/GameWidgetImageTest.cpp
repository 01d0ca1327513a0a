/*
 * Makes each widget picture by its registered class name with no arguments, then checks its type
 * and its size in pixels. The sizes are those of the whole picture, so the test does not look at
 * the single frames inside it.
 */
#include <gtest/gtest.h>

#include "main/GameWidgetImage.h"
#include "runtime/ClassInfo.h"

namespace {

TEST(GameWidgetImages, EachClassHoldsItsTwoFrames) {
    struct Case {
        const char* cls;
        int width, height;
    };
    for (const Case& c : {Case{"__ASSET__assets_embed_images_vorpa_ui_checkbox_png", 32, 16},
                          Case{"__ASSET__assets_embed_images_vorpa_ui_radio_png", 32, 16},
                          Case{"__ASSET__assets_embed_images_vorpa_ui_arrow_up_png", 48, 18},
                          Case{"__ASSET__assets_embed_images_vorpa_ui_arrow_down_png", 48, 18},
                          Case{"__ASSET__assets_embed_images_vorpa_ui_dropdown_button_png", 40, 20},
                          Case{"__ASSET__assets_embed_images_vorpa_ui_stepper_plus_png", 32, 16},
                          Case{"__ASSET__assets_embed_images_vorpa_ui_stepper_minus_png", 32, 16}}) {
        const rt::ClassInfo* cls = rt::ClassInfo::byName(c.cls);
        ASSERT_NE(cls, nullptr) << c.cls;
        const rt::Value made = cls->construct({});
        // A plain pointer taken out of made, which therefore has to stay in scope while the
        // picture is read.
        const auto* image = made.as<GameWidgetImage>();
        ASSERT_NE(image, nullptr) << c.cls;
        EXPECT_EQ(image->width(), c.width) << c.cls;
        EXPECT_EQ(image->height(), c.height) << c.cls;
    }
}

}  // namespace
