/*
 * Runs the character editor's life and its frame: `create` builds the scene, `update` turns keys
 * and mouse into camera moves, animation choice, offset edits and frame steps, and the other
 * methods place the character, pointer, health bar and messages. The offset and animation keys
 * work on the live character and on entry `curAnim` of `anims`. An offset edit changes the
 * character's offset first, then `storeOffset` copies it into the record and the offset map. The
 * character has to exist before the icon, pointer and bar can be set from it.
 */
#include "states/editors/character/CharacterEditorState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/debug/interaction/tools/GraphicCursorCross.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "states/editors/content/UnsavedEdits.h"
#include "states/editors/content/OverlayClearance.h"

namespace {

// Arrow keys held for more than 0.6 s start to repeat, at 60 steps for each further second held.
constexpr double kArrowRepeatDelay = 0.6;
constexpr double kArrowRepeatStep = 1.0 / 60;
// Frame keys wait 0.5 s before repeating, then step about ten times a second.
constexpr double kFrameRepeatDelay = 0.5;
constexpr double kFrameRepeatStep = 0.1;
constexpr double kMessageSeconds = 4;

// `down` is true only on the frame a key goes down, `held` for as long as it stays down; single
// actions use the first, repeats and modifiers the second.
bool down(int32_t key) { return OrbG::keys->justPressed->check(key); }
bool held(int32_t key) { return OrbG::keys->pressed->check(key); }

// Element `index` of a list of numbers; a missing list or entry counts 0.
double element(const rt::Ref<rt::Array>& list, int32_t index) { return list ? list->get(index).toFloat() : 0; }

}  // namespace

CharacterEditorState::CharacterEditorState(std::string character, bool goToPlayState)
    : _char(std::move(character)), _goToPlayState(goToPlayState) {
    link_->editor = this;
}

// Functions made by `action` hold the link, so it can outlive the editor; once the pointer is
// null, their check skips the call.
CharacterEditorState::~CharacterEditorState() { link_->editor = nullptr; }

// The order of the steps matters: `loadBG` needs `camEditor`, the silhouettes need the positions
// `loadBG` sets, the icon reads the character that `addCharacter` makes, and `updateHealthBar`
// needs both the bar and the icon.
void CharacterEditorState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    if (OrbG::sound->music) OrbG::sound->music->stop();
    camEditor = initVorpaCamera();
    camHUD = rt::make<OrbCamera>();
    // Clears the alpha byte and keeps the colour, 0xFF000000 becoming 0x00000000, so that this
    // camera's background does not cover the scene under it.
    camHUD->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(camHUD, false);

    loadBG();
    silhouettes = rt::make<OrbTypedSpriteGroup>();
    add(silhouettes.get());
    const auto silhouette = [this](double x, double y, const char* image, double offsetX, double offsetY) {
        auto sprite = rt::make<OrbSprite>(x, y, rt::Value(Paths::image(image)));
        sprite->set_antialiasing(ClientPrefs::data->antialiasing);
        sprite->active = false;
        sprite->offset->set(offsetX, offsetY);
        silhouettes->add(sprite.get());
    };
    silhouette(dadPosition->x, dadPosition->y, "editors/silhouetteDad", -4, 1);
    // This figure stands 350 lower than `bfPosition`: with the 770, 100 from `loadBG` it is placed
    // at 770, 450, before its own offset.
    silhouette(bfPosition->x, bfPosition->y + 350, "editors/silhouetteBF", -6, 2);
    silhouettes->set_alpha(0.25);

    ghost = rt::make<OrbSprite>();
    ghost->set_visible(false);
    ghost->set_alpha(ghostAlpha);
    add(ghost.get());

    animsTxt = rt::make<OrbText>(10, 32, 400, "");
    styleText(*animsTxt, "left");
    addCharacter();

    cameraFollowPointer = rt::make<OrbSprite>();
    cameraFollowPointer->loadGraphic(rt::Value(OrbGraphic::fromClass(rt::Value(GraphicCursorCross::staticClass()))));
    cameraFollowPointer->setGraphicSize(40, 40);
    cameraFollowPointer->updateHitbox();

    healthBar = rt::make<Bar>(30, OrbG::height - 75);
    healthBar->scrollFactor->set(0, 0);
    healthBar->set_cameras(onCamHUD());
    healthIcon = rt::make<HealthIcon>(character->healthIcon, false, false);
    healthIcon->y = OrbG::height - 150;
    healthIcon->set_cameras(onCamHUD());

    add(cameraFollowPointer.get());
    add(healthBar.get());
    add(healthIcon.get());
    add(animsTxt.get());
    OverlayClearance::keepClear(*this, {animsTxt.get()});
    addStatusTexts();
    addHelpScreen();

    OrbG::mouse->set_visible(true);
    OrbG::camera->set_zoom(1);
    makeUIMenu();
    updatePointerPos();
    updateHealthBar();
    character->finishAnimation();
    if (ClientPrefs::data->cacheOnGPU) Paths::clearUnusedMemory();
    // The text taken here is what later edits are compared with, so it comes after the character
    // and the panels are set up; taken earlier, changes made by the setup itself could count as
    // unsaved edits.
    unsavedMark_.take(characterText());
    MusicBeatState::create();
}

