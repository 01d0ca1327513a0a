/*
 * Lets the player tune the note delay and place the rating and combo digits, over a stage with
 * characters dancing to a looping song. create builds the scene for both modes, and updateMode
 * shows the half that onComboMenu selects. In a frame, update settles the input device, runs the
 * handler of the current mode, checks for a mode switch or leaving, and passes the music's time to
 * Conductor. Changes go straight into ClientPrefs, where comboOffset holds x and y of the rating
 * at 0 and 1 and of the digits at 2 and 3. leave stops the tweens and chooses the next music.
 */
#include "options/NoteOffsetState.h"

#include <algorithm>
#include <cmath>

#include "backend/TextUtil.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "options/OptionsState.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/addons/display/shapes/OrbShapeCircle.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbRandom.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Record.h"
#include "states/MenuFx.h"
#include "states/stages/StageWeek1.h"
#include "runtime/Numbers.h"

namespace {

using Pad = OrbGamepadInputID;

// Wraps a value as the argument list that fills {1} in a phrase.
rt::Ref<rt::Array> oneValue(const rt::Value& value) {
    auto values = rt::make<rt::Array>();
    values->push(value);
    return values;
}

rt::Ref<rt::Array> onCamera(const rt::Ref<OrbCamera>& camera) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camera)});
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2. Values beyond the int32 range stop at its ends
// instead of overflowing.
int32_t nearest(double value) { return rt::saturate<int32_t>(std::floor(value + 0.5)); }

bool inBox(double x, double y, const OrbObject& box) {
    // The edges count as inside. Point and box must be in the same coordinates, here those of the
    // HUD camera.
    return x >= box.x && x <= box.x + box.width && y >= box.y && y <= box.y + box.height;
}

}  // namespace

int32_t NoteOffsetState::offsetAt(int32_t index) {
    const rt::Array* offsets = ClientPrefs::data->comboOffset.get();
    // A missing or short list reads as 0, so callers need not create it first. The index must not
    // be negative.
    return offsets && index < offsets->length() ? offsets->get(index).toInt() : 0;
}

void NoteOffsetState::setOffset(int32_t index, int32_t value) {
    // The list is made on demand and padded with zeros: writing 7 at index 3 of an empty list
    // gives 0, 0, 0, 7.
    if (!ClientPrefs::data->comboOffset) ClientPrefs::data->comboOffset = rt::make<rt::Array>();
    rt::Array& offsets = *ClientPrefs::data->comboOffset;
    while (offsets.length() <= index) offsets.push(0);
    offsets.set(index, value);
}

