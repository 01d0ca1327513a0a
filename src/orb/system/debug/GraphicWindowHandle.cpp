/*
 * Loads the window handle's bitmap from its embedded resource and registers it for scripts.
 */
#include "orb/system/debug/GraphicWindowHandle.h"

#include "platform/assets/EmbeddedAsset.h"

std::string GraphicWindowHandle::resourceName = "__ASSET__:bitmap_orb_system_debug__Window_GraphicWindowHandle";

GraphicWindowHandle::GraphicWindowHandle(int, int, bool transparent, uint32_t fillColor) : BitmapData(0, 0, transparent, fillColor) {
    platform::EmbeddedAsset::loadBitmap(*this, resourceName);
}

// The registered name has a _Window segment that the C++ class name lacks, and the resource name
// has it too.
RT_REFLECT(GraphicWindowHandle, "orb.system.debug._Window.GraphicWindowHandle", platform::BitmapData) {
    r.construct([](rt::Args a) {
        return rt::make<GraphicWindowHandle>(a.integer(0), a.integer(1), a.flag(2, true), a.color(3, 0xFFFFFFFF));
    });
    r.staticField("resourceName", &GraphicWindowHandle::resourceName);
}