// `Paths::currentLevel` is shared by the whole program, so it points to `assetFolder` only during
// this call and gets its former value back at the end.
void CharacterEditorState::loadBG() {
    const std::optional<std::string> level = Paths::currentLevel;
    Paths::currentLevel = assetFolder;
    rt::deref(camEditor).bgColor = 0xFF666666;
    dadPosition->set(100, 100);
    bfPosition->set(770, 100);
    Paths::currentLevel = level;
}

void CharacterEditorState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    // Before `create` (a script's call) there is nothing to drive.
    if (!character || !helpBg) return;
    // Counted before the focus check below, so a message also runs out while the user is typing.
    if (messageTime_ > 0 && (messageTime_ -= elapsed) <= 0) messageText_->set_visible(false);
    // While a text field has the focus, letters such as W or R belong to it and must not act as
    // shortcuts.
    if (VorpaUIInputText::focusOn) return;

    const bool shift = held(OrbKey::SHIFT);
    // Shift gives 4, Control 0.25, and both together 1, the normal speed.
    const double speed = (shift ? 4 : 1) * (held(OrbKey::CONTROL) ? 0.25 : 1);
    updateCamera(elapsed, speed);

    // With fewer than two animations there is nothing to switch to. The index wraps at both ends:
    // with three entries, W on entry 0 goes to entry 2 and S on entry 2 goes to entry 0. W wins if
    // both go down at once.
    if (anims && anims->length() >= 2 && (down(OrbKey::W) || down(OrbKey::S))) {
        curAnim = OrbMath::wrap(curAnim + (down(OrbKey::W) ? -1 : 1), 0, anims->length() - 1);
        character->playAnim(rt::getField(anims->get(curAnim), "anim").toString(), true);
        updateText();
    }
    updateOffsets(elapsed, shift ? 10 : 1);
    updateFrames(elapsed, shift ? 4 : 1);

    if (down(OrbKey::F12)) silhouettes->set_visible(!silhouettes->visible);
    // Escape closes the help screen if it is open and leaves the editor only when it is not, so
    // one press never does both.
    if (down(OrbKey::F1) || (down(OrbKey::ESCAPE) && helpBg->visible)) {
        helpBg->set_visible(!helpBg->visible);
        helpTexts->set_visible(helpBg->visible);
    } else if (down(OrbKey::ESCAPE)) {
        leave();
    }
}

