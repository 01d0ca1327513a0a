#include "orb/system/debug/DebuggerUtil.h"

#include "orb/system/OrbAssets.h"
#include "platform/text/TextFormat.h"

rt::Ref<platform::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
    return initTextField(rt::make<platform::TextField>(), x, y, color, size);
}

rt::Ref<platform::TextField> DebuggerUtil::initTextField(const rt::Ref<platform::TextField>& textField, double x,
                                                         double y, uint32_t color, int32_t size) {
    textField->x = x;
    textField->y = y;
    textField->multiline = false;
    textField->setWordWrap(false);
    textField->embedFonts = true;
    textField->selectable = false;
    textField->setDefaultTextFormat(rt::make<platform::TextFormat>(OrbAssets::FONT_DEBUG, double(size), color & 0xFFFFFFu));
    textField->setAlpha((color >> 24) / 255.0);
    textField->setAutoSize(platform::TextFieldAutoSize::LEFT);
    return textField;
}

RT_REFLECT(DebuggerUtil, "orb.system.debug.DebuggerUtil", rt::Object) {
    r.staticMethod("createTextField", &DebuggerUtil::createTextField, {0.0, 0.0, -1, 12});
    r.staticMethod("initTextField", &DebuggerUtil::initTextField, {0.0, 0.0, -1, 12});
    r.staticMethod("fixSize", &DebuggerUtil::fixSize);
}
