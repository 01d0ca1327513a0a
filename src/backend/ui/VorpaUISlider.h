#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"

// The editors' horizontal value slider: a thin bar with its minimum and maximum under its ends,
// the value under its middle, an optional caption above and a handle dragged with the mouse.
// The value is kept unrounded within [min, max] and shown and reported rounded to `decimals`
// places. A drag that changes it calls `onChange`, then sends "slider_change" (only when there
// is an `onChange`).
class VorpaUISlider : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUISlider);

public:
    static std::string CHANGE_EVENT;

    explicit VorpaUISlider(double x = 0, double y = 0, const rt::Value& callback = rt::Value(), double value = 0,
                           double min = -999, double max = 999, double width = 200, uint32_t mainColor = 0xFFFFFFFF,
                           uint32_t handleColor = 0xFFAAAAAA);

    rt::Ref<OrbSprite> bar;
    rt::Ref<OrbText> minText;
    rt::Ref<OrbText> maxText;
    rt::Ref<OrbText> valueText;
    rt::Ref<OrbSprite> handle;
    rt::Ref<OrbText> labelText;
    double value = 0;
    // (rounded value) -> nothing, or null.
    rt::Value onChange;
    double min = -999;
    double max = 999;
    int32_t decimals = 2;
    bool movingHandle = false;
    bool forceNextUpdate = false;
    bool broadcastSliderEvent = true;

    std::string get_label();
    // Lays the parts out again; a non-empty caption puts the bar 24 pixels below it.
    std::string set_label(const std::optional<std::string>& value);
    // Clamped into [min, max]; no callback, no event.
    double set_value(double value);
    // Each end moves the other first when they would cross; neither clamps `value`.
    double set_min(double value);
    double set_max(double value);
    // Shows the numbers at the new precision and calls `onChange` (without an event).
    int32_t set_decimals(int32_t value);
    void _updatePositions();
    void _updateHandleX();
    void update(double elapsed) override;

    // The value rounded to `decimals` places (at most 15, beyond which doubles hold no digits).
    double rounded(double number) const;

private:
    // "%.15g" of the rounded number.
    void show(OrbText& text, double number);
};
