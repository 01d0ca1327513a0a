/*
 * Implements a drop-down menu on top of a text input: having the focus opens the list, losing it
 * closes the list, and typing narrows it to the labels that start with the text. list holds the
 * labels and _items the matching rows in the same order; addOption extends both, and set_list
 * rebuilds both. A pressed row calls clickedOn, which selects, closes and then notifies.
 * showDropDown is the one place that lays out or hides the rows, and curScroll and _curFilter keep
 * its state between calls.
 */
#include "backend/ui/VorpaUIDropDownMenu.h"

#include "runtime/ScriptWork.h"

#include <algorithm>
#include <cstdint>

#include "backend/Paths.h"
#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Function.h"

std::string VorpaUIDropDownMenu::CLICK_EVENT = "dropdown_click";

namespace {

// Keeps a null entry apart from an empty string; valueOf is the way back.
std::optional<std::string> labelOf(const rt::Value& entry) {
    if (entry.isNull()) return std::nullopt;
    return entry.toString();
}

rt::Value valueOf(const std::optional<std::string>& label) { return label ? rt::Value(*label) : rt::Value(); }

bool contains(const rt::Array& labels, const std::optional<std::string>& label) {
    for (const rt::Value& entry : labels.items)
        if (labelOf(entry) == label) return true;
    return false;
}

rt::Ref<rt::Array> frameList(int32_t index) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(index)});
}

}  // namespace

VorpaUIDropDownMenu::VorpaUIDropDownMenu(double x, double y, const rt::Ref<rt::Array>& labels,
                                         const rt::Value& onSelect, double width)
    : VorpaUIInputText(x, y) {
    list = rt::make<rt::Array>();
    _items = rt::make<rt::Array>();
    // Rows are 2 pixels narrower than the menu: a width of 100 gives rows of 98.
    _itemWidth = width - 2;
    setGraphicSize(width, 20);
    updateHitbox();
    textObj->set_y(textObj->y + 2);

    button = rt::make<OrbSprite>(behindText->get_width() + 1, 0);
    button->loadGraphic(rt::Value(Paths::image("vorpa-ui/dropdown_button", "embed")), true, 20, 20);
    button->animation->add("normal", frameList(0), 30, false);
    button->animation->add("pressed", frameList(1), 30, false);
    button->animation->play("normal", true);
    add(button.get());

    this->onSelect = onSelect;
    // The closures below hold this link instead of the menu. A strong reference from the menu's
    // own callbacks would form a cycle and keep the menu alive for good.
    link_ = rt::make<Link>();
    link_->menu = this;
    rt::Ref<Link> link = link_;
    onChange = rt::Value(rt::makeFunction("onChange", 2, [link](std::span<const rt::Value> a) {
        if (VorpaUIDropDownMenu* menu = link->menu) {
            // Holds the menu for the length of the call, as the handler may drop the last other
            // reference.
            const rt::Ref<VorpaUIDropDownMenu> keep(menu);
            menu->onTextChange(a.size() > 0 ? a[0] : rt::Value(), a.size() > 1 ? a[1] : rt::Value());
        }
        return rt::Value();
    }));
    unfocus = rt::Value(rt::makeFunction("unfocus", 0, [link](std::span<const rt::Value>) {
        if (VorpaUIDropDownMenu* menu = link->menu) {
            const rt::Ref<VorpaUIDropDownMenu> keep(menu);
            // Must precede the closing, which deactivates the rows; the press that takes the focus
            // away may be the one that picks a row.
            menu->showDropDownClickFix();
            menu->showDropDown(false);
        }
        return rt::Value();
    }));

    // Walks a copy, so a change to the caller's array during the loop cannot disturb it.
    if (labels)
        for (const rt::Value& entry : std::vector<rt::Value>(labels->items)) addOption(labelOf(entry));
    // Selects the first option; with an empty list, 0 is out of range and the selection becomes -1
    // with empty text.
    set_selectedIndex(0);
    showDropDown(false);
}

