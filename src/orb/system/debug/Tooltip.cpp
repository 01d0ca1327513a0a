/*
 * Keeps the debugger's tooltips in one shared list and one shared container; init must supply the
 * container before add puts an overlay in it.
 */
#include "orb/system/debug/Tooltip.h"
#include "runtime/Error.h"

rt::Ref<rt::Array> Tooltip::_tooltips = rt::make<rt::Array>();
rt::Ref<platform::Sprite> Tooltip::_container;

void Tooltip::init(const rt::Ref<platform::Sprite>& container) { _container = container; }

rt::Ref<TooltipOverlay> Tooltip::add(const rt::Ref<platform::Sprite>& owner, const std::string& text) {
    auto overlay = rt::make<TooltipOverlay>(owner, text);
    rt::deref(_container).addChild(overlay);
    rt::deref(_tooltips).push(rt::Value(overlay));
    return overlay;
}

bool Tooltip::remove(const rt::Ref<platform::Sprite>& owner) {
    for (int32_t i = 0; i < rt::deref(_tooltips).length(); ++i) {
        auto* overlay = rt::deref(_tooltips).get(i).as<TooltipOverlay>();
        // Owners are compared by identity, and only the first match goes; an owner with two
        // tooltips needs two calls.
        if (!overlay || rt::deref(overlay).owner.get() != owner.get()) continue;
        // This reference keeps the overlay alive once the erase drops the list's own, so destroy
        // still has an object to run on.
        const rt::Ref<TooltipOverlay> hold(overlay);
        rt::deref(_tooltips).items.erase(rt::deref(_tooltips).items.begin() + i);
        rt::deref(hold).destroy();
        return true;
    }
    return false;
}

RT_REFLECT(Tooltip, "orb.system.debug.Tooltip", rt::Object) {
    r.staticField("_tooltips", &Tooltip::_tooltips);
    r.staticField("_container", &Tooltip::_container);
    r.staticMethod("init", &Tooltip::init);
    r.staticMethod("add", &Tooltip::add);
    r.staticMethod("remove", &Tooltip::remove);
}
