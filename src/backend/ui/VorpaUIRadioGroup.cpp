/*
 * Lays out a column or row of radio items for a list of labels, with an optional scrolling window
 * onto a longer list. The pick is kept as an index into the labels, and `checked` and
 * `checkedRadio` are derived from it and the scroll position, so it survives scrolling out of
 * view. Setters funnel into updateRadioItems, which makes and labels the items, and showChecked,
 * which marks the picked one. A click comes back through a link object to itemClicked, which
 * updates the pick before it notifies anyone. The arrows are held beside the group's members, so
 * drawing, cameras and destruction handle them explicitly.
 */
#include "backend/ui/VorpaUIRadioGroup.h"

#include "runtime/ScriptWork.h"

#include <algorithm>

#include "backend/Paths.h"
#include "backend/ui/VorpaUIBusy.h"
#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

std::string VorpaUIRadioGroup::CLICK_EVENT = "radiogroup_click";

namespace {
const std::optional<std::string> NORMAL("normal");
const std::optional<std::string> PRESS("press");

// Starts hidden; set_curScroll shows the arrows once the list scrolls. Frame 0 is the normal look
// and frame 1 the pressed one.
rt::Ref<OrbSprite> arrow(const std::string& key) {
    auto sprite = rt::make<OrbSprite>();
    sprite->loadGraphic(rt::Value(Paths::image(key, "embed")), true, 24, 18);
    OrbAnimationController& anims = rt::deref(sprite->animation);
    anims.add("normal", rt::make<rt::Array>(std::initializer_list<rt::Value>{0}));
    anims.add("press", rt::make<rt::Array>(std::initializer_list<rt::Value>{1}));
    anims.play(NORMAL);
    sprite->set_visible(false);
    return sprite;
}

// Back to "normal" after a press, without restarting an animation already named so.
void showNormal(OrbSprite* arrow) {
    if (!arrow || !arrow->animation) return;
    const OrbAnimation* anim = arrow->animation->_curAnim.get();
    if (anim && anim->name != NORMAL) arrow->animation->play(NORMAL);
}

void showPressed(OrbSprite* arrow) {
    if (arrow && arrow->animation) arrow->animation->play(PRESS);
}

void show(OrbSprite* sprite, bool shown) {
    if (!sprite) return;
    sprite->set_visible(shown);
    sprite->set_active(shown);
}
}  // namespace

VorpaUIRadioGroup::VorpaUIRadioGroup(double x, double y, const rt::Ref<rt::Array>& labels, double space,
                                     int32_t maxItems, bool stackHorizontal, int32_t textWidth)
    : OrbTypedSpriteGroup(x, y) {
    // The link must exist before the first item is made, because each item's click callback
    // captures it.
    _link = rt::make<Link>();
    _link->group = this;
    this->labels = rt::make<rt::Array>();
    radios = rt::make<rt::Array>();
    _hitbox = rt::make<OrbObject>();
    arrowUp = arrow("vorpa-ui/arrow_up");
    arrowDown = arrow("vorpa-ui/arrow_down");
    // No items exist yet, so these two calls just store their values. The labels and the direction
    // are assigned directly as well, and the items are first built in set_maxItems, with every
    // setting known.
    set_space(space);
    set_textWidth(textWidth);
    if (labels) this->labels = labels;
    this->stackHorizontal = stackHorizontal;
    set_maxItems(maxItems);
}

VorpaUIRadioGroup::~VorpaUIRadioGroup() {
    // Item callbacks may outlive the group; they check this pointer before they call it.
    if (_link) _link->group = nullptr;
}

// Gives null for an index out of range or an entry that is no radio item. `radios` is open to
// scripts, so callers check the result.
VorpaUIRadioItem* VorpaUIRadioGroup::radioAt(int32_t index) const {
    return radios && index >= 0 && index < radios->length() ? radios->items[static_cast<size_t>(index)].as<VorpaUIRadioItem>()
                                                             : nullptr;
}

rt::Ref<rt::Array> VorpaUIRadioGroup::set_labels(rt::Ref<rt::Array> value) {
    labels = value ? std::move(value) : rt::make<rt::Array>();
    updateRadioItems();
    // A shorter list moves the pick to its last label.
    if (checkedLabel_ >= labelCount()) checkedLabel_ = labelCount() - 1;
    // The old scroll position may lie past the end of the new list, so it is clamped again.
    // showChecked is called separately because set_curScroll calls it only when the position
    // changes.
    set_curScroll(curScroll);
    showChecked();
    return labels;
}

