#pragma once

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/system/debug/interaction/tools/Tool.h"

// The selection tool: a click picks the topmost object under the pointer, a drag picks every
// object inside the rectangle it spans (in world coordinates). SHIFT adds to the selection (a
// click toggles the object), ALT alone removes; with neither the selection is replaced.
class Pointer : public Tool {
    RT_CLASS(Pointer);

public:
    Pointer() = default;

    rt::Ref<OrbBasePoint> _selectionStartPoint = rt::make<OrbBasePoint>();
    rt::Ref<OrbBasePoint> _selectionEndPoint = rt::make<OrbBasePoint>();
    bool _selectionHappening = false;
    // Normalised; all 0 while no selection is happening.
    rt::Ref<OrbRect> _selectionArea = rt::make<OrbRect>();

    rt::Ref<Tool> init(const rt::Ref<Interaction>& brain) override;
    void update() override;
    void draw() override;

    void startSelection();
    void stopSelection();
    void cancelSelection();
    void calculateSelectionArea();
    // Ends the selection: the objects inside the rectangle, or a list of the one under the
    // pointer for a click (null when there is none).
    rt::Ref<rt::Array> stopSelectionAndFindItems();
    void updateSelectedItems(const rt::Ref<rt::Array>& items, bool rectangle);
    void updateConsoleSelection(const rt::Ref<rt::Array>&) {}
};