VorpaUIDropDownMenu::~VorpaUIDropDownMenu() {
    // Callbacks that outlive the menu find null here and do nothing.
    if (link_) link_->menu = nullptr;
}

template <class F>
void VorpaUIDropDownMenu::eachItem(F&& fn) {
    if (!_items) return;
    // Holds the array itself, so a callback that makes set_list replace _items leaves this loop on
    // the old rows. The size is read again on each step, and entries that are not rows are
    // skipped.
    const rt::Ref<rt::Array> items = _items;
    for (size_t i = 0; i < items->items.size(); ++i)
        if (auto* item = items->items[i].as<VorpaUIDropDownItem>()) fn(*item);
}

void VorpaUIDropDownMenu::addOption(const std::optional<std::string>& label) {
    rt::deref(list).push(valueOf(label));
    // The position is fixed when the option is made: a fourth option keeps index 3 and reports it
    // on each click.
    const int32_t index = list->length() - 1;
    const double itemWidth = _itemWidth;
    const rt::Value factory(rt::makeFunction("factory", 0, [itemWidth](std::span<const rt::Value>) {
        return rt::Value(rt::make<VorpaUIDropDownItem>(1, 1, itemWidth));
    }));
    // May hand back a row that set_list killed, so the cameras, label, visibility and click
    // handler are all set again below.
    const rt::Ref<VorpaUIDropDownItem> item(
        recycle(VorpaUIDropDownItem::staticClass(), factory, true, true).as<VorpaUIDropDownItem>());
    if (!item) return;
    item->set_cameras(_cameras);
    item->set_label(label);
    // A new row stays hidden and inactive until showDropDown opens the list.
    item->set_visible(false);
    item->set_active(false);
    rt::Ref<Link> link = link_;
    item->onClick = rt::Value(rt::makeFunction("onClick", 0, [link, index, label](std::span<const rt::Value>) {
        if (VorpaUIDropDownMenu* menu = link->menu) {
            const rt::Ref<VorpaUIDropDownMenu> keep(menu);
            menu->clickedOn(index, label);
        }
        return rt::Value();
    }));
    item->forceNextUpdate = true;
    rt::deref(_items).push(rt::Value(item));
    // Goes in at position 1 instead of the end, so the group's first member stays first; the order
    // of the options is kept by _items, not by the group.
    insert(1, item.get());
}

rt::Ref<rt::Array> VorpaUIDropDownMenu::set_list(const rt::Ref<rt::Array>& value) {
    const std::optional<std::string> kept = selectedLabel;
    // Closing first drops the old filter and scroll position, which mean nothing for the new
    // labels.
    showDropDown(false);
    eachItem([](VorpaUIDropDownItem& item) { item.kill(); });
    _items = rt::make<rt::Array>();
    // The menu fills an array of its own, so addOption never pushes into the caller's array.
    list = rt::make<rt::Array>();
    // A script's list may be long: the work looks at the budget as it makes the items.
    rt::ScriptWork work;
    if (value)
        for (const rt::Value& entry : std::vector<rt::Value>(value->items)) {
            addOption(labelOf(entry));
            work.step(rt::ScriptWork::kObjectUnits);
        }
    // The selection is carried over by label, not by index: with "b" selected in a, b, the new
    // list b, c gives index 0. A label that is gone gives -1.
    if (kept) set_selectedLabel(kept);
    return value;
}

int32_t VorpaUIDropDownMenu::set_selectedIndex(int32_t value) {
    // An index outside the list clears the selection instead of being clamped: with three options,
    // 2 is kept and 3 becomes -1.
    selectedIndex = value < 0 || value >= rt::deref(list).length() ? -1 : value;
    selectedLabel = selectedIndex < 0 ? std::nullopt : labelOf(list->get(selectedIndex));
    set_text(selectedLabel.value_or(""));
    return selectedIndex;
}

