#pragma once

#include <cstdint>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

// The thin bar beside a completion list's rows; its handle shows which part of the candidates
// the rows show.
class CompletionListScrollBar : public platform::Sprite {
    RT_CLASS(CompletionListScrollBar);

public:
    static constexpr uint32_t BG_COLOR = 0xFF444444;
    static constexpr uint32_t HANDLE_COLOR = 0xFF222222;

    CompletionListScrollBar(int32_t x, int32_t y, int32_t width, int32_t height);

    // One pixel tall, so its vertical scale is its height.
    rt::Ref<platform::Bitmap> handle;

    // `lower`: the index shown by the top row; `items`: the candidates; `rows`: the rows.
    void updateHandle(int32_t lower, int32_t items, int32_t rows);
};