void NoteOffsetState::create() {
    DiscordClient::changePresence("Delay/Combo Offset Menu");
    camGame = initVorpaCamera();
    camHUD = rt::make<OrbCamera>();
    // Clears the alpha byte and keeps the colour, so the cameras below show through. A background
    // of 0xFF000000 becomes 0x00000000.
    camHUD->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(camHUD, false);
    camOther = rt::make<OrbCamera>();
    camOther->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(camOther, false);
    OrbG::camera->scroll->set(120, 130);
    // leave sets this back to false before it switches states.
    persistentUpdate = true;
    OrbG::sound->pause();

    // Set before the stage is built, so that its assets are looked up in the right level
    // directory.
    Paths::setCurrentLevel(stageDirectory);
    BaseStage::build<StageWeek1>();
    gf = rt::make<Character>(400, 130, "gf");
    // The character's own offset is added to the fixed spot on the stage.
    gf->x += gf->positionArray->get(0).toFloat();
    gf->y += gf->positionArray->get(1).toFloat();
    gf->scrollFactor->set(0.95, 0.95);
    boyfriend = rt::make<Character>(770, 100, "bf", true);
    boyfriend->x += boyfriend->positionArray->get(0).toFloat();
    boyfriend->y += boyfriend->positionArray->get(1).toFloat();
    add(gf.get());
    add(boyfriend.get());

    // This text is not added to the state. It serves as an anchor: its x, 35% of the screen width,
    // is where repositionCombo measures from. On a screen 1280 wide that is 448.
    coolText = rt::make<OrbText>(0, 0, 0, std::string(), 32);
    coolText->screenCenter();
    coolText->x = OrbG::width * 0.35;

    rating = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("sick")));
    rating->set_cameras(onCamera(camHUD));
    rating->antialiasing = menufx::antialiasing();
    rating->setGraphicSize(std::floor(rating->width * 0.7));
    rating->updateHitbox();
    add(rating.get());

    comboNums = rt::make<OrbTypedSpriteGroup>();
    comboNums->set_cameras(onCamera(camHUD));
    add(comboNums.get());
    for (int32_t i = 0; i < 3; ++i) {
        // Three random digits stand in for a combo, placed at x 0, 43 and 86 within the group.
        auto digit = rt::make<OrbSprite>(43 * i, 0, rt::Value(Paths::image("num" + std::to_string(OrbG::random->int_(0, 9)))));
        digit->set_cameras(onCamera(camHUD));
        digit->antialiasing = menufx::antialiasing();
        digit->setGraphicSize(std::floor(digit->width * 0.5));
        digit->updateHitbox();
        comboNums->add(digit.get());
    }
    dumbTexts = rt::make<OrbTypedGroup<OrbText>>();
    dumbTexts->set_cameras(onCamera(camHUD));
    add(dumbTexts.get());
    // The texts must exist before repositionCombo, which ends by refilling them. It also needs the
    // anchor, the rating and the digits made above.
    createTexts();
    repositionCombo();

    beatText = rt::make<Alphabet>(0, 0, Language::getPhrase("delay_beat_hit", rt::Value("Beat Hit!")), true);
    beatText->setScale(0.6, 0.6);
    beatText->x += 260;
    beatText->set_alpha(0);
    beatText->acceleration->y = 250;
    beatText->set_visible(false);
    add(beatText.get());

    // Made before the bar, which takes its y from this text's position and height, but added after
    // it.
    timeTxt = rt::make<OrbText>(0, 600, OrbG::width, std::string(), 32);
    timeTxt->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"), OrbTextBorderStyle::OUTLINE, 0xFF000000);
    timeTxt->scrollFactor->set(0, 0);
    timeTxt->borderSize = 2;
    timeTxt->set_visible(false);
    timeTxt->set_cameras(onCamera(camHUD));

    // The bar value starts from the stored delay. updateNoteDelay then fills the text and writes
    // the same whole number back, so timeTxt has to exist here.
    barPercent = ClientPrefs::data->noteOffset;
    updateNoteDelay();

    timeBar = rt::make<Bar>(0, timeTxt->y + timeTxt->height / 3, std::string("healthBar"),
                            rt::Value(rt::makeFunction("barPercent", 0, [this](std::span<const rt::Value>) {
                                // The bar fetches its value through this function, so changing
                                // barPercent is enough to move it. The function captures the state
                                // by bare pointer and must not be called after the state is gone.
                                return rt::Value(barPercent);
                            })),
                            delayMin, delayMax);
    timeBar->scrollFactor->set(0, 0);
    // Centres along one axis, so the y worked out from timeTxt is kept.
    timeBar->screenCenter(0x01);
    timeBar->set_visible(false);
    timeBar->set_cameras(onCamera(camHUD));
    timeBar->leftBar->set_color(0xFF00FF00);
    add(timeBar.get());
    add(timeTxt.get());

    auto band = rt::make<OrbSprite>();
    band->makeGraphic(OrbG::width, 40, 0xFF000000);
    band->scrollFactor->set(0, 0);
    band->set_alpha(0.6);
    band->set_cameras(onCamera(camHUD));
    add(band.get());

    changeModeText = rt::make<OrbText>(0, 4, OrbG::width, std::string(), 32);
    changeModeText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"));
    changeModeText->scrollFactor->set(0, 0);
    changeModeText->set_cameras(onCamera(camHUD));
    add(changeModeText.get());

    auto lineStyle = rt::make<rt::Record>();
    lineStyle->set("thickness", 0);
    controllerPointer = rt::make<OrbShapeCircle>(0, 0, 20, rt::Value(lineStyle), 0xFFFFFFFF);
    // The offset equals the radius of 20, so the pointer's x and y mark the centre of the circle.
    // Hit tests and clamping use that point.
    controllerPointer->offset->set(20, 20);
    controllerPointer->screenCenter();
    controllerPointer->set_alpha(0.6);
    controllerPointer->set_cameras(onCamera(camHUD));
    add(controllerPointer.get());

    updateMode();
    // Set to true whatever the real mode is. When controller mode is off, the first update sees a
    // difference and refreshes the pointers and the hint.
    _lastControllerMode = true;
    Conductor::set_bpm(128);
    OrbG::sound->playMusic(rt::Value(Paths::music("offsetSong")), 1, true);
    MusicBeatState::create();
}

