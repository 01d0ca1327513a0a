#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Record.h"

// The editors' push button: a flat rectangle with a centred caption. It clicks when the left
// button goes down over it (the owner's `onClick` first, then the event "button_click"), keeps
// the click look until the button is released, and shows the hover look while the pointer is
// over it. The pointer is only tested on updates where the mouse moved or was pressed, or
// after a forced check.
class VorpaUIButton : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUIButton);

public:
    static std::string CLICK_EVENT;

    // A null label is "".
    explicit VorpaUIButton(double x = 0, double y = 0, const std::optional<std::string>& label = "",
                           const rt::Value& onClick = rt::Value(), int32_t width = 80, int32_t height = 20);

    // Free for the owner; never read here.
    std::optional<std::string> name;
    std::string label;
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbText> text;
    rt::Ref<rt::Record> clickStyle;
    rt::Ref<rt::Record> hoverStyle;
    rt::Ref<rt::Record> normalStyle;
    bool isClicked = false;
    bool forceCheckNext = false;
    bool broadcastButtonEvent = true;
    bool _firstFrame = true;
    // () -> nothing, or null.
    rt::Value onClick;

    // The background becomes width × height; the caption is centred over it again.
    void resize(int32_t width, int32_t height);
    // Shows the new caption; its vertical place stays until the next `resize`.
    std::string set_label(const std::optional<std::string>& value);
    void update(double elapsed) override;

private:
    void applyStyle(const rt::Ref<rt::Record>& style);
};