// The value counts items on screen, not labels: with curScroll at 3, setting 1 picks label 4.
// Values below -1 become -1 and values past the last item become that item; with nothing shown the
// result is -1.
int32_t VorpaUIRadioGroup::set_checked(int32_t value) {
    const int32_t upper = shownCount() - 1;
    int32_t c = value < -1 ? -1 : value;
    if (c > upper) c = upper;
    checkedLabel_ = c < 0 ? -1 : c + curScroll;
    showChecked();
    return checked;
}

// Searches by identity; null or a radio from elsewhere clears the pick.
rt::Ref<VorpaUIRadioItem> VorpaUIRadioGroup::set_checkedRadio(rt::Ref<VorpaUIRadioItem> radio) {
    int32_t index = -1;
    for (int32_t i = 0; i < radioCount(); ++i)
        if (radio && radioAt(i) == radio.get()) index = i;
    checkedLabel_ = index < 0 ? -1 : index + curScroll;
    showChecked();
    return checkedRadio;
}

void VorpaUIRadioGroup::showChecked() {
    // Label 4 with curScroll at 3 is item 1. With curScroll at 5 it would be -1, so no item is
    // checked, while checkedLabel_ stays 4.
    const int32_t at = checkedLabel_ - curScroll;
    checked = checkedLabel_ >= 0 && at >= 0 && at < radioCount() ? at : -1;
    checkedRadio = nullptr;
    for (int32_t i = 0; i < radioCount(); ++i) {
        VorpaUIRadioItem* item = radioAt(i);
        if (!item) continue;
        item->set_checked(i == checked);
        if (i == checked) checkedRadio = item;
    }
}

// Reads from the labels instead of the checked item, so the text is available while the pick is
// scrolled out of view.
std::string VorpaUIRadioGroup::pickedText() const {
    const rt::Value label = checkedLabel_ >= 0 && checkedLabel_ < labelCount() ? labels->get(checkedLabel_) : rt::Value();
    return label.isNull() ? std::string() : label.toString();
}

// Takes a label index and scrolls no further than needed: a label above the window becomes its
// first item, one below its last. With maxItems 3 and curScroll 0, label 5 scrolls to 3 and checks
// item 2. An index out of range clears the pick.
void VorpaUIRadioGroup::pickLabel(int32_t index) {
    const int32_t last = scrolls() ? labelCount() - 1 : shownCount() - 1;
    if (index < 0 || index > last) {
        set_checked(-1);
        return;
    }
    if (scrolls() && index < curScroll) set_curScroll(index);
    else if (scrolls() && index >= curScroll + maxItems) set_curScroll(index - maxItems + 1);
    set_checked(index - curScroll);
}

int32_t VorpaUIRadioGroup::set_curScroll(int32_t value) {
    const int32_t last = curScroll;
    if (scrolls()) {
        // The last position still fills the window: 8 labels with 3 shown allow 0 to 5. An arrow
        // is dimmed to 0.4 where its direction is used up.
        const int32_t end = labelCount() - maxItems;
        curScroll = std::min(std::max(value, 0), end);
        if (arrowUp) {
            show(arrowUp.get(), true);
            arrowUp->set_alpha(curScroll != 0 ? 1 : 0.4);
        }
        if (arrowDown) {
            show(arrowDown.get(), true);
            arrowDown->set_alpha(curScroll == end ? 0.4 : 1);
        }
    } else {
        // A list that doesn't scroll sits at 0 with its arrows hidden, and their opacity is
        // restored in case they were dimmed.
        curScroll = 0;
        for (OrbSprite* a : {arrowUp.get(), arrowDown.get()})
            if (a) {
                show(a, false);
                a->set_alpha(1);
            }
    }
    // The picked label stays picked: while it is scrolled out of view no item is checked, and
    // it is checked again when it comes back.
    if (curScroll != last) {
        showChecked();
        updateRadioItems();
    }
    return curScroll;
}