void NoteOffsetState::beatHit() {
    MusicBeatState::beatHit();
    // A beat reported twice is handled once; otherwise the dance and the zoom would start over.
    if (curBeat == lastBeatHit) return;
    if (curBeat % 2 == 0) {
        boyfriend->dance();
        gf->dance();
    }
    // Holds on beats 2, 6, 10 and so on. At 128 beats per minute these lie 4 * 60 / 128 = 1.875 s
    // apart, longer than the one-second tweens started here.
    if (curBeat % 4 == 2) {
        OrbG::camera->zoom = 1.15;
        // An earlier tween still running would pull the zoom against the new one. The completion
        // callback clears the reference, so a finished tween is not cancelled later.
        if (zoomTween) zoomTween->cancel();
        zoomTween = OrbTween::tween(rt::Value(OrbG::camera), menufx::fields({{"zoom", 1}}), 1,
                                    menufx::tweenOptions(OrbEase::circOut, menufx::action("zoomed", [this] { zoomTween = nullptr; })));
        beatText->set_alpha(1);
        // With the speed of -150 and the acceleration of 250 set in create, the text rises for 150
        // / 250 = 0.6 s, by 45 pixels from 320 to 275, and then falls while it fades.
        beatText->y = 320;
        beatText->velocity->y = -150;
        if (beatTween) beatTween->cancel();
        beatTween = OrbTween::tween(rt::Value(beatText), menufx::fields({{"alpha", 0}}), 1,
                                    menufx::tweenOptions(OrbEase::sineIn, menufx::action("faded", [this] { beatTween = nullptr; })));
    }
    lastBeatHit = curBeat;
}

void NoteOffsetState::createTexts() {
    for (int32_t i = 0; i < 4; ++i) {
        auto text = rt::make<OrbText>(10, 48 + i * 30, 0, std::string(), 24);
        text->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, std::string("left"), OrbTextBorderStyle::OUTLINE, 0xFF000000);
        text->scrollFactor->set(0, 0);
        text->borderSize = 2;
        dumbTexts->add(text.get());
        text->set_cameras(onCamera(camHUD));
        // Sets the digits' pair of lines apart from the rating's pair: the four rows land at y 48,
        // 78, 132 and 162.
        if (i > 1) text->y += 24;
    }
}

void NoteOffsetState::reloadTexts() {
    for (int32_t i = 0; i < dumbTexts->members->length(); ++i) {
        // The position in the group decides the content, with labels at 0 and 2 and values at 1
        // and 3, so the order made in createTexts must stay. An entry that is not a text is
        // skipped.
        OrbText* text = dumbTexts->members->get(i).as<OrbText>();
        if (!text) continue;
        switch (i) {
            case 0: text->set_text(Language::getPhrase("combo_rating_offset", rt::Value("Rating Offset:"))); break;
            case 1: text->set_text("[" + std::to_string(offsetAt(0)) + ", " + std::to_string(offsetAt(1)) + "]"); break;
            case 2: text->set_text(Language::getPhrase("combo_numbers_offset", rt::Value("Numbers Offset:"))); break;
            case 3: text->set_text("[" + std::to_string(offsetAt(2)) + ", " + std::to_string(offsetAt(3)) + "]"); break;
            default: break;
        }
    }
}

