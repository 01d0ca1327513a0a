#pragma once

#include "orb/system/debug/interaction/tools/Tool.h"

class OrbBasic;
class OrbGroup;

// DELETE, once let go, kills every selected object and empties the selection; with SHIFT held
// the killed objects are also taken out of every group of the current state. Nothing is
// destroyed. The eraser has no button and no cursor.
class Eraser : public Tool {
    RT_CLASS(Eraser);

public:
    Eraser() = default;

    rt::Ref<Tool> init(const rt::Ref<Interaction>& brain) override;
    void update() override;
    // One deletion, then no tool stays active.
    void activate() override;
    void doDeletion(bool remove);
    void findAndDelete(const rt::Ref<OrbGroup>& group, bool remove = false);
    // Takes the item out of the group and every group inside it, to any depth.
    void removeFromMemory(const rt::Ref<OrbBasic>& item, const rt::Ref<OrbGroup>& group);
};