void CharacterEditorState::updateCamera(double elapsed, double speed) {
    OrbCamera& camera = *OrbG::camera;
    // 500 units a second at normal speed, 2000 with Shift and 125 with Control; scaling by
    // `elapsed` keeps this the same at any frame rate.
    const double pan = elapsed * 500 * speed;
    if (held(OrbKey::J)) camera.scroll->x -= pan;
    if (held(OrbKey::K)) camera.scroll->y += pan;
    if (held(OrbKey::L)) camera.scroll->x += pan;
    if (held(OrbKey::I)) camera.scroll->y -= pan;

    const double lastZoom = camera.zoom;
    // Control+R is left out because `updateOffsets` uses it to reset the offset.
    if (down(OrbKey::R) && !held(OrbKey::CONTROL)) camera.set_zoom(1);
    else if (held(OrbKey::E) && camera.zoom < 3) camera.set_zoom(std::min(3.0, camera.zoom + elapsed * camera.zoom * speed));
    else if (held(OrbKey::Q) && camera.zoom > 0.1)
        camera.set_zoom(std::max(0.1, camera.zoom - elapsed * camera.zoom * speed));
    if (camera.zoom != lastZoom) cameraZoomText->set_text("Zoom: " + rt::formatFloat(OrbMath::roundDecimal(camera.zoom, 2)) + "x");
}

// Applies arrow keys, a right-button drag and the Control shortcuts to the character's live
// offset, and stores the result once at the end if something changed it. `step` is 1, or 10 with
// Shift.
void CharacterEditorState::updateOffsets(double elapsed, double step) {
    OrbBasePoint& offset = *character->offset;
    bool changed = false;
    // Left and up add to the offset, right and down take from it, and opposite keys cancel out.
    // The drag below follows the same signs: moving the mouse right lowers x.
    const auto arrowStep = [&](bool left, bool right, bool up, bool downKey) {
        offset.x += ((left ? 1 : 0) - (right ? 1 : 0)) * step;
        offset.y += ((up ? 1 : 0) - (downKey ? 1 : 0)) * step;
        changed = true;
    };
    if (down(OrbKey::LEFT) || down(OrbKey::RIGHT) || down(OrbKey::UP) || down(OrbKey::DOWN))
        arrowStep(down(OrbKey::LEFT), down(OrbKey::RIGHT), down(OrbKey::UP), down(OrbKey::DOWN));
    if (held(OrbKey::LEFT) || held(OrbKey::RIGHT) || held(OrbKey::UP) || held(OrbKey::DOWN)) {
        holdingArrowsTime += elapsed;
        if (holdingArrowsTime > kArrowRepeatDelay) {
            holdingArrowsElapsed += elapsed;
            // Held time is saved up and paid out in fixed steps, so the speed does not depend on
            // the frame rate. Starting from zero, a frame of 0.04 s gives two steps and leaves
            // about 0.007 s for the next.
            while (holdingArrowsElapsed > kArrowRepeatStep) {
                arrowStep(held(OrbKey::LEFT), held(OrbKey::RIGHT), held(OrbKey::UP), held(OrbKey::DOWN));
                holdingArrowsElapsed -= kArrowRepeatStep;
            }
        }
    } else {
        holdingArrowsTime = 0;
    }

    OrbMouse& mouse = *OrbG::mouse;
    if (mouse.get_pressedRight() && (mouse.get_deltaScreenX() != 0 || mouse.get_deltaScreenY() != 0)) {
        offset.x -= mouse.get_deltaScreenX();
        offset.y -= mouse.get_deltaScreenY();
        changed = true;
    }

    if (held(OrbKey::CONTROL)) {
        // Copies the two numbers into a new array, so later moves of the live offset do not change
        // what was copied or kept for undo.
        const auto pair = [&offset] { return rt::make<rt::Array>(std::initializer_list<rt::Value>{offset.x, offset.y}); };
        if (down(OrbKey::C)) {
            copiedOffset = pair();
            changed = true;
        } else if (down(OrbKey::V) || down(OrbKey::R)) {
            // The old offset is kept before it is overwritten, together with the animation's name,
            // since another animation may be selected by the time of the undo. Only one undo is
            // held; the next paste or reset replaces it.
            undoOffsets = pair();
            undoAnimation_ = anims ? rt::getField(anims->get(curAnim), "anim").toString() : std::string();
            if (down(OrbKey::V)) offset.set(element(copiedOffset, 0), element(copiedOffset, 1));
            else offset.set(0, 0);
            changed = true;
        } else if (down(OrbKey::Z) && undoOffsets) {
            // `undoOffset` stores its own result, so the shared store below is skipped.
            return undoOffset();
        }
    }
    if (changed) storeOffset();
}

