#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "backend/ui/VorpaUICheckBox.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/Array.h"

// The editors' one-of-many choice: a column (or row) of radio items, one per label, at most one
// checked. A click on an item checks it, calls `onClick`, then sends "radiogroup_click". With
// `maxItems` above 0 and more labels than that, the group shows `maxItems` items and scrolls
// the labels through them with the mouse wheel or two arrow buttons below the items.
//
// Invariants kept by the setters: −1 ≤ `checked` ≤ min(labels, radios) − 1; `curScroll` is 0
// unless the group scrolls, then within 0 .. labels − `maxItems`; item i shows label
// i + `curScroll`. Scrolling never changes the picked label: `checked` is −1 while it is out of
// view. Surplus items are killed and recycled later, never destroyed before the group.
class VorpaUIRadioGroup : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUIRadioGroup);

public:
    static std::string CLICK_EVENT;
    // More items than this at once is refused with an error instead of building them all.
    static constexpr int32_t MAX_ITEMS = 4096;

    explicit VorpaUIRadioGroup(double x = 0, double y = 0, const rt::Ref<rt::Array>& labels = nullptr,
                               double space = 25, int32_t maxItems = 0, bool stackHorizontal = false,
                               int32_t textWidth = 100);
    ~VorpaUIRadioGroup() override;

    // Of strings (a null entry shows as "").
    rt::Ref<rt::Array> labels;
    // Of VorpaUIRadioItem, in display order.
    rt::Ref<rt::Array> radios;
    double space = 25;
    int32_t textWidth = 100;
    int32_t maxItems = 0;
    bool stackHorizontal = false;
    int32_t checked = -1;
    rt::Ref<VorpaUIRadioItem> checkedRadio;
    rt::Ref<OrbSprite> arrowUp;
    rt::Ref<OrbSprite> arrowDown;
    // () -> nothing, or null.
    rt::Value onClick;
    rt::Ref<OrbObject> _hitbox;
    int32_t curScroll = 0;
    bool broadcastRadioGroupEvent = true;

    // A null list counts as empty.
    rt::Ref<rt::Array> set_labels(rt::Ref<rt::Array> value);
    int32_t set_checked(int32_t value);
    rt::Ref<VorpaUIRadioItem> set_checkedRadio(rt::Ref<VorpaUIRadioItem> radio);
    int32_t set_curScroll(int32_t value);
    // The index in `labels` of the picked label whatever the scroll, or -1: what a list built on
    // the group acts on.
    int32_t pickedLabel() const { return checkedLabel_; }
    // The text of that label; empty when none is picked.
    std::string pickedText() const;
    // Picks the label at `index` (none when out of range), scrolling it into view.
    void pickLabel(int32_t index);
    // The group draws its arrows: neither may be the group or hold it.
    rt::Ref<OrbSprite> set_arrowUp(rt::Ref<OrbSprite> arrow);
    rt::Ref<OrbSprite> set_arrowDown(rt::Ref<OrbSprite> arrow);
    int32_t set_maxItems(int32_t value);
    bool set_stackHorizontal(bool value);
    double set_space(double value);
    int32_t set_textWidth(int32_t value);
    void updateRadioItems();
    VorpaUIRadioItem* _addNewRadio();

    void destroy() override;
    void update(double elapsed) override;
    // The items, then the arrows that are shown.
    void draw() override;
    rt::Ref<OrbCamera> set_camera(rt::Ref<OrbCamera> camera) override;
    rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> cameras) override;

private:
    // What the items' callbacks reach the group through: the group and its items form no
    // reference cycle, and a callback that outlives the group does nothing.
    struct Link : rt::Object {
        VorpaUIRadioGroup* group = nullptr;
    };
    rt::Ref<Link> _link;

    int32_t labelCount() const { return labels ? labels->length() : 0; }
    int32_t radioCount() const { return radios ? radios->length() : 0; }
    VorpaUIRadioItem* radioAt(int32_t index) const;
    bool scrolls() const { return maxItems > 0 && labelCount() > maxItems; }
    // The items that show a label.
    int32_t shownCount() const { return std::min(labelCount(), radioCount()); }
    // `checked` and the items' flags from the picked label and the scroll.
    void showChecked();
    // The label index of the pick, or -1: scrolling moves the items, never the pick.
    int32_t checkedLabel_ = -1;
    // While drawing or passing a camera on to the arrows.
    bool passingOn_ = false;
    // Raises a script error when drawing the arrow would draw this group.
    void refuseDrawnCycle(OrbSprite* arrow) const;
    // A click on the item, reported by the item's own callback.
    void itemClicked(const VorpaUIRadioItem* item);
};
