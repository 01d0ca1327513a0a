#pragma once

#include <cstdint>

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "runtime/Reflect.h"

// The debugger's shared text look: the debug font, white, one line, not selectable, growing
// to the right from its x.
class DebuggerUtil : public rt::Object {
    RT_CLASS(DebuggerUtil);

public:
    // A colour of -1 by name is 0xFFFFFFFF.
    static rt::Ref<platform::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFF,
                                                        int32_t size = 12);
    // Gives the field the debugger's look; the colour's alpha byte becomes the field's alpha.
    static rt::Ref<platform::TextField> initTextField(const rt::Ref<platform::TextField>& textField, double x = 0,
                                                      double y = 0, uint32_t color = 0xFFFFFFFF, int32_t size = 12);
    // Icons pass through here unchanged.
    static rt::Ref<platform::BitmapData> fixSize(const rt::Ref<platform::BitmapData>& bitmapData) { return bitmapData; }
};
