#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"
#include "platform/geom/PointObject.h"
#include "orb/util/OwnerLink.h"
#include "platform/text/TextField.h"

// A small text panel tied to an owner: shown 10 pixels right of and below the pointer when the
// pointer enters the owner, hidden when it leaves, and always kept inside the stage.
class TooltipOverlay : public platform::Sprite {
    RT_CLASS(TooltipOverlay);

public:
    static constexpr uint32_t BG_COLOR = 0xFF3A3A3A;
    static constexpr double TEXT_ALPHA = 0.8;
    static constexpr int32_t MARGIN_X = 10;
    static constexpr double MARGIN_Y = 10;

    TooltipOverlay(const rt::Ref<platform::Sprite>& owner, const std::string& text, double width = 0, double height = 0);

    int32_t _width = 0;
    int32_t _height = 0;
    rt::Ref<platform::Bitmap> _background;
    rt::Ref<platform::Bitmap> _shadow;
    rt::Ref<platform::TextField> textField;
    rt::Ref<platform::Sprite> owner;
    // Wanted size; 0 or less in a direction fits the text.
    rt::Ref<platform::PointObject> maxSize;

    void setText(const std::string& text);
    void resize(double width, double height);
    void reposition(double x, double y);
    void setVisible(bool value);
    void toggleVisible();
    void putOnTop();
    void update() {}
    void updateSize();
    void ensureOnScreen();
    void handleMouseEvents(const rt::Value& event);
    ~TooltipOverlay() override;
    void destroy() override;

private:
    // Held by the owner's dispatcher until `destroy`; reaches the overlay through `link_`, cut
    // when it is freed.
    rt::Ref<platform::EventListener> listener_;
    rt::Ref<OwnerLink<TooltipOverlay>> link_ = rt::make<OwnerLink<TooltipOverlay>>(this);
};