int32_t VorpaUIRadioGroup::set_maxItems(int32_t value) {
    // Checked before anything is assigned, so a refused value leaves the group as it was.
    if (value > MAX_ITEMS)
        throw rt::Error(rt::Value("A radio group shows at most " + std::to_string(MAX_ITEMS) + " items at once."));
    maxItems = value;
    // The scroll range depends on maxItems, and the labels are read from curScroll, so the
    // position is clamped before the items are rebuilt.
    set_curScroll(curScroll);
    updateRadioItems();
    return maxItems;
}

bool VorpaUIRadioGroup::set_stackHorizontal(bool value) {
    stackHorizontal = value;
    updateRadioItems();
    return stackHorizontal;
}

double VorpaUIRadioGroup::set_space(double value) {
    space = value;
    for (int32_t i = 0; i < radioCount(); ++i) {
        VorpaUIRadioItem* item = radioAt(i);
        if (!item) continue;
        // Rows advance by the text width plus the gap, columns by the gap alone: with 25 and 100,
        // item 2 sits 250 to the right or 50 down. updateRadioItems uses the same sums, so both
        // must change together.
        if (stackHorizontal) item->set_x(x + (space + textWidth) * i);
        else item->set_y(y + space * i);
    }
    return space;
}

int32_t VorpaUIRadioGroup::set_textWidth(int32_t value) {
    textWidth = value;
    for (int32_t i = 0; i < radioCount(); ++i)
        if (VorpaUIRadioItem* item = radioAt(i); item && item->text) item->text->set_fieldWidth(textWidth);
    return textWidth;
}

void VorpaUIRadioGroup::itemClicked(const VorpaUIRadioItem* item) {
    // Keeps the group alive through the handler and the event, either of which may release it.
    const rt::Ref<VorpaUIRadioGroup> self(this);
    // The item is named by identity only: it is found among the group's own items.
    rt::Ref<VorpaUIRadioItem> clicked;
    for (int32_t i = 0; i < radioCount(); ++i)
        if (radioAt(i) == item) clicked = radioAt(i);
    // The pick is set before the handlers run, so they read the new `checked`.
    set_checkedRadio(clicked);
    if (!onClick.isNull()) rt::callValue(onClick);
    if (broadcastRadioGroupEvent) VorpaUIEventHandler::event(CLICK_EVENT, rt::Value(this));
}

VorpaUIRadioItem* VorpaUIRadioGroup::_addNewRadio() {
    const rt::Value made = recycle(VorpaUIRadioItem::staticClass(), rt::Value(), false, true);
    const rt::Ref<VorpaUIRadioItem> item(made.as<VorpaUIRadioItem>());
    if (!item) rt::throwNullReference();
    const rt::Ref<Link> link = _link;
    // The callback keeps a bare pointer because a counted reference would make the item own itself
    // through its onClick. The pointer is compared in itemClicked, not followed.
    const VorpaUIRadioItem* identity = item.get();
    item->onClick = rt::Value(rt::makeFunction("onClick", 0, [link, identity](std::span<const rt::Value>) {
        if (link->group) link->group->itemClicked(identity);
        return rt::Value();
    }));
    // A recycled item may have been hidden in an earlier layout, so both flags are switched on
    // again.
    item->set_visible(true);
    item->set_active(true);
    if (item->text) item->text->set_fieldWidth(textWidth);
    if (!radios) radios = rt::make<rt::Array>();
    radios->push(rt::Value(item));
    insert(0, item.get());
    return item.get();
}

