/*
 * Builds one row from a background bitmap and a text label, and marks selection by swapping which
 * of two shared bitmaps the background shows. The first row constructed makes the bitmaps and
 * later rows reuse them, so selecting a row allocates nothing.
 */
#include "orb/system/debug/completion/CompletionListEntry.h"

#include "orb/system/debug/DebuggerUtil.h"
#include "runtime/Error.h"

rt::Ref<platform::BitmapData> CompletionListEntry::normalBitmapData;
rt::Ref<platform::BitmapData> CompletionListEntry::highlightBitmapData;

CompletionListEntry::CompletionListEntry() {
    initBitmapDatas();
    background = rt::make<platform::Bitmap>();
    addChild(background);
    rt::deref(background).bitmapData = normalBitmapData;
    label = DebuggerUtil::createTextField();
    rt::deref(label).x = GUTTER;
    addChild(label);
}

// The text goes in before the measurement, so the test sees the new width. A label wider than 150
// is pinned to 150 and stops sizing itself, and nothing here turns that sizing back on for later
// texts.
void CompletionListEntry::setItem(const std::string& item) {
    rt::deref(label).setText(item);
    if (rt::deref(label).width() <= WIDTH) return;
    rt::deref(label).setWidth(WIDTH);
    rt::deref(label).setAutoSize(platform::TextFieldAutoSize::NONE);
}

bool CompletionListEntry::set_selected(bool value) {
    if (value != selected) {
        rt::deref(background).bitmapData = value ? highlightBitmapData : normalBitmapData;
        selected = value;
    }
    return value;
}

void CompletionListEntry::initBitmapDatas() {
    if (!normalBitmapData) normalBitmapData = rt::make<platform::BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
    if (!highlightBitmapData) highlightBitmapData = rt::make<platform::BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

RT_REFLECT(CompletionListEntry, "orb.system.debug.completion.CompletionListEntry", platform::Sprite) {
    r.construct([](rt::Args) { return rt::make<CompletionListEntry>(); });
    r.opaqueStatic("WIDTH");
    r.opaqueStatic("HEIGHT");
    r.opaqueStatic("COLOR_NORMAL");
    r.opaqueStatic("COLOR_HIGHLIGHT");
    r.opaqueStatic("GUTTER");
    r.staticField("normalBitmapData", &CompletionListEntry::normalBitmapData);
    r.staticField("highlightBitmapData", &CompletionListEntry::highlightBitmapData);
    // A write by name goes through `set_selected`, so the background follows the flag; a direct
    // write to the field would leave the old background showing.
    r.property("selected", &CompletionListEntry::selected, nullptr, &CompletionListEntry::set_selected);
    r.field("background", &CompletionListEntry::background);
    r.field("label", &CompletionListEntry::label);
    r.method("setItem", &CompletionListEntry::setItem);
    r.sharedMethod("initBitmapDatas", &CompletionListEntry::initBitmapDatas);
}
