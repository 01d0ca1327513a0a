// The stage editor's view: camera movement, zoom and Camera Target, moving the selected object
// with the arrow keys or the right mouse button, the selection rectangle and the help screen.

#include <algorithm>
#include <cmath>

#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbRect.h"
#include "orb/util/OrbAxes.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"

using namespace stage_editor;

namespace {
// Turns a frame's keys and mouse movement into changes of the camera, the panels' visibility and
// the selected object. viewKeys() handles the view first and ends in moveSelected(), which places
// the object through placeObject() and then hands its old position to recordMove() for the undo
// history. A picked camera target takes another path: focusOnTarget() works out a point and
// _updateCamera() puts camFollow there, until a camera key drops the target. The selection
// rectangle is four shared bars that are refitted to the sprite on each draw.
const char* const kHelpLines[] = {
    "E/Q - Camera Zoom In/Out",
    "J/K/L/I - Move Camera",
    "R - Reset Camera Zoom",
    "Arrow Keys/Mouse & Right Click - Move Object",
    "",
    "F2 - Toggle HUD",
    "F12 - Toggle Selection Rectangle",
    "Hold Shift - Move Objects and Camera 4x faster",
    "Hold Control - Move Objects pixel-by-pixel and Camera 4x slower",
};

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double value) { return std::floor(value + 0.5); }
}  // namespace

// Starts from the character's midpoint, adds its own camera position and a fixed shift, then the
// stage's offset for that character. A target that matches no loaded character gives (0, 0). The
// result is a weak point, which the caller hands back with putWeak().
rt::Ref<OrbBasePoint> StageEditorState::focusOnTarget(const std::string& target) {
    double x = 0;
    double y = 0;
    rt::Value offset;
    const auto midpoint = [](Character& character, double& mx, double& my) {
        const rt::Ref<OrbBasePoint> mid = character.getMidpoint();
        mx = mid->x;
        my = mid->y;
        // The midpoint is a pooled point, so its numbers are copied out before it is put back.
        mid->put();
    };
    if (target == "boyfriend" && boyfriend) {
        midpoint(*boyfriend, x, y);
        // The player's horizontal camera position counts to the left, unlike the other two:
        // midpoint 900 with a camera position of 20 gives 900 - 20 - 100 = 780, while for "dad" a
        // midpoint of 300 gives 300 + 20 + 150 = 470.
        x += -element(rt::Value(rt::deref(boyfriend).cameraPosition), 0) - 100;
        y += element(rt::Value(rt::deref(boyfriend).cameraPosition), 1) - 100;
        offset = field(stageJson, "camera_boyfriend");
    } else if (target == "dad" && dad) {
        midpoint(*dad, x, y);
        x += element(rt::Value(rt::deref(dad).cameraPosition), 0) + 150;
        y += element(rt::Value(rt::deref(dad).cameraPosition), 1) - 100;
        offset = field(stageJson, "camera_opponent");
    } else if (target == "gf" && gf) {
        // A hidden girlfriend adds neither midpoint nor camera position, which leaves the stage's
        // offset counted from (0, 0).
        if (rt::deref(gf).visible) {
            midpoint(*gf, x, y);
            x += element(rt::Value(rt::deref(gf).cameraPosition), 0);
            y += element(rt::Value(rt::deref(gf).cameraPosition), 1);
        }
        offset = field(stageJson, "camera_girlfriend");
    }
    if (hasPair(offset)) {
        x += element(offset, 0);
        y += element(offset, 1);
    }
    return OrbBasePoint::weak(x, y);
}

void StageEditorState::_updateCamera() {
    // Without a picked target camFollow stays where it is.
    if (!focusRadioGroup || rt::deref(focusRadioGroup).pickedLabel() < 0) return;
    const rt::Ref<OrbBasePoint> point = focusOnTarget(rt::deref(focusRadioGroup).pickedText());
    rt::deref(camFollow).setPosition(point->x, point->y);
    point->putWeak();
}