void VorpaUIRadioGroup::updateRadioItems() {
    // After destroy there may be no inner group to hold items.
    if (!group) return;
    if (!radios) radios = rt::make<rt::Array>();
    // A script's list of labels may be long: the work looks at the budget as it makes the items.
    rt::ScriptWork work;
    // With a limit, a fresh set of exactly maxItems items is made and the surplus hidden: 3 labels
    // under a limit of 5 hide items 3 and 4. Without one, items are added or removed at the end
    // until they match the labels.
    if (maxItems > 0) {
        // Dropping the items from `radios` doesn't take them out of the group, so they are killed
        // as well.
        for (int32_t i = 0; i < radioCount(); ++i)
            if (VorpaUIRadioItem* item = radioAt(i)) item->kill();
        radios = rt::make<rt::Array>();
        for (int32_t i = 0; i < maxItems; ++i, work.step(rt::ScriptWork::kObjectUnits)) {
            VorpaUIRadioItem* item = _addNewRadio();
            if (i >= labelCount()) {
                item->set_visible(false);
                item->set_active(false);
            }
        }
    } else {
        while (radioCount() > labelCount()) {
            if (VorpaUIRadioItem* item = radioAt(radioCount() - 1)) item->kill();
            radios->items.pop_back();
        }
        while (radioCount() < labelCount()) {
            _addNewRadio();
            work.step(rt::ScriptWork::kObjectUnits);
        }
    }
    for (int32_t i = 0; i < radioCount(); ++i) {
        VorpaUIRadioItem* item = radioAt(i);
        if (!item) continue;
        const bool shown = i < labelCount() || labelCount() > maxItems;
        item->set_visible(shown);
        item->set_active(shown);
        // The window maps item i to label i + curScroll: at curScroll 3, item 1 shows label 4. A
        // null label or an index past the list shows as empty text.
        const int32_t labelIndex = i + curScroll;
        const rt::Value entry = labelIndex >= 0 && labelIndex < labelCount() ? labels->get(labelIndex) : rt::Value();
        item->set_label(entry.isNull() ? std::string() : entry.toString());
        work.step(rt::ScriptWork::kObjectUnits);
        if (stackHorizontal) item->setPosition(x + (textWidth + space) * i, y);
        else item->setPosition(x, y + space * i);
    }
}

void VorpaUIRadioGroup::update(double elapsed) {
    const rt::Ref<VorpaUIRadioGroup> self(this);
    OrbTypedSpriteGroup::update(elapsed);
    // Item callbacks may run inside the base update and destroy the group, so it is checked again
    // before its parts are used.
    if (!group) return;
    // The hitbox follows the group's current bounds, so the wheel also works in the gaps between
    // items.
    if (_hitbox) {
        _hitbox->setPosition(x, y);
        _hitbox->setSize(get_width(), get_height());
    }
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    const rt::Ref<OrbCamera> camera = get_camera();
    if (scrolls() && mouse.wheel != 0 && _hitbox && mouse.overlaps(_hitbox.get(), camera))
        set_curScroll(curScroll - mouse.wheel);

    // In a column the arrows sit one gap below the last item: a space of 25 and 4 items give y +
    // 100. In a row they sit 25 below the top.
    const double arrowY = y + (stackHorizontal ? 25 : space * radioCount());
    const bool downPlaced = arrowDown && arrowDown->visible;
    if (downPlaced) arrowDown->setPosition(x, arrowY);
    const bool upPlaced = arrowUp && arrowUp->visible;
    if (upPlaced) {
        arrowUp->setPosition(x, arrowY);
        // Both arrows start at x; the down arrow moves right past the up arrow, 24 + 8 = 32 for
        // the default images. If the up arrow is hidden it stays at x.
        if (downPlaced) arrowDown->set_x(arrowDown->x + arrowUp->get_width() + 8);
    }

    // A press on an open drop-down list covering the arrows is left to that list. At either end of
    // the range the matching arrow takes no press.
    if (mouse.get_justPressed() && !VorpaUIMouse::overOpenList()) {
        if (upPlaced && maxItems > 0 && curScroll > 0 && mouse.overlaps(arrowUp.get(), camera)) {
            set_curScroll(curScroll - 1);
            showPressed(arrowUp.get());
        } else if (downPlaced && maxItems > 0 && curScroll < labelCount() - maxItems &&
                   mouse.overlaps(arrowDown.get(), camera)) {
            set_curScroll(curScroll + 1);
            showPressed(arrowDown.get());
        }
    } else if (mouse.get_released()) {
        if (upPlaced) showNormal(arrowUp.get());
        if (downPlaced) showNormal(arrowDown.get());
    }
}

void VorpaUIRadioGroup::draw() {
    // A cycle through other groups' arrows that no setter saw draws each group once.
    if (passingOn_) return;
    const rt::Ref<VorpaUIRadioGroup> self(this);
    const VorpaUIBusy passing(passingOn_);
    // The arrows aren't members of the group, so they are drawn here, after the items and
    // therefore on top.
    OrbTypedSpriteGroup::draw();
    if (arrowUp && arrowUp->exists && arrowUp->visible) arrowUp->draw();
    if (arrowDown && arrowDown->exists && arrowDown->visible) arrowDown->draw();
}