// Looks the animation up by name, not by index, so the undo still finds it after the list has
// changed order; if no entry has that name, nothing happens. `undoOffsets` is not cleared, so
// pressing the keys again sets the same offset again.
void CharacterEditorState::undoOffset() {
    for (int32_t i = 0; anims && i < anims->length(); ++i) {
        if (rt::getField(anims->get(i), "anim").toString() != undoAnimation_) continue;
        if (i != curAnim) {
            curAnim = i;
            character->playAnim(undoAnimation_, true);
        }
        // Set after `playAnim`, so that whatever offset starting the animation leaves is replaced
        // by the one being restored.
        character->offset->set(element(undoOffsets, 0), element(undoOffsets, 1));
        storeOffset();
        return;
    }
}

// Does nothing without a list, a record at `curAnim` or an offsets array in it; the live offset
// then stays changed but is not recorded.
void CharacterEditorState::storeOffset() {
    if (!anims) return;
    const rt::Value entry = anims->get(curAnim);
    if (!entry.asRecord()) return;
    rt::Array* offsets = rt::getField(entry, "offsets").asArray();
    if (!offsets) return;
    const OrbBasePoint& offset = *character->offset;
    // The record gets whole numbers cut towards zero, 12.8 as 12 and -3.7 as -3, while `addOffset`
    // below receives the uncut values.
    const rt::Value x(static_cast<int32_t>(std::trunc(offset.x)));
    const rt::Value y(static_cast<int32_t>(std::trunc(offset.y)));
    offsets->set(0, x);
    offsets->set(1, y);
    character->addOffset(rt::getField(entry, "anim").toString(), offset.x, offset.y);
    updateText();
}

// Steps the current animation by frames and shows its position. The red error text set at the
// start stays unless a sheet or atlas animation supplies a length. `speed` is the number of frames
// per step, 4 with Shift.
void CharacterEditorState::updateFrames(double elapsed, double speed) {
    // The display's text is built in a fixed buffer, so that a steady frame allocates nothing.
    char text[64] = "ERROR: No Animation Found";
    uint32_t color = 0xFFFF0000;
    if (!character->isAnimationNull()) {
        if (held(OrbKey::A) || held(OrbKey::D)) {
            holdingFrameTime += elapsed;
            // Time for repeats is gathered only once the delay has passed, so a short press adds
            // none.
            if (holdingFrameTime > kFrameRepeatDelay) holdingFrameElapsed += elapsed;
        } else {
            holdingFrameTime = 0;
        }
        if (down(OrbKey::SPACE)) character->playAnim(character->getAnimationName().value_or(""), true);

        // A length of -1 means that neither source had an animation to read, which keeps the error
        // text.
        int32_t frame = -1;
        int32_t length = -1;
        const rt::Ref<OrbAnimation>& current = character->animation->get_curAnim();
        if (!character->isAnimateAtlas && current) {
            frame = current->curFrame;
            length = current->get_numFrames();
        } else if (character->isAnimateAtlas && character->atlas) {
            frame = character->atlas->anim->get_curFrame();
            length = character->atlas->anim->get_length();
        }
        if (length >= 0) {
            const bool repeating = holdingFrameTime > kFrameRepeatDelay;
            // An animation without frames has nothing to step through.
            if ((down(OrbKey::A) || down(OrbKey::D) || repeating) && length > 0) {
                const bool backward = down(OrbKey::A) || (repeating && held(OrbKey::A));
                // Paused so that normal playback does not move on from the frame chosen here.
                character->set_animPaused(true);
                // A fresh press steps at once, while a held key waits until more than 0.1 s is
                // saved up. Unlike the arrow repeat this is no loop, so a slow frame still makes
                // one step at most.
                if (!repeating || holdingFrameElapsed > kFrameRepeatStep) {
                    // Wraps in both directions: with 12 frames, Shift+D on frame 10 reaches 14 and
                    // lands on 2, and A on frame 0 lands on 11.
                    frame = OrbMath::wrap(frame + static_cast<int32_t>(backward ? -speed : speed), 0, length - 1);
                    if (!character->isAnimateAtlas) current->set_curFrame(frame);
                    else character->atlas->anim->set_curFrame(frame);
                    holdingFrameElapsed -= kFrameRepeatStep;
                }
            }
            // Shows the last index, not the count, so 12 frames read as "( 0 / 11 )" at the start.
            // Two 32-bit numbers of up to 11 characters each make at most 37 characters, which
            // fits the buffer.
            std::snprintf(text, sizeof text, "Frames: ( %d / %d )", frame, length - 1);
            color = 0xFFFFFFFF;
        }
    }
    // The text is set only when it differs, which spares rebuilding it on frames where nothing
    // moved.
    if (frameAdvanceText->text != text) frameAdvanceText->set_text(text);
    frameAdvanceText->set_color(color);
}

