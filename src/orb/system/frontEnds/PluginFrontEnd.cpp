/*
 * Owns the list of plugins and passes the frame's update and draw on to them. Construction also
 * replaces the engine's global managers, which are ordinary entries of the list and so get their
 * updates from the same walk. Lookups go two ways: `addIfUniqueType` compares simple class names,
 * while `get` and `removeAllByType` follow the class hierarchy. Removal only takes a plugin out of
 * the list and does not destroy it.
 */
#include "orb/system/frontEnds/PluginFrontEnd.h"

#include "orb/input/mouse/OrbMouseEventManager.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/EntriesOf.h"

PluginFrontEnd::PluginFrontEnd() {
    // The managers replaced here let go of their timers and tweens, which hold them back.
    if (OrbTimer::globalManager) OrbTimer::globalManager->destroy();
    if (OrbTween::globalManager) OrbTween::globalManager->destroy();
    // The global and the list entry are the same object. The order of adding is the order of
    // updating, so timers advance before tweens, and both before the mouse events.
    OrbTimer::globalManager = rt::make<OrbTimerManager>();
    addPlugin(OrbTimer::globalManager);
    OrbTween::globalManager = rt::make<OrbTweenManager>();
    addPlugin(OrbTween::globalManager);
    OrbMouseEvent::globalManager = rt::make<OrbMouseEventManager>();
    addPlugin(OrbMouseEvent::globalManager);
}

// Makes no check for duplicates: a plugin added twice is updated and drawn twice.
rt::Ref<OrbBasic> PluginFrontEnd::addPlugin(rt::Ref<OrbBasic> plugin) {
    list->push(rt::Value(plugin));
    return plugin;
}

rt::Ref<OrbBasic> PluginFrontEnd::addIfUniqueType(rt::Ref<OrbBasic> plugin) {
    // Null is handed back without being listed, since the name lookup below needs an object.
    if (!plugin) return plugin;
    const std::string name = InputFrontEnd::simpleClassName(*plugin);
    for (const rt::Value& entry : list->items)
        if (const rt::Object* listed = entry.rawObject(); listed && InputFrontEnd::simpleClassName(*listed) == name)
            return plugin;
    return addPlugin(plugin);
}

// A null `type` matches nothing and gives null, as do entries that are not an `OrbBasic`.
rt::Ref<OrbBasic> PluginFrontEnd::get(const rt::ClassInfo* type) const {
    for (const rt::Value& entry : list->items)
        if (auto* plugin = entry.as<OrbBasic>(); plugin && type && plugin->classInfo()->isSubclassOf(type))
            return rt::Ref<OrbBasic>(plugin);
    return nullptr;
}

rt::Ref<OrbBasic> PluginFrontEnd::remove(rt::Ref<OrbBasic> plugin) {
    for (size_t i = 0; i < list->items.size(); ++i) {
        // Takes out the first entry with this identity only. A plugin that is not listed is
        // returned all the same, so the result does not tell whether anything was removed.
        if (list->items[i].rawObject() == plugin.get()) {
            list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return plugin;
}

bool PluginFrontEnd::removeAllByType(const rt::ClassInfo* type) {
    bool removed = false;
    // Erasing moves only the entries behind `i`, which have been visited already. In a forward
    // walk over two matching neighbours, the second would slide into the erased place and be
    // skipped. For an empty list the test fails before the index is used.
    for (size_t i = list->items.size(); i-- > 0;) {
        auto* plugin = list->items[i].as<OrbBasic>();
        if (plugin && type && plugin->classInfo()->isSubclassOf(type)) {
            list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

// Each plugin's work is for the script that changed it lately or made it (rt::MadeBy).
void PluginFrontEnd::update(double elapsed) {
    // Declared outside the loop, so one settling spans the work of all plugins in this walk.
    const rt::ScriptLoad::Settling settling;
    for (OrbBasic& plugin : rt::entriesOf<OrbBasic>(&rt::deref(list)))
        if (plugin.exists && plugin.active) plugin.madeBy.work([&] { plugin.update(elapsed); });
}

// Selects by `visible` where `update` selects by `active`, so an inactive plugin can still be
// drawn and a hidden one still updated.
void PluginFrontEnd::draw() {
    const rt::ScriptLoad::Settling settling;
    for (OrbBasic& plugin : rt::entriesOf<OrbBasic>(&rt::deref(list)))
        if (plugin.exists && plugin.visible) plugin.madeBy.work([&] { plugin.draw(); });
}

RT_REFLECT(PluginFrontEnd, "orb.system.frontEnds.PluginFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<PluginFrontEnd>(); });
    r.field("list", &PluginFrontEnd::list);
    r.method("addPlugin", &PluginFrontEnd::addPlugin);
    r.method("addIfUniqueType", &PluginFrontEnd::addIfUniqueType);
    r.method("get", &PluginFrontEnd::get);
    r.method("remove", &PluginFrontEnd::remove);
    r.method("removeAllByType", &PluginFrontEnd::removeAllByType);
    r.method("removeType", &PluginFrontEnd::removeType);
    r.method("update", &PluginFrontEnd::update);
    r.method("draw", &PluginFrontEnd::draw);
}