// Called before an arrow is assigned, so a throw leaves the old one in place. Besides the group
// itself, it refuses a sprite that the inner group reports as a cycle.
void VorpaUIRadioGroup::refuseDrawnCycle(OrbSprite* arrow) const {
    if (!arrow) return;
    if (arrow == this) throw rt::Error(rt::Value("A radio group cannot draw itself as its own arrow."));
    if (group) group->refuseCycle(arrow);
}

rt::Ref<OrbSprite> VorpaUIRadioGroup::set_arrowUp(rt::Ref<OrbSprite> arrow) {
    refuseDrawnCycle(arrow.get());
    arrowUp = std::move(arrow);
    return arrowUp;
}

rt::Ref<OrbSprite> VorpaUIRadioGroup::set_arrowDown(rt::Ref<OrbSprite> arrow) {
    refuseDrawnCycle(arrow.get());
    arrowDown = std::move(arrow);
    return arrowDown;
}

rt::Ref<OrbCamera> VorpaUIRadioGroup::set_camera(rt::Ref<OrbCamera> camera) {
    // Through a cycle of groups' arrows, each group passes the camera on once.
    if (!passingOn_) {
        const VorpaUIBusy passing(passingOn_);
        // The arrows get the camera first because the last line moves it away; they sit outside
        // the group, so the base call doesn't reach them.
        if (arrowUp) arrowUp->set_camera(camera);
        if (arrowDown) arrowDown->set_camera(camera);
    }
    return OrbTypedSpriteGroup::set_camera(std::move(camera));
}

rt::Ref<rt::Array> VorpaUIRadioGroup::set_cameras(rt::Ref<rt::Array> cameras) {
    if (!passingOn_) {
        const VorpaUIBusy passing(passingOn_);
        if (arrowUp) arrowUp->set_cameras(cameras);
        if (arrowDown) arrowDown->set_cameras(cameras);
    }
    return OrbTypedSpriteGroup::set_cameras(std::move(cameras));
}

void VorpaUIRadioGroup::destroy() {
    // The helper's result replaces each pointer, and the other methods test these for null.
    _hitbox = OrbDestroyUtil::destroy(_hitbox);
    arrowUp = OrbDestroyUtil::destroy(arrowUp);
    arrowDown = OrbDestroyUtil::destroy(arrowDown);
    // Cut before the base class tears the items down, so a late click callback finds no group and
    // does nothing.
    if (_link) _link->group = nullptr;
    OrbTypedSpriteGroup::destroy();
}

RT_REFLECT(VorpaUIRadioGroup, "backend.ui.VorpaUIRadioGroup", OrbTypedSpriteGroup) {
    using C = VorpaUIRadioGroup;
    r.construct([](rt::Args a) {
        // Omitted arguments give a space of 25, a maxItems of 0, which sets no limit, a column
        // layout and a text width of 100.
        return rt::make<C>(a.num(0), a.num(1), rt::Ref<rt::Array>(a.object<rt::Array>(2)), a.num(3, 25),
                           a.integer(4, 0), a.flag(5, false), a.integer(6, 100));
    });
    r.property("labels", &C::labels, nullptr, &C::set_labels);
    // A plain field, so a script can replace or clear the array without a setter noticing; this is
    // why the code tests it for null before adding items.
    r.field("radios", &C::radios);
    r.property("space", &C::space, nullptr, &C::set_space);
    r.property("textWidth", &C::textWidth, nullptr, &C::set_textWidth);
    r.property("maxItems", &C::maxItems, nullptr, &C::set_maxItems);
    r.property("stackHorizontal", &C::stackHorizontal, nullptr, &C::set_stackHorizontal);
    r.property("checked", &C::checked, nullptr, &C::set_checked);
    r.property("checkedRadio", &C::checkedRadio, nullptr, &C::set_checkedRadio);
    r.property("arrowUp", &C::arrowUp, nullptr, &C::set_arrowUp);
    r.property("arrowDown", &C::arrowDown, nullptr, &C::set_arrowDown);
    r.functionField("onClick", &C::onClick);
    r.field("_hitbox", &C::_hitbox);
    r.property("curScroll", &C::curScroll, nullptr, &C::set_curScroll);
    r.field("broadcastRadioGroupEvent", &C::broadcastRadioGroupEvent);
    r.staticField("CLICK_EVENT", &C::CLICK_EVENT);
    r.method("updateRadioItems", &C::updateRadioItems);
    r.method("_addNewRadio", &C::_addNewRadio);
    r.method("update", &C::update);
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
}
