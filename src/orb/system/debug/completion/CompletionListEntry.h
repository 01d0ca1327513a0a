#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

// One row of a completion list: a background, plain or highlighted, and a label cut at the
// row's right edge. Every row of every list shows one of the two shared backgrounds.
class CompletionListEntry : public platform::Sprite {
    RT_CLASS(CompletionListEntry);

public:
    static constexpr int32_t WIDTH = 150;
    static constexpr int32_t HEIGHT = 20;
    static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5F;
    static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
    static constexpr int32_t GUTTER = 4;

    static rt::Ref<platform::BitmapData> normalBitmapData;
    static rt::Ref<platform::BitmapData> highlightBitmapData;

    CompletionListEntry();

    bool selected = false;
    rt::Ref<platform::Bitmap> background;
    rt::Ref<platform::TextField> label;

    void setItem(const std::string& item);
    bool set_selected(bool value);
    // Makes the shared backgrounds that do not exist yet.
    static void initBitmapDatas();
};