// Logs first, so the error is recorded even when there is no message text to show it in yet.
void CharacterEditorState::showError(const std::string& message) {
    GameLog::trace(message);
    showMessage(message, 0xFFFF0000);
    if (OrbG::sound) OrbG::sound->play(rt::Value(Paths::sound("cancelMenu")));
}

// A new message replaces the one on show and starts the full four seconds again; `update` counts
// them down and hides the text.
void CharacterEditorState::showMessage(const std::string& message, uint32_t color) {
    if (!messageText_) return;
    messageText_->set_text(message);
    messageText_->set_color(color);
    messageText_->set_visible(true);
    messageTime_ = kMessageSeconds;
}

void CharacterEditorState::leave() {
    if (!_goToPlayState) return unsavededits::leave(*this, hasUnsavedEdits());
    // The exit step captures nothing from the editor, so it can run later without relying on it.
    // It hides the mouse cursor that `create` made visible.
    unsavededits::leave(*this, hasUnsavedEdits(), [] {
        OrbG::mouse->set_visible(false);
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<PlayState>())));
    });
}

// Starts again from the side's base on each call, so repeated calls do not add up: a non-player
// with position 10, -20 and the base 100, 100 stands at 110, 80. The pointer follows without a
// snap, which keeps the camera still.
void CharacterEditorState::updateCharacterPositions() {
    if (!character) return;
    const OrbBasePoint& base = character->isPlayer ? *bfPosition : *dadPosition;
    character->setPosition(base.x, base.y);
    character->x += element(character->positionArray, 0);
    character->y += element(character->positionArray, 1);
    updatePointerPos(false);
}

void CharacterEditorState::updatePointerPos(bool snap) {
    // `create` adds the character before it makes the pointer, so a call in between has to do
    // nothing.
    if (!character || !cameraFollowPointer) return;
    const rt::Ref<OrbBasePoint> midpoint = character->getMidpoint();
    // The horizontal camera offset is mirrored for a player: an offset of 20 puts x at the
    // midpoint minus 120 for a player and plus 170 for the other side. The vertical offset is
    // added for both.
    double x = character->isPlayer ? midpoint->x - 100 - element(character->cameraPosition, 0)
                                   : midpoint->x + 150 + element(character->cameraPosition, 0);
    double y = midpoint->y - 100 + element(character->cameraPosition, 1);
    // `put` gives the point back, so x and y are worked out before it and the point is not used
    // after it.
    midpoint->put();
    cameraFollowPointer->setPosition(x, y);
    if (!snap) return;
    const rt::Ref<OrbBasePoint> centre = cameraFollowPointer->getMidpoint();
    // Scroll is the view's top-left corner, hence half the screen is taken off: a pointer centre
    // at x 700 on a screen 1280 wide gives a scroll of 60.
    OrbG::camera->scroll->set(centre->x - OrbG::width * 0.5, centre->y - OrbG::height * 0.5);
    centre->put();
}