void StageEditorState::drawDebugOnCamera(OrbSprite* spr) {
    if (!spr || !spr->isOnScreen(OrbG::camera)) return;
    // Bars are sized in world units, so they grow as the camera zooms out to stay visible: zoom
    // 0.5 gives 6, zoom 1 gives 3, and zoom 2 would give 1 but is held at 2.
    const auto thickness = static_cast<int32_t>(std::max(2.0, std::floor(3 / OrbG::camera->zoom)));
    // The rectangle the sprite is drawn in, as the camera places it (offset, origin and scale,
    // mirrored and turned sprites too), taken back into the world by the scroll the camera took
    // off: the bars carry the sprite's scroll factor, so they draw over those bounds.
    const OrbCamera& camera = *OrbG::camera;
    const rt::Ref<OrbRect> bounds = spr->getScreenBounds(OrbRect::get(), OrbG::camera);
    const double left = bounds->x + rt::toInt32(camera.scroll->x * spr->scrollFactor->x);
    const double top = bounds->y + rt::toInt32(camera.scroll->y * spr->scrollFactor->y);
    const auto w = static_cast<int32_t>(bounds->width);
    const auto h = static_cast<int32_t>(bounds->height);
    bounds->put();
    const auto& bars = rt::deref(selectionSprites).get_members()->items;
    // The bars go by index: 0 top, 1 bottom, 2 left, 3 right.
    for (size_t i = 0; i < bars.size() && i < 4; ++i) {
        auto* bar = bars[i].as<OrbSprite>();
        if (!bar) continue;
        bar->setPosition(left, top);
        if (i < 2) bar->setGraphicSize(w, thickness);
        else bar->setGraphicSize(thickness, h);
        // The far bars are pulled back by their own thickness to lie inside the bounds: with
        // height 200 and thickness 3 the bottom bar starts 197 below the top.
        if (i == 1) bar->set_y(bar->y + h - thickness);
        if (i == 3) bar->set_x(bar->x + w - thickness);
        bar->updateHitbox();
        bar->scrollFactor->set(spr->scrollFactor->x, spr->scrollFactor->y);
    }
    rt::deref(selectionSprites).draw();
}

void StageEditorState::addHelpScreen() {
    // Both parts of the help screen draw on the HUD camera, so moving or zooming the game camera
    // leaves them in place.
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
    helpBg = rt::make<OrbSprite>();
    rt::deref(helpBg).makeGraphic(1, 1, 0xFF000000);
    rt::deref(helpBg).setGraphicSize(OrbG::width, OrbG::height);
    rt::deref(helpBg).updateHitbox();
    rt::deref(helpBg).set_alpha(0.6);
    rt::deref(helpBg).set_cameras(hud);
    rt::deref(helpBg).set_visible(false);
    rt::deref(helpBg).set_active(false);
    add(helpBg.get());

    helpTexts = rt::make<OrbTypedSpriteGroup>();
    rt::deref(helpTexts).set_cameras(hud);
    // The 9 here and in the line position below must match the number of entries in kHelpLines.
    for (int32_t i = 0; i < 9; ++i) {
        // An empty entry makes no text but still uses up its index, which leaves a blank row
        // between the groups.
        if (!*kHelpLines[i]) continue;
        auto line = rt::make<OrbText>(0, 0, 680, kHelpLines[i], 16);
        line->setFormat(std::nullopt, 16, 0xFFFFFFFF, "center", OrbTextBorderStyle::OUTLINE_FAST, 0xFF000000);
        line->scrollFactor->set(0, 0);
        line->set_borderSize(1);
        line->screenCenter();
        // Spreads the rows evenly around the screen's centre: row 0 moves by -4.5 * 32 + 16 =
        // -128, row 4 by 0 and row 8 by 128. The divisor has to stay 2.0, as integer division
        // would push every row 16 lower.
        line->set_y(line->y + (i - 9 / 2.0) * 32 + 16);
        line->set_active(false);
        rt::deref(helpTexts).add(line.get());
    }
    rt::deref(helpTexts).set_visible(false);
    rt::deref(helpTexts).set_active(false);
    add(helpTexts.get());
}

