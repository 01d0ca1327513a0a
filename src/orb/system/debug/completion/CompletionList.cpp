/*
 * Shows a filtered list of items through a fixed set of row entries, chosen when the list is made.
 * `show` stores the full list, `set_filter` derives the matching items from it, and `setItems`
 * resets the selection and the visible range, whose two ends are both inclusive. `updateEntries`
 * then redraws the labels, the selection and the scroll bar from those indices. Keys come from a
 * stage listener and act only while the list is visible; results leave through the `completed`,
 * `selectionChanged` and `closed` callbacks.
 */
#include "orb/system/debug/completion/CompletionList.h"

#include <algorithm>
#include <cctype>

#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/BoundedSort.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/SizeCheck.h"

namespace {

// Works byte by byte; the `unsigned char` parameter matters because `std::tolower` is undefined
// for negative values other than EOF.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

CompletionList::CompletionList(int32_t rows) : entries(rt::make<rt::Array>()) {
    // A list taller than any screen is no list: a script's huge count must not stall the game.
    rows = std::clamp(rows, 0, MAX_ROWS);
    visible = false;
    // The upper index is inclusive: 8 rows show items 0 to 7.
    upperVisibleIndex = rows - 1;
    actualHeight = rows * CompletionListEntry::HEIGHT;
    createPopupEntries(rows);
    createScrollBar();
    // Runs before there are any items, so it just marks the first row; `updateEntries` could not
    // be used here because it needs `items`.
    updateSelectedItem();
    platform::Sprite* root = platform::Lib::current();
    // The key listener is attached only here, so the list gets keys only if the root is already on
    // a stage when it is made.
    if (platform::Stage* stage = root ? rt::deref(root).stage() : nullptr) {
        keyDown_ = platform::EventListener::make([link = link_](platform::Event& e) {
            if (const rt::Ref<CompletionList> self = link->hold()) self->onKeyDown(rt::Value(&e));
        });
        rt::deref(stage).addEventListener(platform::KeyboardEvent::KEY_DOWN, keyDown_);
    }
}

void CompletionList::show(double x, const rt::Ref<rt::Array>& items) {
    visible = true;
    this->x = x;
    // Must be set before the filter, which builds `items` from it. A normal `close` leaves the
    // filter null, so the empty string counts as a change and triggers the rebuild.
    originalItems = items;
    set_filter(std::string());
    updateEntries();
}

// Takes the bottom edge: with a height of 120, 300 puts the top at 180 and the list grows upward
// from there.
void CompletionList::setY(double y) { this->y = y - actualHeight; }

void CompletionList::close() {
    visible = false;
    set_filter(std::nullopt);
    if (!closed.isNull()) rt::callValue(closed);
}

// Null is ignored. An empty list closes the popup but is still stored, so the redraw below blanks
// the old labels.
void CompletionList::setItems(const rt::Ref<rt::Array>& items) {
    if (!items) return;
    if (rt::deref(items).length() == 0) close();
    this->items = items;
    selectedIndex = 0;
    lowerVisibleIndex = 0;
    upperVisibleIndex = rows() - 1;
    updateEntries();
}

std::optional<std::string> CompletionList::set_filter(std::optional<std::string> filter) {
    // The flag stops re-entry: an empty result makes `setItems` call `close`, which sets the
    // filter again.
    if (filter == this->filter || filtering_) return filter;
    filtering_ = true;
    try {
        setItems(filterItems(filter));
    } catch (...) {
        // Without this reset, one failure would make each later filter change be ignored.
        filtering_ = false;
        throw;
    }
    filtering_ = false;
    // Recorded only after the items are in place, so a filter that threw can be tried again.
    // Callbacks fired during the update still see the old value.
    this->filter = filter;
    return filter;
}

// Keeps items that contain the filter anywhere, ignoring case; a null or empty filter matches all
// of them. The result is a new array, so sorting leaves `originalItems` in its own order.
rt::Ref<rt::Array> CompletionList::filterItems(const std::optional<std::string>& filter) {
    const std::string wanted = lower(filter.value_or(std::string()));
    auto found = rt::make<rt::Array>();
    for (const rt::Value& item : rt::deref(originalItems).items)
        if (lower(item.toString()).find(wanted) != std::string::npos) rt::deref(found).push(item);
    return sortItems(filter.value_or(std::string()), found);
}

// Sorts in place by prefix score, then by shorter text. For "get" the order is "getX" (2),
// "_getter" (1), "target" (0). The score respects case although the filter does not, so "Getter"
// scores 0.
rt::Ref<rt::Array> CompletionList::sortItems(const std::string& filter, const rt::Ref<rt::Array>& items) {
    if (filter.empty()) return items;
    rt::boundedSort(rt::deref(items).items, [&](const rt::Value& a, const rt::Value& b) {
        const std::string ta = a.toString(), tb = b.toString();
        const int32_t sa = startsWithExt(ta, filter), sb = startsWithExt(tb, filter);
        if (sa != sb) return sa > sb;
        return ta.size() < tb.size();
    });
    return items;
}

// Scores 2 for a direct prefix, 1 for a prefix after leading underscores and 0 otherwise. In
// "__getX" the first other character is at 2, so "get" is compared with "getX" and scores 1.
int32_t CompletionList::startsWithExt(const std::string& text, const std::string& start) {
    if (text.starts_with(start)) return 2;
    const size_t first = text.find_first_not_of('_');
    const std::string_view rest = first == std::string::npos ? std::string_view() : std::string_view(text).substr(first);
    return first != 0 && rest.starts_with(start) ? 1 : 0;
}

void CompletionList::onKeyDown(const rt::Value& event) {
    const auto* key = event.as<platform::KeyboardEvent>();
    if (!visible || !key) return;
    switch (rt::deref(key).keyCode) {
        case 13:
            // The item is handed over before `close`, which resets the filter and with it the
            // items and the selected index.
            if (!completed.isNull()) rt::callValue(completed, items ? rt::deref(items).get(selectedIndex) : rt::Value());
            close();
            break;
        case 27: close(); break;
        case 38:
            updateIndices(-1);
            updateEntries();
            break;
        case 40:
            updateIndices(1);
            updateEntries();
            break;
        default: updateEntries(); break;
    }
}

// The visible range moves only when the selection leaves it. With 5 rows and 12 items, stepping
// down from item 4 in range 0 to 4 selects 5 and shifts the range to 1 to 5.
void CompletionList::updateIndices(int32_t step) {
    selectedIndex = bound(selectedIndex + step);
    if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
    lowerVisibleIndex = bound(lowerVisibleIndex + step);
    upperVisibleIndex = bound(upperVisibleIndex + step);
    const int32_t count = rt::deref(items).length();
    if (upperVisibleIndex - lowerVisibleIndex == count) return;
    // At either end of the list the opposite edge is worked out again from the row count, in case
    // clamping narrowed the range.
    if (lowerVisibleIndex == 0) upperVisibleIndex = rows() - 1;
    else if (upperVisibleIndex == count - 1) lowerVisibleIndex = count - rows();
}

void CompletionList::updateEntries() {
    updateLabels();
    updateSelectedItem();
    rt::deref(scrollBar).updateHandle(lowerVisibleIndex, rt::deref(items).length(), rows());
}

void CompletionList::updateLabels() {
    const rt::Array& shown = rt::deref(items);
    for (int32_t i = 0; i < rows(); ++i) {
        // Positions past the end of a short list read as null and give a blank row.
        const rt::Value item = shown.get(lowerVisibleIndex + i);
        rt::deref(rt::deref(entries).get(i).as<CompletionListEntry>()).setItem(item.isNull() ? std::string() : item.toString());
    }
}

void CompletionList::updateSelectedItem() {
    for (int32_t i = 0; i < rows(); ++i) rt::deref(rt::deref(entries).get(i).as<CompletionListEntry>()).set_selected(false);
    // Turns the item index into a row: item 5 with the range starting at 1 is row 4. The selection
    // must lie inside the visible range.
    rt::deref(rt::deref(entries).get(selectedIndex - lowerVisibleIndex).as<CompletionListEntry>()).set_selected(true);
    // Fires on each redraw, so listeners may get the same item repeatedly.
    if (!selectionChanged.isNull()) rt::callValue(selectionChanged, items ? rt::deref(items).get(selectedIndex) : rt::Value());
}

// Clamps to the items, low end first; an empty list therefore gives -1.
int32_t CompletionList::bound(int32_t index) {
    const int32_t count = rt::deref(items).length();
    if (index < 0) index = 0;
    if (index > count - 1) index = count - 1;
    return index;
}

void CompletionList::createPopupEntries(int32_t rows) {
    // Scripts can call this method directly, past the constructor's clamp, so the count is checked
    // here too.
    rt::checkSize(rows, MAX_ROWS + 1, "Popup rows");
    for (int32_t i = 0; i < rows; ++i) {
        auto entry = rt::make<CompletionListEntry>();
        rt::deref(entries).push(rt::Value(entry));
        addChild(entry);
        rt::deref(entry).y = i * CompletionListEntry::HEIGHT;
    }
}

// Needs `actualHeight`, so the constructor sets that first. The bar starts where the rows end on
// the right.
void CompletionList::createScrollBar() {
    scrollBar = rt::make<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, actualHeight);
    addChild(scrollBar);
}