void CharacterEditorState::updateHealthBar() {
    const rt::Ref<rt::Array>& colors = rt::deref(character).healthColorArray;
    // The steppers may not exist yet, so each is checked; they are given the character's values as
    // they are, without the clamp used for the bar.
    for (const auto& [stepper, index] : {std::pair{healthColorStepperR.get(), 0}, std::pair{healthColorStepperG.get(), 1},
                                         std::pair{healthColorStepperB.get(), 2}})
        if (stepper) stepper->set_value(element(colors, index));
    // Each channel is held to 0 to 255 so that it cannot spill into its neighbour's bits; a
    // missing list counts as 0. The colours 255, 128, 0 make 0xFFFF8000.
    const auto channel = [&colors](int32_t index) {
        return static_cast<uint32_t>(std::clamp(colors ? colors->get(index).toInt() : 0, 0, 255));
    };
    const uint32_t color = 0xFF000000 | channel(0) << 16 | channel(1) << 8 | channel(2);
    rt::deref(rt::deref(healthBar).leftBar).set_color(color);
    rt::deref(healthBar->rightBar).set_color(color);
    // A character without an icon name shows "face". The presence is updated afterwards because it
    // reports the icon's current name.
    rt::deref(healthIcon).changeIcon(character->healthIcon.value_or("face"), false);
    updatePresence();
}

void CharacterEditorState::updatePresence() {
    DiscordClient::changePresence("Character Editor", "Character: " + _char,
                                  healthIcon ? healthIcon->getCharacter() : std::string());
}

rt::Ref<rt::Array> CharacterEditorState::onCamHUD() const {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
}

int32_t CharacterEditorState::memberIndex(const OrbBasic* object) const {
    const std::vector<rt::Value>& items = members->items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rawObject() == object) return static_cast<int32_t>(i);
    return -1;
}

bool CharacterEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState CharacterEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("character editor", failure, *this);
}

bool CharacterEditorState::unsavedWork() { return hasUnsavedEdits(); }

void CharacterEditorState::saveWork() { saveCharacter(); }

std::optional<std::string> CharacterEditorState::backUpWork() {
    // The backup's name comes from the character, "character-bf" for bf, with "new" standing in
    // for an empty name.
    return EditorRecovery::backUp(hasUnsavedEdits(), "character-" + (_char.empty() ? std::string("new") : _char), characterText());
}

