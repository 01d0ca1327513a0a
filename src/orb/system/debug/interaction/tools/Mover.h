#pragma once

#include "orb/math/OrbBasePoint.h"
#include "orb/system/debug/interaction/tools/Tool.h"

// Drags every selected object by the pointer's movement in world units, while it is the
// active tool or while its modifier key (CONTROL, or the Command key on a Mac keyboard) is
// held; a drag once started goes on until the pointer is released.
class Mover : public Tool {
    RT_CLASS(Mover);

public:
    Mover() = default;

    bool _dragging = false;
    rt::Ref<OrbBasePoint> _lastCursorPosition;

    rt::Ref<Tool> init(const rt::Ref<Interaction>& brain) override;
    void update() override;
    void startDragging();
    void doDragging();
    void stopDragging() { _dragging = false; }
};
