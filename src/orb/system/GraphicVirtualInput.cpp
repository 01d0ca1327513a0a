/*
 * Loads the embedded sheet from which OrbAssets::getVirtualInputFrames cuts its frames.
 */
#include "orb/system/GraphicVirtualInput.h"

#include "platform/assets/EmbeddedAsset.h"

// Read each time an instance is constructed, so a new value reaches only the bitmaps made after it
// is set.
std::string GraphicVirtualInput::resourceName = "__ASSET__:bitmap_orb_system_GraphicVirtualInput";

GraphicVirtualInput::GraphicVirtualInput(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

RT_REFLECT(GraphicVirtualInput, "orb.system.GraphicVirtualInput", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicVirtualInput>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicVirtualInput::resourceName);
}