RT_REFLECT(CompletionList, "orb.system.debug.completion.CompletionList", platform::Sprite) {
    r.construct([](rt::Args a) { return rt::make<CompletionList>(a.integer(0)); });
    r.functionField("completed", &CompletionList::completed);
    r.functionField("selectionChanged", &CompletionList::selectionChanged);
    r.functionField("closed", &CompletionList::closed);
    // Writes go through `set_filter`, so assigning the property from a script also rebuilds the
    // list.
    r.property("filter", &CompletionList::filter, nullptr, &CompletionList::set_filter);
    r.field("items", &CompletionList::items);
    r.field("entries", &CompletionList::entries);
    r.field("originalItems", &CompletionList::originalItems);
    r.field("selectedIndex", &CompletionList::selectedIndex);
    r.field("lowerVisibleIndex", &CompletionList::lowerVisibleIndex);
    r.field("upperVisibleIndex", &CompletionList::upperVisibleIndex);
    r.field("scrollBar", &CompletionList::scrollBar);
    r.field("actualHeight", &CompletionList::actualHeight);
    r.method("show", &CompletionList::show);
    r.method("setY", &CompletionList::setY);
    r.method("close", &CompletionList::close);
    r.method("setItems", &CompletionList::setItems);
    r.method("filterItems", &CompletionList::filterItems);
    r.method("sortItems", &CompletionList::sortItems);
    r.sharedMethod("startsWithExt", &CompletionList::startsWithExt);
    r.method("onKeyDown", &CompletionList::onKeyDown);
    r.method("updateIndices", &CompletionList::updateIndices);
    r.method("updateEntries", &CompletionList::updateEntries);
    r.method("updateLabels", &CompletionList::updateLabels);
    r.method("updateSelectedItem", &CompletionList::updateSelectedItem);
    r.method("bound", &CompletionList::bound);
    r.method("createPopupEntries", &CompletionList::createPopupEntries);
    r.method("createScrollBar", &CompletionList::createScrollBar);
}
