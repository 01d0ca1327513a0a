#pragma once

#include <string>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/system/debug/TooltipOverlay.h"
#include "orb/system/debug/interaction/tools/Tool.h"
#include "runtime/Array.h"

class OrbSprite;

// Scales and rotates one selected sprite by four markers on a magenta frame 5 pixels outside its
// hitbox: the top-left one rotates, the others scale in x, in both directions and in y (10
// pointer pixels per unit of scale). The frame turns with the sprite about the hitbox centre; a
// tooltip at the sprite's corner shows the values during an action.
class Transform : public Tool {
    RT_CLASS(Transform);

public:
    static constexpr double OUTLINE_PADDING = 5;
    static constexpr double MARKER_SIZE = 3;
    static constexpr double MARKER_INTERACTION_DISTANCE = 5;
    static constexpr double RESIZE_STEP = 10;
    static constexpr const char* CURSOR_ROTATE = "transformRotate";
    static constexpr const char* CURSOR_SCALE_X = "transformScaleX";
    static constexpr const char* CURSOR_SCALE_Y = "transformScaleY";
    static constexpr const char* CURSOR_SCALE_XY = "transformScaleXY";
    static constexpr int32_t MARKER_ROTATE = 0;
    static constexpr int32_t MARKER_SCALE_X = 1;
    static constexpr int32_t MARKER_SCALE_XY = 2;
    static constexpr int32_t MARKER_SCALE_Y = 3;

    Transform() = default;

    rt::Ref<OrbBasePoint> _actionTargetStartScale = rt::make<OrbBasePoint>();
    double _actionTargetStartAngle = 0;
    rt::Ref<OrbBasePoint> _actionStartPoint = rt::make<OrbBasePoint>();
    bool _actionHappening = false;
    int32_t _actionMarker = 0;
    rt::Ref<OrbBasePoint> _actionScaleDirection = rt::make<OrbBasePoint>();
    rt::Ref<TooltipOverlay> _tooltip;
    // Marker positions in screen coordinates (world minus the main camera's scroll).
    rt::Ref<rt::Array> _markers = rt::make<rt::Array>();
    rt::Ref<OrbSprite> _target;
    rt::Ref<OrbRect> _targetArea = rt::make<OrbRect>();
    rt::Ref<OrbBasePoint> _mouseCursor = rt::make<OrbBasePoint>();

    rt::Ref<Tool> init(const rt::Ref<Interaction>& brain) override;
    void update() override;
    void draw() override;
    void activate() override;
    void deactivate() override;

    void updateTargetArea();
    void updateMarkersPosition();
    void updateMarkersRotation(double width, double height);
    void handleInteractionsWithMarkersUI();
    static std::string getCursorNameByMarker(int32_t marker);
    void startAction(int32_t marker);
    void updateAction();
    void updateRotateAction();
    void updateScaleActionDirection();
    void updateScaleAction();
    void stopAction();
    void showTooltip(const std::string& text);
    // Rounded to the debugger's precision, written in the shortest "%.15g" form.
    static std::string formatFloat(double value);
    void drawTargetAreaOutline(const rt::Ref<platform::Graphics>& gfx);
    void drawMarkers(const rt::Ref<platform::Graphics>& gfx);

private:
    OrbBasePoint& marker(int32_t index) const;
    static void markerLineStyle(platform::Graphics& gfx);
    rt::Value stateSwitched_;
};
