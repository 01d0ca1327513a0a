/*
 * Draws a fixed background with a handle over it, and stretches and moves the handle to mirror the
 * visible part of the list.
 */
#include "orb/system/debug/completion/CompletionListScrollBar.h"

#include <algorithm>
#include "runtime/Error.h"

CompletionListScrollBar::CompletionListScrollBar(int32_t x, int32_t y, int32_t width, int32_t height) {
    this->x = x;
    this->y = y;
    addChild(rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(width, height, true, BG_COLOR)));
    handle = rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(width, 1, true, HANDLE_COLOR));
    addChild(handle);
}

void CompletionListScrollBar::updateHandle(int32_t lower, int32_t items, int32_t rows) {
    // Child 0 is the background, which the constructor adds before the handle.
    const double bar = rt::deref(getChildAt(0)).height();
    platform::Bitmap& h = rt::deref(handle);
    // Without candidates the handle fills the bar from its top.
    if (items <= 0) {
        h.scaleY = bar;
        h.y = 0;
        return;
    }
    // One candidate takes bar / items pixels. With a bar of 100, 50 items, 10 rows and lower 20,
    // the handle is 20 tall at y 40. Both results are capped so the handle stays inside the bar.
    h.scaleY = std::min(bar / items * rows, bar);
    h.y = std::min(std::max(bar / items * lower, 0.0), bar - h.scaleY);
}

RT_REFLECT(CompletionListScrollBar, "orb.system.debug.completion.CompletionListScrollBar", platform::Sprite) {
    r.construct([](rt::Args a) {
        return rt::make<CompletionListScrollBar>(a.integer(0), a.integer(1), a.integer(2), a.integer(3));
    });
    r.opaqueStatic("BG_COLOR");
    r.opaqueStatic("HANDLE_COLOR");
    r.field("handle", &CompletionListScrollBar::handle);
    r.method("updateHandle", &CompletionListScrollBar::updateHandle);
}