void NoteOffsetState::repositionCombo() {
    // Centring first discards the previous placement, so repeated calls do not add the offsets up.
    rating->screenCenter();
    rating->x = coolText->x - 40 + offsetAt(0);
    // A positive vertical offset moves the rating up: 10 puts it 70 pixels above the centred
    // position, 0 puts it 60 above.
    rating->y -= 60 + offsetAt(1);
    comboNums->screenCenter();
    comboNums->set_x(coolText->x - 90 + offsetAt(2));
    // The digits sit 80 below the centred position, and here too a positive offset moves them up:
    // 10 leaves 70.
    comboNums->set_y(comboNums->y + 80 - offsetAt(3));
    reloadTexts();
}

void NoteOffsetState::updateNoteDelay() {
    // The setting takes whole milliseconds, while barPercent keeps its fraction so that small
    // steps of a held key add up over frames.
    ClientPrefs::data->noteOffset = nearest(barPercent);
    timeTxt->set_text(Language::getPhrase("delay_current_offset", rt::Value("Current offset: {1} ms"),
                                          oneValue(rt::saturate<int32_t>(std::floor(barPercent)))));
}

void NoteOffsetState::updateMode() {
    rating->set_visible(onComboMenu);
    comboNums->set_visible(onComboMenu);
    dumbTexts->set_visible(onComboMenu);
    timeBar->set_visible(!onComboMenu);
    timeTxt->set_visible(!onComboMenu);
    beatText->set_visible(!onComboMenu);
    // Both pointers are hidden first. In the placement mode one of them comes back, the circle for
    // a gamepad or else the mouse; the delay mode shows neither.
    controllerPointer->set_visible(false);
    OrbG::mouse->set_visible(false);
    const bool pad = Controls::instance->controllerMode;
    if (onComboMenu) {
        OrbG::mouse->set_visible(!pad);
        controllerPointer->set_visible(pad);
    }
    const std::string mode = onComboMenu ? Language::getPhrase("combo_offset", rt::Value("Combo Offset"))
                                         : Language::getPhrase("note_delay", rt::Value("Note/Beat Delay"));
    const std::string hint = pad ? Language::getPhrase("switch_on_start", rt::Value("(Press Start to Switch)"))
                                 : Language::getPhrase("switch_on_accept", rt::Value("(Press Accept to Switch)"));
    // In the placement mode with a keyboard and no translation this reads "< COMBO OFFSET (PRESS
    // ACCEPT TO SWITCH) >".
    changeModeText->set_text("< " + TextUtil::toUpper(mode) + " " + TextUtil::toUpper(hint) + " >");
}

void NoteOffsetState::pointerPosition(double& x, double& y) const {
    if (Controls::instance->controllerMode) {
        x = controllerPointer->x;
        y = controllerPointer->y;
        return;
    }
    // Read relative to the HUD camera, which the rating and digits are drawn on, so the result can
    // be compared with their boxes.
    const rt::Ref<OrbBasePoint> at = OrbG::mouse->getScreenPosition(camHUD);
    x = at->x;
    y = at->y;
    // Hands the point back for reuse, so the coordinates are copied out before it and the point is
    // not touched after.
    at->put();
}

