/*
 * Answers what widgets ask about the mouse, chiefly whether a press belongs to an open drop-down
 * list. A list whose item takes a press stamps the current frame, and overOpenList then claims the
 * press for that frame even if the list has closed. Otherwise it tests the pointer against the
 * shown items of the focused drop-down.
 */
#include "backend/ui/VorpaUIMouse.h"

#include "backend/ui/VorpaUIDropDownMenu.h"
#include <optional>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/mouse/OrbMouse.h"

bool VorpaUIMouse::leftUp() {
    const OrbMouse& mouse = rt::deref(OrbG::mouse);
    return mouse.get_released() || mouse.get_justReleased();
}

const OrbBasePoint& VorpaUIMouse::inView(const rt::Ref<OrbCamera>& camera) {
    static const rt::Ref<OrbBasePoint> scratch = rt::make<OrbBasePoint>();
    rt::deref(OrbG::mouse).getPositionInCameraView(camera, scratch);
    return *scratch;
}

namespace {

// The frame (`OrbGame.ticks`) whose press a list's item took; a press is new each frame.
std::optional<int32_t> pressTakenAt;

// Without a game there is no frame, and the check of pressTakenAt in overOpenList keeps two
// missing frames from counting as a match.
std::optional<int32_t> frameNow() { return OrbG::game ? std::optional<int32_t>(OrbG::game->ticks) : std::nullopt; }

}  // namespace

void VorpaUIMouse::listTookPress() { pressTakenAt = frameNow(); }

bool VorpaUIMouse::overOpenList() {
    OrbMouse* mouse = OrbG::mouse.get();
    if (!mouse) return false;
    if (pressTakenAt && pressTakenAt == frameNow() && mouse->get_justPressed()) return true;
    // The list is open while its drop-down has the keyboard.
    const auto* menu = dynamic_cast<const VorpaUIDropDownMenu*>(VorpaUIInputText::focusOn.get());
    if (!menu || !menu->_items) return false;
    for (const rt::Value& entry : menu->_items->items) {
        VorpaUIDropDownItem* item = entry.as<VorpaUIDropDownItem>();
        if (item && item->exists && item->visible && mouse->overlaps(item, item->get_camera())) return true;
    }
    return false;
}