void StageEditorState::viewKeys(double elapsed) {
    const OrbBaseKeyList& just = *OrbG::keys->justPressed;
    const OrbBaseKeyList& held = *OrbG::keys->pressed;
    if (just.check(OrbKey::F1)) {
        rt::deref(helpBg).set_visible(!rt::deref(helpBg).visible);
        // The texts copy the background's state instead of flipping their own, so the two cannot
        // get out of step.
        rt::deref(helpTexts).set_visible(rt::deref(helpBg).visible);
    }
    if (just.check(OrbKey::F2)) {
        rt::deref(UI_box).set_visible(!rt::deref(UI_box).visible);
        rt::deref(UI_box).set_active(!rt::deref(UI_box).active);
        // The other panels take over UI_box's new state for the same reason.
        for (OrbBasic* part : std::initializer_list<OrbBasic*>{UI_stagebox.get(), spriteListRadioGroup.get(), spriteList_box.get()}) {
            part->set_visible(rt::deref(UI_box).visible);
            part->set_active(rt::deref(UI_box).active);
        }
        rt::deref(spriteListRadioGroup).updateRadioItems();
    }
    if (just.check(OrbKey::F12)) showSelectionQuad = !showSelectionQuad;

    const bool shift = held.check(OrbKey::SHIFT);
    const bool control = held.check(OrbKey::CONTROL);
    // Shift and Control together cancel out: 4 * 0.25 = 1.
    const double cameraSpeed = (shift ? 4 : 1) * (control ? 0.25 : 1);
    // Scaling by the frame time gives 500 units a second at normal speed, whatever the frame rate.
    const double step = elapsed * 500 * cameraSpeed;
    double dx = 0;
    double dy = 0;
    if (held.check(OrbKey::J)) dx -= step;
    if (held.check(OrbKey::K)) dy += step;
    if (held.check(OrbKey::L)) dx += step;
    if (held.check(OrbKey::I)) dy -= step;
    if (dx != 0 || dy != 0) {
        OrbG::camera->scroll->set(OrbG::camera->scroll->x + dx, OrbG::camera->scroll->y + dy);
        // The camera stops following its target, which would otherwise work against the manual
        // scroll, and the target's radio button is unpicked to match.
        OrbG::camera->target = nullptr;
        if (rt::deref(focusRadioGroup).pickedLabel() >= 0) rt::deref(focusRadioGroup).pickLabel(-1);
    }

    const double zoom = OrbG::camera->zoom;
    if (just.check(OrbKey::R) && !control) {
        OrbG::camera->set_zoom(number(field(stageJson, "defaultZoom")));
    } else if (held.check(OrbKey::E) && zoom < maxZoom) {
        // The step is proportional to the current zoom, so zooming feels even at any level: from
        // 1.0, a 0.1 second frame adds 0.1. The result is capped at maxZoom, as the last step
        // could overshoot it.
        OrbG::camera->set_zoom(std::min<double>(maxZoom, zoom + elapsed * zoom * cameraSpeed));
    } else if (held.check(OrbKey::Q) && zoom > minZoom) {
        OrbG::camera->set_zoom(std::max(minZoom, zoom - elapsed * zoom * cameraSpeed));
    }
    moveSelected(elapsed);
}

void StageEditorState::moveSelected(double) {
    const OrbBaseKeyList& just = *OrbG::keys->justPressed;
    const OrbBaseKeyList& held = *OrbG::keys->pressed;
    const double fine = held.check(OrbKey::CONTROL) ? 0.2 : 1;
    // An arrow press moves 5 units, 20 with Shift, 1 with Control and 4 with both. It counts
    // presses, so holding a key does not repeat the move.
    const double step = 5 * (held.check(OrbKey::SHIFT) ? 4 : 1) * fine;
    double mx = 0;
    double my = 0;
    if (just.check(OrbKey::LEFT)) mx -= step;
    if (just.check(OrbKey::RIGHT)) mx += step;
    if (just.check(OrbKey::UP)) my -= step;
    if (just.check(OrbKey::DOWN)) my += step;
    const OrbMouse& mouse = *OrbG::mouse;
    if (mouse.get_pressedRight() && (mouse.get_deltaScreenX() != 0 || mouse.get_deltaScreenY() != 0)) {
        mx += mouse.get_deltaScreenX() * fine;
        my += mouse.get_deltaScreenY() * fine;
        _updateCamera();
    }
    if (mx == 0 && my == 0) return;
    // Passing false lets the character layers be moved as well.
    StageEditorMetaSprite* selected = getSelected(false);
    if (!selected) return;
    // The start has to be read before placing, because recordMove() takes only the end from the
    // object.
    const double fromX = selected->get_x(), fromY = selected->get_y();
    placeObject(*selected, roundHalfUp(fromX + mx), roundHalfUp(fromY + my));
    recordMove(*selected, fromX, fromY);
}

void StageEditorState::placeObject(StageEditorMetaSprite& meta, double x, double y) {
    meta.set_x(x);
    meta.set_y(y);
    double shownX = meta.get_x();
    double shownY = meta.get_y();
    const std::string type = meta.type.value_or("");
    if (Character* character = layerOf(type)) {
        const char* key = type == "boyfriend" ? "boyfriend" : type == "dad" ? "opponent" : "girlfriend";
        // The stage file keeps a character's place without the character's own offset: an object
        // at 500 with an offset of 20 is written and shown as 480. Other objects show their plain
        // position and leave the record alone here.
        shownX = meta.get_x() - element(rt::Value(character->positionArray), 0);
        shownY = meta.get_y() - element(rt::Value(character->positionArray), 1);
        if (rt::Record* record = stageJson.asRecord()) record->set(key, rt::Value(pair(shownX, shownY)));
    }
    rt::deref(posTxt).set_text("X: " + rt::Value(shownX).toString() + "\nY: " + rt::Value(shownY).toString());
}