void NoteOffsetState::update(double elapsed) {
    Controls& controls = *Controls::instance;
    const bool fast = OrbG::keys->pressed->check(OrbKey::SHIFT) || OrbG::gamepads->anyPressed(Pad::LEFT_SHOULDER);
    // The fast step is 10 pixels for placement, but 3 for the delay bar, where it multiplies the
    // hold speed.
    const int32_t stepSize = fast ? (onComboMenu ? 10 : 3) : 1;
    // A gamepad press wins over a mouse click in the same frame. Keyboard presses do not change
    // the mode here.
    if (OrbG::gamepads->anyJustPressed(Pad::ANY)) controls.controllerMode = true;
    else if (OrbG::mouse->get_justPressed()) controls.controllerMode = false;
    if (controls.controllerMode != _lastControllerMode) {
        OrbG::mouse->set_visible(!controls.controllerMode);
        controllerPointer->set_visible(controls.controllerMode);
        if (controls.controllerMode) {
            double x = 0, y = 0;
            // The circle takes over at the mouse's place, so the pointer does not jump when the
            // device changes.
            const rt::Ref<OrbBasePoint> at = OrbG::mouse->getScreenPosition(camHUD);
            x = at->x, y = at->y;
            at->put();
            controllerPointer->setPosition(x, y);
        }
        // Has the last word on the pointers: in the delay mode it hides again what the lines above
        // have shown. It also changes the hint to match the device.
        updateMode();
        _lastControllerMode = controls.controllerMode;
    }
    // The handler runs before the switch below, so the press that changes the mode is first seen
    // by the mode being left.
    if (onComboMenu) updateComboPlacement(stepSize, elapsed);
    else updateDelayBar(stepSize, elapsed);

    // With a gamepad, START switches the mode, because ACCEPT is the grab button in the placement
    // mode.
    if ((!controls.controllerMode && controls.get_ACCEPT()) ||
        (controls.controllerMode && OrbG::gamepads->anyJustPressed(Pad::START))) {
        onComboMenu = !onComboMenu;
        updateMode();
    }
    if (controls.get_BACK()) leave();
    // Taken from the music itself before the base update, so that the update works with the song's
    // real position for this frame.
    if (OrbG::sound->music) Conductor::songPosition = OrbG::sound->music->get_time();
    MusicBeatState::update(elapsed);
}

void NoteOffsetState::updateDelayBar(int32_t stepSize, double elapsed) {
    Controls& controls = *Controls::instance;
    if (controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P()) {
        const int32_t direction = controls.get_UI_LEFT_P() ? -1 : 1;
        // A tap starts from the stored whole number, not from barPercent, so a fraction left by
        // holding is dropped. It moves by 1 even with the fast control held.
        barPercent = std::clamp(ClientPrefs::data->noteOffset + direction, delayMin, delayMax);
        updateNoteDelay();
    }
    double direction = 1;
    if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) {
        holdTime += elapsed;
        // Left wins when both directions are held.
        if (controls.get_UI_LEFT()) direction = -1;
    }
    // Releasing either direction restarts the count, even if the other is still held.
    if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) holdTime = 0;
    if (holdTime > 0.5) {
        // After half a second the value runs at 100 ms per second, or 300 with the fast step. A
        // frame of 0.02 s adds 2 or 6, and the clamp stops it at the ends of the range.
        barPercent = std::clamp(barPercent + elapsed * stepSize * 100 * direction, double(delayMin), double(delayMax));
        updateNoteDelay();
    }
    if (controls.get_RESET()) {
        // Clearing the hold time makes a direction that is still held wait half a second again
        // before it moves the value away from 0.
        holdTime = 0;
        barPercent = 0;
        updateNoteDelay();
    }
}

