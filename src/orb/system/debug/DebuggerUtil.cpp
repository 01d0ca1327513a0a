/*
 * Creates or restyles text fields for the debugger: the creating call makes a bare field and hands
 * it to the initialiser, which sets the look and returns the same field.
 */
#include "orb/system/debug/DebuggerUtil.h"

#include "orb/system/OrbAssets.h"
#include "platform/text/TextFormat.h"
#include "runtime/Error.h"

rt::Ref<platform::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color, int32_t size) {
    return initTextField(rt::make<platform::TextField>(), x, y, color, size);
}

rt::Ref<platform::TextField> DebuggerUtil::initTextField(const rt::Ref<platform::TextField>& textField, double x,
                                                         double y, uint32_t color, int32_t size) {
    rt::deref(textField).x = x;
    rt::deref(textField).y = y;
    rt::deref(textField).multiline = false;
    rt::deref(textField).setWordWrap(false);
    rt::deref(textField).embedFonts = true;
    rt::deref(textField).selectable = false;
    // The colour is split in two: the format takes the low 24 bits and the field's alpha the top
    // byte. 0x80FF0000 gives red text, 0xFF0000, at alpha 128 / 255, about 0.5.
    rt::deref(textField).setDefaultTextFormat(rt::make<platform::TextFormat>(OrbAssets::FONT_DEBUG, double(size), color & 0xFFFFFFu));
    rt::deref(textField).setAlpha((color >> 24) / 255.0);
    rt::deref(textField).setAutoSize(platform::TextFieldAutoSize::LEFT);
    return textField;
}

RT_REFLECT(DebuggerUtil, "orb.system.debug.DebuggerUtil", rt::Object) {
    r.staticMethod("createTextField", &DebuggerUtil::createTextField, {0.0, 0.0, -1, 12});
    r.staticMethod("initTextField", &DebuggerUtil::initTextField, {0.0, 0.0, -1, 12});
    r.staticMethod("fixSize", &DebuggerUtil::fixSize);
}