std::optional<std::string> VorpaUIDropDownMenu::set_selectedLabel(const std::optional<std::string>& value) {
    const rt::Array& labels = rt::deref(list);
    for (int32_t i = 0; i < labels.length(); ++i) {
        // The first equal label wins, so a later duplicate can be selected only by index. A null
        // value matches a null entry.
        if (labelOf(labels.get(i)) != value) continue;
        selectedIndex = i;
        selectedLabel = value;
        set_text(value.value_or(""));
        return selectedLabel;
    }
    selectedIndex = -1;
    selectedLabel = std::nullopt;
    set_text("");
    return selectedLabel;
}

void VorpaUIDropDownMenu::clickedOn(int32_t index, const std::optional<std::string>& label) {
    const rt::Ref<VorpaUIDropDownMenu> keep(this);
    // Marks the press as used by the list, so that widgets under it can ignore it; a call without
    // a fresh press marks nothing.
    if (OrbG::mouse && OrbG::mouse->get_justPressed()) VorpaUIMouse::listTookPress();
    set_selectedIndex(index);
    // Selection and closing are finished before anyone is notified, so the handlers see the menu
    // in its final state.
    showDropDown(false);
    if (!onSelect.isNull()) rt::callValue(onSelect, index, valueOf(label));
    if (broadcastDropDownEvent) VorpaUIEventHandler::event(CLICK_EVENT, rt::Value(keep));
}

void VorpaUIDropDownMenu::showDropDown(bool open, int32_t scroll, const rt::Ref<rt::Array>& allowed) {
    if (!open) {
        // Text that was typed but not chosen is replaced by the selected label.
        set_text(selectedLabel.value_or(""));
        _curFilter = nullptr;
    }
    const int32_t count = allowed ? allowed->length() : list ? list->length() : 0;
    // Keeps the scroll on an existing entry: with 5 entries, 9 becomes 4 and -2 becomes 0. An
    // empty list gives 0.
    curScroll = std::max(0, std::min(count - 1, scroll));
    if (!bg || !behindText) return;

    if (open) {
        int32_t n = 0;
        eachItem([&](VorpaUIDropDownItem& item) {
            const bool listed = !allowed || contains(*allowed, item.label);
            // n counts listed rows only, so filtered-out rows do not use up the scroll: with
            // matches A, B, C and a scroll of 1, B and C are shown.
            const bool shown = listed && n >= curScroll;
            item.set_visible(shown);
            item.set_active(shown);
            if (listed) ++n;
        });
        // Rows stack from 1 pixel below the field; hidden ones are passed over and leave no gap.
        double y = behindText->y + behindText->get_height() + 1;
        eachItem([&](VorpaUIDropDownItem& item) {
            if (!item.visible) return;
            item.set_x(behindText->x);
            item.set_y(y);
            y += item.get_height();
            // The row may have moved under a resting pointer, so its look has to be tested again.
            item.forceNextUpdate = true;
        });
        // Stretches the background over the field and the rows: a field 18 high and two rows of 20
        // end at 59, which gives a height of 61.
        bg->scale->set_y(y - behindText->y + 2);
    } else {
        eachItem([](VorpaUIDropDownItem& item) {
            item.set_visible(false);
            item.set_active(false);
        });
        bg->scale->set_y(20);
    }
    bg->updateHitbox();
}

void VorpaUIDropDownMenu::showDropDownClickFix() {
    OrbMouse* mouse = OrbG::mouse.get();
    if (!mouse || !mouse->get_justPressed()) return;
    eachItem([](VorpaUIDropDownItem& item) {
        // Both flags are read anew for each row: a row that takes the press closes the list
        // through clickedOn, and the remaining rows are then skipped.
        if (item.active && item.visible) item.update(0);
    });
}

void VorpaUIDropDownMenu::onTextChange(const rt::Value& oldText, const rt::Value& newText) {
    if (oldText == newText) return;
    const std::string typed = newText.isNull() ? std::string() : newText.toString();
    auto matches = rt::make<rt::Array>();
    for (const rt::Value& entry : rt::deref(list).items) {
        const std::optional<std::string> label = labelOf(entry);
        // The match is case-sensitive and from the start: "ap" finds "apple" but not "Apple".
        // Empty text matches each label that is not null, and null entries never match.
        if (label && label->starts_with(typed)) matches->push(entry);
    }
    _curFilter = matches;
    showDropDown(true, 0, _curFilter);
}