// The quoted names are what the runtime finds these members by, so renaming a C++ member must
// leave its string unchanged.
RT_REFLECT(CharacterEditorState, "states.editors.CharacterEditorState", MusicBeatState) {
    using C = CharacterEditorState;
    r.construct([](rt::Args a) {
        const rt::Value name = a.value(0);
        // A null name selects the default character, and a missing second argument means returning
        // to gameplay.
        return rt::make<CharacterEditorState>(name.isNull() ? Character::DEFAULT_CHARACTER : name.toString(),
                                              a.flag(1, true));
    });
    r.field("character", &C::character);
    r.field("ghost", &C::ghost);
    r.field("animateGhost", &C::animateGhost);
    r.field("animateGhostImage", &C::animateGhostImage);
    r.field("cameraFollowPointer", &C::cameraFollowPointer);
    r.field("silhouettes", &C::silhouettes);
    r.field("dadPosition", &C::dadPosition);
    r.field("bfPosition", &C::bfPosition);
    r.field("helpBg", &C::helpBg);
    r.field("helpTexts", &C::helpTexts);
    r.field("cameraZoomText", &C::cameraZoomText);
    r.field("frameAdvanceText", &C::frameAdvanceText);
    r.field("healthBar", &C::healthBar);
    r.field("healthIcon", &C::healthIcon);
    r.field("copiedOffset", &C::copiedOffset);
    r.field("_char", &C::_char);
    r.field("_goToPlayState", &C::_goToPlayState);
    r.field("anims", &C::anims);
    r.field("animsTxt", &C::animsTxt);
    r.field("curAnim", &C::curAnim);
    r.field("camEditor", &C::camEditor);
    r.field("camHUD", &C::camHUD);
    r.field("UI_box", &C::UI_box);
    r.field("UI_characterbox", &C::UI_characterbox);
    // A property and not a field, because the value is worked out on each read by
    // `hasUnsavedEdits`.
    r.property("unsavedProgress", &C::hasUnsavedEdits, &C::set_unsavedProgress);
    r.field("selectedFormat", &C::selectedFormat);
    r.field("ghostAlpha", &C::ghostAlpha);
    r.field("check_player", &C::check_player);
    r.field("charDropDown", &C::charDropDown);
    r.field("animationDropDown", &C::animationDropDown);
    r.field("animationInputText", &C::animationInputText);
    r.field("animationNameInputText", &C::animationNameInputText);
    r.field("animationIndicesInputText", &C::animationIndicesInputText);
    r.field("animationFramerate", &C::animationFramerate);
    r.field("animationLoopCheckBox", &C::animationLoopCheckBox);
    r.field("imageInputText", &C::imageInputText);
    r.field("healthIconInputText", &C::healthIconInputText);
    r.field("vocalsInputText", &C::vocalsInputText);
    r.field("singDurationStepper", &C::singDurationStepper);
    r.field("scaleStepper", &C::scaleStepper);
    r.field("positionXStepper", &C::positionXStepper);
    r.field("positionYStepper", &C::positionYStepper);
    r.field("positionCameraXStepper", &C::positionCameraXStepper);
    r.field("positionCameraYStepper", &C::positionCameraYStepper);
    r.field("flipXCheckBox", &C::flipXCheckBox);
    r.field("noAntialiasingCheckBox", &C::noAntialiasingCheckBox);
    r.field("healthColorStepperR", &C::healthColorStepperR);
    r.field("healthColorStepperG", &C::healthColorStepperG);
    r.field("healthColorStepperB", &C::healthColorStepperB);
    r.field("holdingArrowsTime", &C::holdingArrowsTime);
    r.field("holdingArrowsElapsed", &C::holdingArrowsElapsed);
    r.field("holdingFrameTime", &C::holdingFrameTime);
    r.field("holdingFrameElapsed", &C::holdingFrameElapsed);
    r.field("undoOffsets", &C::undoOffsets);
    r.field("assetFolder", &C::assetFolder);
    r.field("characterList", &C::characterList);
    r.field("_file", &C::_file);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("loadBG", &C::loadBG);
    r.method("UIEvent", &C::UIEvent);
    // `newAnim` is static, so the wrapper takes the object and ignores it.
    r.method("newAnim", [](C*, const std::string& anim, const std::string& name) { return C::newAnim(anim, name); });
    r.method("makeUIMenu", &C::makeUIMenu);
    r.method("addGhostUI", &C::addGhostUI);
    r.method("addSettingsUI", &C::addSettingsUI);
    r.method("addAnimationsUI", &C::addAnimationsUI);
    r.method("addCharacterUI", &C::addCharacterUI);
    r.method("addHelpScreen", &C::addHelpScreen);
    // The braces hold the value used when a caller leaves the argument out, matching the C++
    // default.
    r.method("addCharacter", &C::addCharacter, {false});
    r.method("addAnimation", [](C* self, const std::string& anim, const std::string& name, double fps, bool loop,
                                const rt::Value& indices) {
        // Turns the runtime array into the integer list the C++ method takes; a value that is not
        // an array, null included, gives an empty list.
        std::vector<int32_t> list;
        if (const rt::Array* array = indices.asArray())
            for (const rt::Value& index : array->items) list.push_back(index.toInt());
        self->addAnimation(anim, name, fps, loop, list);
    });
    r.method("saveCharacter", &C::saveCharacter);
    r.method("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.method("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.method("onSaveError", &C::onSaveError, {rt::Value()});
    r.method("updateText", &C::updateText);
    r.method("updatePresence", &C::updatePresence);
    r.method("updateHealthBar", &C::updateHealthBar);
    r.method("updatePointerPos", &C::updatePointerPos, {true});
    r.method("updateCharacterPositions", &C::updateCharacterPositions);
    r.method("reloadAnimList", &C::reloadAnimList);
    r.method("reloadCharacterImage", &C::reloadCharacterImage);
    r.method("reloadCharacterOptions", &C::reloadCharacterOptions);
    r.method("reloadCharacterDropDown", &C::reloadCharacterDropDown);
    r.method("reloadAnimationDropDown", &C::reloadAnimationDropDown);
    r.method("predictCharacterIsNotPlayer",
             [](C*, const std::string& name) { return C::predictCharacterIsNotPlayer(name); });
}
