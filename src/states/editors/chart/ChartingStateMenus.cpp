// What the builders of the menus and pages share: the callbacks' link to the editor, captions,
// the full-width menu items and the pop-ups' common parts.
#include "states/editors/chart/ChartingState.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "states/editors/content/BasePrompt.h"

// Callbacks made by menuAction hold the link and can outlive the editor. Clearing the pointer here
// is what makes them return early instead of calling into a destroyed object.
ChartingState::MenuLinkOwner::~MenuLinkOwner() { link->state = nullptr; }

rt::Value ChartingState::menuAction(const char* name, int32_t arity, MenuFn fn) {
    // Set on each call, so the link points to this editor before the first callback that uses it
    // exists.
    menuLink_.link->state = this;
    return rt::Value(rt::makeFunction(name, arity, [link = menuLink_.link, fn = std::move(fn)](std::span<const rt::Value> args) {
        // Nothing once the editor is gone, or destroyed while something still holds it.
        if (!link->state || !link->state->members) return rt::Value();
        // The reference keeps the editor alive until fn returns, even if fn itself closes it or
        // drops the last other reference.
        const rt::Ref<ChartingState> keep(link->state);
        fn(*keep, args);
        return rt::Value();
    }));
}

// Takes the y of the widget being labelled and places the text 15 above it: y = 100 puts the
// caption at 85.
rt::Ref<OrbText> ChartingState::caption(double x, double y, double width, const std::string& text) {
    return rt::make<OrbText>(x, y - 15, width, text);
}

rt::Ref<VorpaUIButton> ChartingState::menuItem(VorpaUIBox& box, const char* page, double y,
                                               const std::optional<std::string>& label, MenuFn fn) {
    VorpaUITab& tab = rt::deref(box.getTab(page));
    // The tab's x is turned into an offset from the box: a tab at 340 in a box at 300 gives 40.
    // The width is the tab's own, so the item fills it.
    auto item = rt::make<VorpaUIButton>(tab.x - box.x, y, label, menuAction(page, 0, std::move(fn)),
                                        rt::toInt32(tab.get_width()));
    rt::deref(item->text).set_alignment("left");
    rt::deref(tab.menu).add(item.get());
    return item;
}

void ChartingState::closeMenu() {
    VorpaUIBox& box = rt::deref(upperBox);
    box.set_isMinimized(true);
    rt::deref(box.bg).set_visible(false);
}

// The returned callback expects the prompt as its first argument. With no argument, or one of
// another type, fn is not called.
rt::Value ChartingState::popup(const char* name, MenuPopupFn fn) {
    return menuAction(name, 1, [fn = std::move(fn)](ChartingState& state, std::span<const rt::Value> args) {
        BasePrompt* prompt = args.empty() ? nullptr : args[0].as<BasePrompt>();
        if (prompt) fn(state, *prompt);
    });
}

void ChartingState::addToPopup(BasePrompt& prompt, OrbBasic* widget) {
    // The widget takes over the prompt's cameras so that both are drawn by the same ones.
    rt::deref(widget).set_cameras(prompt.get_cameras());
    prompt.add(widget);
}

bool ChartingState::popupShows(const BasePrompt* prompt, const OrbBasic* widget) const {
    // The order matters: the pointer is compared with the current subState before it is
    // dereferenced, so a callback may pass one it has kept since the prompt was closed. A null
    // widget asks about the prompt alone.
    if (!prompt || subState.get() != prompt || !prompt->members) return false;
    if (!widget) return true;
    const auto& items = prompt->members->items;
    return std::any_of(items.begin(), items.end(), [widget](const rt::Value& v) { return v.rawObject() == widget; });
}

void ChartingState::addCloseButton(BasePrompt& prompt) {
    OrbSprite& box = rt::deref(prompt.bg);
    // Kept as a plain pointer because it only serves as an identity for popupShows; the close call
    // goes through the editor's subState.
    const BasePrompt* shown = &prompt;
    // At 40 wide the button ends flush with the right edge: a box at x = 100 that is 400 wide puts
    // it at 460 to 500.
    addToPopup(prompt, rt::make<VorpaUIButton>(box.x + box.get_width() - 40, box.y, "X",
                                               menuAction("close", 0, [shown](ChartingState& state, std::span<const rt::Value>) {
                                                   if (state.popupShows(shown)) state.subState->close();
                                               }),
                                               40)
                           .get());
}

double ChartingState::sectionStart(int32_t index) const {
    // An index outside the cached sections gives 0, the same value as a section that starts the
    // song, so callers cannot tell the two apart.
    if (!cachedSectionTimes || index < 0 || index >= cachedSectionTimes->length()) return 0;
    return cachedSectionTimes->get(index).toFloat();
}

// Counts the sections in the song data, not in the cache; no song, or "notes" that is not an
// array, counts as 0.
int32_t ChartingState::sectionCount() const {
    const rt::Value sections = PlayState::SONG.isNull() ? rt::Value() : rt::getField(PlayState::SONG, "notes");
    const rt::Array* list = sections.asArray();
    return list ? list->length() : 0;
}