void VorpaUIDropDownMenu::update(double elapsed) {
    const rt::Ref<VorpaUIDropDownMenu> keep(this);
    // Taken before the base update, which may move the focus; the comparisons below need the state
    // from before this press.
    const rt::Ref<VorpaUIInputText> lastFocus = focusOn;
    VorpaUIInputText::update(elapsed);

    OrbMouse* mouse = OrbG::mouse.get();
    if (mouse && button) {
        if (mouse->get_justPressed() && mouse->overlaps(button.get(), get_camera())) {
            button->animation->play("pressed", true);
            // Decides by the earlier focus, so the button works as a toggle. If the base update
            // has already taken the focus away, neither branch runs and the menu stays closed.
            if (lastFocus != keep) set_focusOn(keep);
            else if (focusOn == keep) set_focusOn(nullptr);
        } else if (!mouse->get_justPressed() && (mouse->get_released() || mouse->get_justReleased()) &&
                   button->animation->get_curAnim() && button->animation->get_name() != "normal") {
            // Reached only while another animation is current, so the normal one is not restarted
            // on each update.
            button->animation->play("normal", true);
        }
    }

    // The list follows the focus: it is opened or closed when the focus changes, and scrolled only
    // while this menu keeps it.
    if (lastFocus != focusOn) {
        showDropDown(focusOn == keep);
    } else if (focusOn == keep) {
        // Positive steps move towards the top: at scroll 3, one wheel step up or the UP key gives
        // 2.
        int32_t wheel = mouse ? mouse->wheel : 0;
        if (OrbG::keys && OrbG::keys->justPressed) {
            if (OrbG::keys->justPressed->check(OrbKey::UP)) wheel += 1;
            if (OrbG::keys->justPressed->check(OrbKey::DOWN)) wheel -= 1;
        }
        // The subtraction is done in 64 bits, because curScroll can be written by scripts and
        // might overflow in 32. showDropDown then limits the result to the filtered list.
        if (wheel != 0)
            showDropDown(true, int32_t(std::clamp<int64_t>(int64_t(curScroll) - wheel, INT32_MIN, INT32_MAX)), _curFilter);
    }
}

RT_REFLECT(VorpaUIDropDownMenu, "backend.ui.VorpaUIDropDownMenu", VorpaUIInputText) {
    using T = VorpaUIDropDownMenu;
    r.construct([](rt::Args a) {
        return rt::make<T>(a.num(0), a.num(1), rt::Ref<rt::Array>(a.object<rt::Array>(2)), a.value(3), a.num(4, 100));
    });
    // Assigning a list from a script rebuilds the rows; pushing into the array it reads back adds
    // a label without a row, so addOption is the way to extend it.
    r.property("list", &T::list, nullptr, &T::set_list);
    r.field("button", &T::button);
    r.functionField("onSelect", &T::onSelect);
    r.property("selectedIndex", &T::selectedIndex, nullptr, &T::set_selectedIndex);
    r.property("selectedLabel", &T::selectedLabel, nullptr, &T::set_selectedLabel);
    r.field("_curFilter", &T::_curFilter);
    r.field("_itemWidth", &T::_itemWidth);
    r.field("_items", &T::_items);
    r.field("curScroll", &T::curScroll);
    r.field("broadcastDropDownEvent", &T::broadcastDropDownEvent);
    r.staticField("CLICK_EVENT", &T::CLICK_EVENT);
    r.method("addOption", &T::addOption);
    r.method("clickedOn", &T::clickedOn);
    // Called from a script without arguments, it opens the whole list from the top.
    r.method("showDropDown", &T::showDropDown, {true, 0, rt::Value()});
    r.method("showDropDownClickFix", &T::showDropDownClickFix);
    r.method("update", &T::update);
}
