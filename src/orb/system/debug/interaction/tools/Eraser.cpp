/*
 * Kills the selected objects, either on a key press or when the tool is switched on, and can also
 * take them out of the running state's groups. Both `update` and `activate` end in `doDeletion`,
 * which goes through the window's shared selection and then empties it. SHIFT decides whether the
 * killed objects are removed from the groups as well.
 */
#include "orb/system/debug/interaction/tools/Eraser.h"

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "runtime/Error.h"

rt::Ref<Tool> Eraser::init(const rt::Ref<Interaction>& brain) {
    Tool::init(brain);
    _name = "Eraser";
    return rt::Ref<Tool>(this);
}

void Eraser::update() {
    Interaction& b = brain();
    if (b.keyJustPressed(OrbKey::DELETE)) doDeletion(b.keyPressed(OrbKey::SHIFT));
}

// Switching the tool on is itself the command: it deletes once, then clears the active tool.
void Eraser::activate() {
    doDeletion(brain().keyPressed(OrbKey::SHIFT));
    brain().setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    const rt::Ref<OrbGroup> selection = brain().selectedItems;
    if (!selection) return;
    findAndDelete(selection, remove);
    // Cleared last, because `findAndDelete` reads its targets from this same group.
    rt::deref(selection).clear();
}

void Eraser::findAndDelete(const rt::Ref<OrbGroup>& group, bool remove) {
    // The members as they are now: killing may run scripts that change the group.
    const std::vector<rt::Value> members = rt::deref(rt::deref(group).members).items;
    for (const rt::Value& v : members) {
        OrbBasic* member = v.as<OrbBasic>();
        // Groups inside the selection are skipped, not searched.
        if (!member || dynamic_cast<OrbGroup*>(member)) continue;
        // Keeps the object alive should `kill` or a removal drop the last other reference to it.
        const rt::Ref<OrbBasic> hold(member);
        rt::deref(member).kill();
        if (remove) removeFromMemory(hold, OrbG::get_state());
    }
}

void Eraser::removeFromMemory(const rt::Ref<OrbBasic>& item, const rt::Ref<OrbGroup>& group) {
    if (!group) return;
    const rt::Ref<rt::Array> members = rt::deref(group).members;
    for (int32_t i = 0; i < rt::deref(members).length(); ++i) {
        OrbBasic* entry = rt::deref(members).get(i).as<OrbBasic>();
        if (!entry) continue;
        if (auto* inner = dynamic_cast<OrbGroup*>(entry)) {
            removeFromMemory(item, rt::Ref<OrbGroup>(inner));
        } else if (entry == item.get()) {
            rt::deref(group).remove(entry, true);
            // With [A, B, B, C] and B to remove, i goes from 1 to 0 and back to 1, so the second B
            // is checked too.
            --i;  // the entries after it moved up
        }
    }
}

RT_REFLECT(Eraser, "orb.system.debug.interaction.tools.Eraser", Tool) {
    r.construct([](rt::Args) { return rt::make<Eraser>(); });
    r.method("init", &Eraser::init);
    r.method("update", &Eraser::update);
    r.method("activate", &Eraser::activate);
    r.method("doDeletion", &Eraser::doDeletion);
    // `{false}` is the default for `remove`.
    r.method("findAndDelete", &Eraser::findAndDelete, {false});
    r.method("removeFromMemory", &Eraser::removeFromMemory);
}