void NoteOffsetState::updateComboPlacement(int32_t stepSize, double elapsed) {
    Controls& controls = *Controls::instance;
    const bool pad = controls.controllerMode;
    if (OrbG::keys->justPressed->get_ANY() || OrbG::gamepads->anyJustPressed(Pad::ANY)) {
        struct Nudge {
            int32_t key, button, offset, sign;
        };
        // Ties a key and its gamepad counterpart to an index in comboOffset and a sign. Up has a
        // positive sign because a larger vertical offset means higher on the screen. Arrows and
        // D-pad move the rating; letters and right stick move the digits.
        static const Nudge kNudges[] = {
            {OrbKey::LEFT, Pad::DPAD_LEFT, 0, -1},  {OrbKey::RIGHT, Pad::DPAD_RIGHT, 0, 1},
            {OrbKey::UP, Pad::DPAD_UP, 1, 1},       {OrbKey::DOWN, Pad::DPAD_DOWN, 1, -1},
            {OrbKey::A, Pad::RIGHT_STICK_DIGITAL_LEFT, 2, -1}, {OrbKey::D, Pad::RIGHT_STICK_DIGITAL_RIGHT, 2, 1},
            {OrbKey::W, Pad::RIGHT_STICK_DIGITAL_UP, 3, 1},    {OrbKey::S, Pad::RIGHT_STICK_DIGITAL_DOWN, 3, -1},
        };
        bool moved = false;
        for (const Nudge& nudge : kNudges) {
            // Just the device in use is asked. Presses in the same frame add up: fast RIGHT and UP
            // change offsets 0 and 1 by 10 each, followed by one repositioning.
            const bool pressed = pad ? OrbG::gamepads->anyJustPressed(nudge.button) : OrbG::keys->justPressed->check(nudge.key);
            if (!pressed) continue;
            setOffset(nudge.offset, offsetAt(nudge.offset) + nudge.sign * stepSize);
            moved = true;
        }
        if (moved) repositionCombo();
    }

    bool stickMoved = false;
    bool grab = false;
    bool release = false;
    if (pad) {
        double stickX = 0, stickY = 0;
        const rt::Ref<rt::Array> active = OrbG::gamepads->getActiveGamepads();
        for (const rt::Value& entry : active->items) {
            const OrbGamepad* gamepad = entry.as<OrbGamepad>();
            if (!gamepad || !gamepad->mapping) continue;
            const OrbGamepadAnalogStick* stick = gamepad->mapping->leftStick.get();
            stickX = gamepad->getAnalogXAxisValue(stick);
            stickY = gamepad->getAnalogYAxisValue(stick);
            // The first gamepad whose stick is off centre drives the pointer, and the rest are
            // ignored for this frame.
            if (stickX != 0 || stickY != 0) {
                stickMoved = true;
                break;
            }
        }
        // A stick value of 1 moves the pointer 1000 pixels per second, so 20 in a frame of 0.02 s.
        // The clamp keeps its centre on the screen.
        controllerPointer->x = std::clamp(controllerPointer->x + stickX * 1000 * elapsed, 0.0, double(OrbG::width));
        controllerPointer->y = std::clamp(controllerPointer->y + stickY * 1000 * elapsed, 0.0, double(OrbG::height));
        // START is ruled out for grab and release because it switches modes, even if it is bound
        // to accept too.
        grab = controls.get_ACCEPT() && !OrbG::gamepads->anyJustPressed(Pad::START);
        release = controls.justReleased("accept") && !OrbG::gamepads->anyJustReleased(Pad::START);
    }

    if (OrbG::mouse->get_justPressed() || grab) {
        // Forgets the last object first, so a click on empty space holds nothing. Afterwards true
        // means the digits, false the rating, and empty neither.
        holdingObjectType.reset();
        double x = 0, y = 0;
        pointerPosition(x, y);
        // The drag is measured from this point and the offsets at the grab, not from frame to
        // frame, so rounding errors do not build up.
        startMousePos->set(x, y);
        // The digits are tested first and win where the two boxes overlap.
        if (inBox(x, y, *comboNums)) {
            holdingObjectType = true;
            startComboOffset->set(offsetAt(2), offsetAt(3));
        } else if (inBox(x, y, *rating)) {
            holdingObjectType = false;
            startComboOffset->set(offsetAt(0), offsetAt(1));
        }
    }
    // A release ends the drag before a move in the same frame can count. The test below asks
    // whether something is held, not whether the value is true, so the rating's false still drags.
    if (OrbG::mouse->get_justReleased() || release) {
        holdingObjectType.reset();
    } else if (holdingObjectType && (OrbG::mouse->get_justMoved() || stickMoved)) {
        double x = 0, y = 0;
        pointerPosition(x, y);
        const int32_t first = *holdingObjectType ? 2 : 0;
        setOffset(first, nearest(x - startMousePos->x + startComboOffset->x));
        // Screen y grows downwards and the offset upwards, hence the minus. From an offset of 5,
        // dragging down 20 pixels gives -(20 - 5) = -15, which is 20 lower.
        setOffset(first + 1, -nearest(y - startMousePos->y - startComboOffset->y));
        repositionCombo();
    }
    if (controls.get_RESET()) {
        // Entries within the present length are set to 0, so the list does not grow. A missing
        // list already reads as zeros and is left alone.
        for (int32_t i = 0; ClientPrefs::data->comboOffset && i < ClientPrefs::data->comboOffset->length(); ++i) setOffset(i, 0);
        repositionCombo();
    }
}

void NoteOffsetState::leave() {
    // The tweens' completion callbacks refer to this state, so they are stopped before it goes
    // away.
    if (zoomTween) zoomTween->cancel();
    if (beatTween) beatTween->cancel();
    persistentUpdate = false;
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<OptionsState>())));
    // An unset choice counts as "None". Coming from a song, the chosen pause music starts, or with
    // "None" the current music goes on at volume 0. Coming from the menus, the menu theme starts.
    const std::string pauseMusic = ClientPrefs::data->pauseMusic.value_or("None");
    if (OptionsState::onPlayState && pauseMusic != "None")
        OrbG::sound->playMusic(rt::Value(Paths::music(Paths::formatToSongPath(pauseMusic))), 1, true);
    else if (OptionsState::onPlayState && OrbG::sound->music)
        OrbG::sound->music->set_volume(0);
    else if (!OptionsState::onPlayState)
        OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")), 1, true);
    OrbG::mouse->set_visible(false);
}

RT_REFLECT(NoteOffsetState, "options.NoteOffsetState", MusicBeatState) {
    using C = NoteOffsetState;
    r.construct([](rt::Args) { return rt::make<NoteOffsetState>(); });
    // The quoted names are what scripts use, so renaming a C++ member must leave its string as it
    // is.
    r.field("stageDirectory", &C::stageDirectory);
    r.field("boyfriend", &C::boyfriend);
    r.field("gf", &C::gf);
    r.field("camHUD", &C::camHUD);
    r.field("camGame", &C::camGame);
    r.field("camOther", &C::camOther);
    r.field("coolText", &C::coolText);
    r.field("rating", &C::rating);
    r.field("comboNums", &C::comboNums);
    r.field("dumbTexts", &C::dumbTexts);
    r.field("barPercent", &C::barPercent);
    r.field("delayMin", &C::delayMin);
    r.field("delayMax", &C::delayMax);
    r.field("timeBar", &C::timeBar);
    r.field("timeTxt", &C::timeTxt);
    r.field("beatText", &C::beatText);
    r.field("beatTween", &C::beatTween);
    r.field("changeModeText", &C::changeModeText);
    r.field("controllerPointer", &C::controllerPointer);
    r.field("_lastControllerMode", &C::_lastControllerMode);
    r.field("holdTime", &C::holdTime);
    r.field("onComboMenu", &C::onComboMenu);
    r.field("holdingObjectType", &C::holdingObjectType);
    r.field("startMousePos", &C::startMousePos);
    r.field("startComboOffset", &C::startComboOffset);
    r.field("zoomTween", &C::zoomTween);
    r.field("lastBeatHit", &C::lastBeatHit);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("beatHit", &C::beatHit);
    r.method("createTexts", &C::createTexts);
    r.method("reloadTexts", &C::reloadTexts);
    r.method("repositionCombo", &C::repositionCombo);
    r.method("updateMode", &C::updateMode);
    r.method("updateNoteDelay", &C::updateNoteDelay);
}
