/*
 * Edits the animations of one stage sprite: its records, its playback and its drawing offsets.
 * Opening saves the camera and the sprite's position and alpha, then shows the sprite alone on a
 * grid; closing puts them back. The record list on the target is the data being edited, while the
 * sprite holds the matching animations and offsets, so each edit has to change both. The text
 * lines and the drop-down follow the record order, and curAnim is an index into that order. After
 * records are added or removed, reloadAnimList rebuilds the lines and resets curAnim.
 */
#include "states/editors/stage/StageEditorAnimationSubstate.h"
#include "runtime/Error.h"

#include <cctype>
#include <cmath>

#include "backend/GameLog.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/addons/display/OrbBackdrop.h"
#include "orb/addons/display/OrbGridOverlay.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "runtime/Function.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "vorpalua/ModchartSprite.h"

using namespace stage_editor;

namespace {
// An integer read the way the runtime's parse reads text: leading blanks, a sign, then decimal
// digits or hexadecimal ones after "0x", up to the first other character; none without digits.
std::optional<int64_t> parseInteger(const std::string& piece) {
    // Examples: " -0x1F" gives -31, "12abc" gives 12, and "x" or a bare "0x" gives none.
    size_t at = 0;
    while (at < piece.size() && std::isspace(static_cast<unsigned char>(piece[at]))) ++at;
    bool negative = false;
    if (at < piece.size() && (piece[at] == '-' || piece[at] == '+')) negative = piece[at++] == '-';
    int base = 10;
    if (at + 1 < piece.size() && piece[at] == '0' && (piece[at + 1] == 'x' || piece[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    int64_t value = 0;
    bool digits = false;
    for (; at < piece.size(); ++at) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(piece[at])));
        const int digit = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) break;
        digits = true;
        // Growth stops once the value reaches 2^40, which keeps the multiplication inside 64 bits
        // for any length of text. Further digits are still consumed, and the result stays far
        // above the 32-bit limit that addOrUpdate checks.
        if (value < (int64_t(1) << 40)) value = value * base + digit;
    }
    if (!digits) return std::nullopt;
    return negative ? -value : value;
}

// Reads the pair from the sprite, not from the record, and gives text such as "[10,-5]".
std::string offsetText(const ModchartSprite& sprite, const std::string& anim) {
    const rt::Value stored = sprite.animOffsets->get(anim);
    return "[" + rt::Value(element(stored, 0)).toString() + "," + rt::Value(element(stored, 1)).toString() + "]";
}

// Halves go up for negative numbers too: 2.5 becomes 3 and -2.5 becomes -2, where std::round would
// give -3.
double roundHalfUp(double value) { return std::floor(value + 0.5); }
}  // namespace

// Builds the whole interface here, so that it exists before opened fills it. Without a given
// camera it borrows the one of the running stage editor; if there is none either, camHUD stays
// null and the widgets keep their default cameras, hence the checks before each set_cameras.
StageEditorAnimationSubstate::StageEditorAnimationSubstate(rt::Ref<OrbCamera> hudCamera) : camHUD(std::move(hudCamera)) {
    _link->editor = this;
    if (!camHUD)
        if (auto* editor = dynamic_cast<StageEditorState*>(OrbG::get_state().get())) camHUD = editor->camHUD;
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});

    auto grid = rt::make<OrbBackdrop>(rt::Value(OrbGridOverlay::createGrid(50, 50, 100, 100, true, 0xFFAAAAAA, 0xFF666666)));
    add(grid.get());
    animsTxtGroup = rt::make<OrbTypedGroup<OrbText>>();
    if (camHUD) rt::deref(animsTxtGroup).set_cameras(hud);
    add(animsTxtGroup.get());

    UI_animationbox = rt::make<VorpaUIBox>(OrbG::width - 320, 20, 300, 250, texts({"Animations"}));
    if (camHUD) rt::deref(UI_animationbox).set_cameras(hud);
    rt::deref(UI_animationbox).scrollFactor->set(0, 0);
    add(UI_animationbox.get());
    addAnimationsUI();

    // The two callbacks are stored in this object, so they capture the link instead of a reference
    // to the object, which would form a cycle that keeps it alive.
    const rt::Ref<Link> link = _link;
    openCallback = rt::Value(rt::makeFunction("opened", 0, [link](std::span<const rt::Value>) {
        if (link->editor) link->editor->opened();
        return rt::Value();
    }));
    closeCallback = rt::Value(rt::makeFunction("closed", 0, [link](std::span<const rt::Value>) {
        if (link->editor) link->editor->closed();
        return rt::Value();
    }));
}

// A callback value held elsewhere can outlive this object; with the link cleared it returns
// without touching it.
StageEditorAnimationSubstate::~StageEditorAnimationSubstate() { _link->editor = nullptr; }

// Turns a method into a script value and passes the widget's arguments on to it. The second
// reference holds the substate until the method has returned, even if the method leads to its
// release.
rt::Value StageEditorAnimationSubstate::callback(const std::string& name,
                                                 void (StageEditorAnimationSubstate::*method)(std::span<const rt::Value>)) {
    const rt::Ref<Link> link = _link;
    return rt::Value(rt::makeFunction(name, -1, [link, method](std::span<const rt::Value> args) {
        if (StageEditorAnimationSubstate* editor = link->editor) {
            const rt::Ref<StageEditorAnimationSubstate> keep(editor);
            (editor->*method)(args);
        }
        return rt::Value();
    }));
}

void StageEditorAnimationSubstate::addAnimationsUI() {
    // The tab is looked up by its caption, so this text has to match the one given to the box in
    // the constructor.
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(UI_animationbox).getTab("Animations")).menu);
    animationDropDown = rt::make<VorpaUIDropDownMenu>(15, 30, texts({""}), callback("choose", &StageEditorAnimationSubstate::chooseAnimation));
    mainAnimTxt = rt::make<OrbText>(160, 12, 0, "Main Anim.: ");
    page.add(mainAnimTxt.get());
    page.add(rt::make<VorpaUIButton>(160, 30, "Main Animation", callback("main", &StageEditorAnimationSubstate::setMainAnimation)).get());
    const std::tuple<double, double, const char*> labels[] = {{15, 12, "Animations:"},
                                                             {15, 67, "Animation name:"},
                                                             {185, 67, "Framerate:"},
                                                             {15, 102, "Animation Symbol Name/Tag:"},
                                                             {15, 142, "ADVANCED - Animation Indices:"}};
    for (const auto& [x, y, caption] : labels) page.add(rt::make<OrbText>(x, y, 0, caption).get());
    animationInputText = rt::make<VorpaUIInputText>(15, 85, 80, "", 8);
    animationNameInputText = rt::make<VorpaUIInputText>(15, 120, 150, "", 8);
    animationIndicesInputText = rt::make<VorpaUIInputText>(15, 160, 250, "", 8);
    animationFramerate = rt::make<VorpaUINumericStepper>(185, 85, 1, 24, 0, 240, 0);
    animationLoopCheckBox = rt::make<VorpaUICheckBox>(185, 119, "Should it Loop?", 100);
    for (OrbSprite* widget : std::initializer_list<OrbSprite*>{animationInputText.get(), animationNameInputText.get(),
                                                               animationIndicesInputText.get(), animationFramerate.get(),
                                                               animationLoopCheckBox.get()})
        page.add(widget);
    page.add(rt::make<VorpaUIButton>(40, 195, "Add/Update", callback("add", &StageEditorAnimationSubstate::addOrUpdate)).get());
    page.add(rt::make<VorpaUIButton>(160, 195, "Remove", callback("remove", &StageEditorAnimationSubstate::removeAnimation)).get());
    // Made first but added last, so that it comes after the fields it can unfold over.
    page.add(animationDropDown.get());
}

// Gives the target's record list and puts an empty array in place when the target has none. The
// reference points into the target, so edits through it are edits of the stage data. Callers check
// the target first.
rt::Array& StageEditorAnimationSubstate::records() {
    StageEditorMetaSprite& meta = rt::deref(target);
    if (!meta.animations.asArray()) meta.animations = rt::Value(rt::make<rt::Array>());
    return *meta.animations.asArray();
}

// The saved values have to be read before the camera and sprite are changed below, as closed
// restores exactly these. The scroll is reset before the sprite is centred, so it starts in the
// middle of the view. Without a target sprite nothing is saved or changed.
void StageEditorAnimationSubstate::opened() {
    if (!target || !target->sprite) return;
    curAnim = 0;
    originalZoom = OrbG::camera->zoom;
    originalCamPoint = OrbBasePoint::get(OrbG::camera->scroll->x, OrbG::camera->scroll->y);
    originalPosition = OrbBasePoint::get(target->get_x(), target->get_y());
    originalCamTarget = OrbG::camera->target;
    originalAlpha = target->get_alpha();
    OrbG::camera->set_zoom(0.5);
    OrbG::camera->scroll->set(0, 0);
    target->set_alpha(1);
    target->sprite->screenCenter();
    // Makes the stage's sprite a member of this substate for as long as it is open; closed and
    // destroy take it out again.
    add(target->sprite.get());
    reloadAnimList();
    GameLog::trace("Opened substate");
}

// The camera is restored before the target is checked, so it comes back even if the target is gone
// by now.
void StageEditorAnimationSubstate::closed() {
    OrbG::camera->set_zoom(originalZoom);
    if (originalCamPoint) OrbG::camera->scroll->set(originalCamPoint->x, originalCamPoint->y);
    OrbG::camera->target = originalCamTarget;
    if (!target || !target->sprite) return;
    if (originalPosition) target->sprite->setPosition(originalPosition->x, originalPosition->y);
    target->set_alpha(originalAlpha);
    // The sprite still belongs to the stage, so it has to leave this group before the group is
    // destroyed with its members.
    remove(target->sprite.get(), true);
    const rt::Array& list = records();
    if (list.length() > 0) {
        // A target with animations leaves here with a main animation: one already chosen is kept,
        // otherwise the first record's is taken.
        if (!target->firstAnimation) target->firstAnimation = text(field(list.get(0), "anim"));
        playAnim(*target->firstAnimation);
    }
    // The stage shows again under the editor.
    if (auto* editor = dynamic_cast<StageEditorState*>(_parentState.get())) editor->persistentDraw = true;
}

// Does nothing for a target whose sprite is not a ModchartSprite, since just that type carries
// named offsets.
void StageEditorAnimationSubstate::playAnim(const std::string& name, bool force) {
    auto* sprite = target ? dynamic_cast<ModchartSprite*>(target->sprite.get()) : nullptr;
    if (!sprite) return;
    sprite->playAnim(name, force);
    // An animation without a stored offset has its hitbox worked out again from the frame now
    // showing.
    if (!sprite->animOffsets->exists(name)) sprite->updateHitbox();
}

// Brings the lines, the main animation and the drop-down in step with the records. It also plays
// the first record and sets curAnim to 0, so a caller that wants another line selected has to set
// it afterwards, as addOrUpdate does.
void StageEditorAnimationSubstate::reloadAnimList() {
    if (!target) return;
    rt::Array& list = records();
    if (list.length() > 0) playAnim(text(field(list.get(0), "anim")), true);
    curAnim = 0;
    // Killed lines stay in the group for showLine to reuse. Taken again in member order, line i
    // stands for record i, which updateTextColors and moveOffset rely on.
    rt::deref(animsTxtGroup).forEachMember([](OrbText* line) { line->kill(); });
    auto* sprite = dynamic_cast<ModchartSprite*>(target->sprite.get());
    if (list.length() == 0) {
        target->firstAnimation = std::nullopt;
        rt::deref(mainAnimTxt).set_text("(No Main Animation)");
    } else {
        // A main animation that the sprite no longer has, for example after its removal, is
        // replaced by the first record's.
        if (!target->firstAnimation || !sprite || !sprite->animation->exists(*target->firstAnimation))
            target->firstAnimation = text(field(list.get(0), "anim"));
        rt::deref(mainAnimTxt).set_text("Main Anim.: " + *target->firstAnimation);
    }
    for (int32_t i = 0; i < list.length(); ++i) {
        const rt::Value record = list.get(i);
        showLine(i, text(field(record, "anim")), !field(record, "offsets").isNull());
    }
    updateTextColors();
    reloadAnimationDropDown();
}

// Places the line by its index, 20 pixels apart: index 0 at y 32, index 3 at y 92. A reused line
// may carry an older state, so its position, size, text and format are set anew each time.
void StageEditorAnimationSubstate::showLine(int32_t index, const std::string& anim, bool withOffsets) {
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
    const rt::Ref<OrbText> line(rt::deref(animsTxtGroup).recycle([] { return rt::make<OrbText>(); }));
    line->setPosition(10, 32 + 20 * index);
    line->set_fieldWidth(400);
    line->set_fieldHeight(20);
    auto* sprite = dynamic_cast<ModchartSprite*>(target->sprite.get());
    line->set_text(anim + ": " + (withOffsets && sprite ? offsetText(*sprite, anim) : std::string("No offsets")));
    line->setFormat(std::nullopt, 16, 0xFFFFFFFF, "left", OrbTextBorderStyle::OUTLINE_FAST, 0xFF000000);
    line->set_borderSize(1);
    line->scrollFactor->set(0, 0);
    if (camHUD) line->set_cameras(hud);
}

// Counts the group's members from 0 and takes that count as the record index, so the line at
// curAnim turns green and the others white.
void StageEditorAnimationSubstate::updateTextColors() {
    int32_t index = 0;
    rt::deref(animsTxtGroup).forEachMember([&](OrbText* line) {
        line->set_color(index == curAnim ? 0xFF00FF00 : 0xFFFFFFFF);
        ++index;
    });
}

void StageEditorAnimationSubstate::reloadAnimationDropDown() {
    std::vector<std::string> names;
    if (target)
        for (const rt::Value& record : records().items) names.push_back(text(field(record, "anim")));
    // Keeps the list from being empty. Picking this entry does no harm, as chooseAnimation finds
    // no record behind it.
    if (names.empty()) names.emplace_back("NO ANIMATIONS");
    rt::deref(animationDropDown).set_list(texts(names));
}

// The argument is the index in the drop-down, which equals the record index because
// reloadAnimationDropDown adds one name per record in order. It fills the input fields and leaves
// the selected line, curAnim, as it is.
void StageEditorAnimationSubstate::chooseAnimation(std::span<const rt::Value> args) {
    if (!target || args.empty()) return;
    const rt::Value record = records().get(args[0].toInt());
    if (!record.asRecord()) return;
    rt::deref(animationInputText).set_text(text(field(record, "anim")));
    rt::deref(animationNameInputText).set_text(text(field(record, "name")));
    rt::deref(animationLoopCheckBox).set_checked(field(record, "loop").toBool());
    rt::deref(animationFramerate).set_value(number(field(record, "fps")));
    std::string indices;
    // Joined with commas and no blanks, such as "0,1,2", a form that addOrUpdate reads back.
    if (const rt::Array* list = field(record, "indices").asArray())
        for (int32_t i = 0; i < list->length(); ++i) indices += (i ? "," : "") + rt::Value(list->get(i)).toString();
    rt::deref(animationIndicesInputText).set_text(indices);
}

// Takes the line selected by curAnim, which can differ from the animation picked in the drop-down.
// With an empty list there is no record and nothing changes.
void StageEditorAnimationSubstate::setMainAnimation(std::span<const rt::Value>) {
    if (!target) return;
    const rt::Value record = records().get(curAnim);
    if (!record.asRecord()) return;
    const std::string anim = text(field(record, "anim"));
    rt::deref(mainAnimTxt).set_text("Main Anim.: " + anim);
    target->firstAnimation = anim;
}

// Replaces or creates the animation named in the input field. Old records and the sprite's old
// animation go first, the carried-over offsets are put back, then the animation is built again and
// its record appended. An updated animation therefore moves to the end of the list.
void StageEditorAnimationSubstate::addOrUpdate(std::span<const rt::Value>) {
    auto* sprite = target ? dynamic_cast<ModchartSprite*>(target->sprite.get()) : nullptr;
    const std::string anim = rt::deref(animationInputText).text;
    if (!sprite || anim.empty()) return;
    auto indices = rt::make<rt::Array>();
    const std::string indicesText = TextUtil::trim(rt::deref(animationIndicesInputText).text);
    // A comma is what marks the text as an index list. A lone "5" gives no indices, and the
    // animation is then built from the prefix alone.
    if (indicesText.find(',') != std::string::npos) {
        size_t from = 0;
        // The test includes the text's own length so that the piece after the last comma is read
        // as well; the step past the end then stops the loop. "0, 1,,x,3" gives 0, 1 and 3, since
        // pieces without a number are skipped.
        while (from <= indicesText.size()) {
            size_t comma = indicesText.find(',', from);
            if (comma == std::string::npos) comma = indicesText.size();
            const std::optional<int64_t> read = parseInteger(indicesText.substr(from, comma - from));
            // Drops negative numbers and those too large for the 32-bit cast.
            if (read && *read >= 0 && *read <= INT32_MAX) indices->push(rt::Value(static_cast<int32_t>(*read)));
            from = comma + 1;
        }
    }
    rt::Array& list = records();
    rt::Value offsets;
    // Walks backwards, so an erase doesn't shift the entries still to be visited. Every record of
    // this name goes, and the offsets come from the last one that has any.
    for (size_t i = list.items.size(); i-- > 0;) {
        if (text(field(list.items[i], "anim")) != anim) continue;
        if (offsets.isNull()) offsets = field(list.items[i], "offsets");
        list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (sprite->animOffsets->exists(anim)) sprite->animOffsets->remove(anim);
    if (sprite->animation->exists(anim)) sprite->animation->remove(anim);
    // Offsets carried over from the replaced record are stored on the sprite again, so the
    // record and what is drawn agree.
    if (hasPair(offsets)) sprite->addOffset(anim, element(offsets, 0), element(offsets, 1));

    // The stepper holds a double while the animation calls take a whole frame rate, so 23.5 is
    // stored as 24.
    const auto fps = static_cast<int32_t>(roundHalfUp(rt::deref(animationFramerate).value));
    const bool loop = rt::deref(animationLoopCheckBox).checked;
    const std::string prefix = rt::deref(animationNameInputText).text;
    // "anim" is the name the animation is played by, while "name" is the prefix its frames are
    // found by.
    auto record = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"offsets", offsets}, {"indices", rt::Value(indices)}, {"fps", fps}, {"anim", anim}, {"loop", loop}, {"name", prefix}});
    if (indices->length() > 0) sprite->animation->addByIndices(anim, prefix, indices, "", fps, loop);
    else sprite->animation->addByPrefix(anim, prefix, fps, loop);
    list.push(rt::Value(record));
    reloadAnimList();
    // Comes after reloadAnimList, which has just played the first record and set curAnim to 0;
    // these steps select the appended record instead.
    playAnim(anim, true);
    curAnim = list.length() - 1;
    updateTextColors();
    GameLog::trace("Added/Updated animation: " + anim);
}

// Works on the name in the input field, not on the selected line, and stops after the first record
// that matches. A name without a record changes nothing.
void StageEditorAnimationSubstate::removeAnimation(std::span<const rt::Value>) {
    auto* sprite = target ? dynamic_cast<ModchartSprite*>(target->sprite.get()) : nullptr;
    if (!sprite) return;
    const std::string anim = rt::deref(animationInputText).text;
    rt::Array& list = records();
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (text(field(list.items[i], "anim")) != anim) continue;
        if (sprite->animOffsets->exists(anim)) sprite->animOffsets->remove(anim);
        list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(i));
        if (sprite->animation->exists(anim)) sprite->animation->remove(anim);
        // With the last record gone, reloadAnimList has nothing to play in its place, so the
        // running animation is stopped and cleared here. The stop has to come first, as it needs
        // the current animation.
        if (list.length() == 0 && sprite->animation->get_curAnim()) {
            sprite->animation->get_curAnim()->stop();
            sprite->animation->set_curAnim(nullptr);
        }
        GameLog::trace("Removed animation: " + anim);
        reloadAnimList();
        return;
    }
}

void StageEditorAnimationSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    // While a text field has the focus, letters such as W or R are typing and must not act as
    // shortcuts.
    if (VorpaUIInputText::focusOn || !target) return;
    const OrbBaseKeyList& just = *OrbG::keys->justPressed;
    const int32_t count = records().length();
    if (count >= 2 && (just.check(OrbKey::W) || just.check(OrbKey::S) || just.check(OrbKey::SPACE))) {
        if (just.check(OrbKey::W)) --curAnim;
        else if (just.check(OrbKey::S)) ++curAnim;
        curAnim = OrbMath::wrap(curAnim, 0, count - 1);
        playAnim(text(field(records().get(curAnim), "anim")), true);
        updateTextColors();
    }
    // Runs after the switch above, so an offset change in this frame goes to the animation just
    // selected.
    moveOffset(elapsed);
    cameraKeys(elapsed);
    if (just.check(OrbKey::ESCAPE)) close();
}

// Moves the current animation's offset by arrow keys or a right-button drag and writes it to the
// sprite and the record. update has already checked the target. Without a current animation the
// hold timers are reset, so a later key press starts with the full delay.
void StageEditorAnimationSubstate::moveOffset(double elapsed) {
    auto* sprite = dynamic_cast<ModchartSprite*>(target->sprite.get());
    const OrbBaseKeyList& just = *OrbG::keys->justPressed;
    const OrbBaseKeyList& held = *OrbG::keys->pressed;
    if (!sprite || !sprite->animation->get_curAnim()) {
        holdingArrowsTime = 0;
        holdingArrowsElapsed = 0;
        return;
    }
    const std::string name = sprite->animation->get_curAnim()->name.value_or("");
    const double step = held.check(OrbKey::SHIFT) ? 10 : 1;
    double x = element(sprite->animOffsets->get(name), 0);
    double y = element(sprite->animOffsets->get(name), 1);
    bool changed = false;
    const auto apply = [&](const OrbBaseKeyList& keys) {
        // LEFT and UP raise the offset, RIGHT and DOWN lower it, by 1 or by 10 with SHIFT. An
        // animation that has no offset yet gets 0,0 from the first press, and the steps count from
        // there.
        if (sprite->animOffsets->exists(name)) {
            x += ((keys.check(OrbKey::LEFT) ? 1 : 0) - (keys.check(OrbKey::RIGHT) ? 1 : 0)) * step;
            y += ((keys.check(OrbKey::UP) ? 1 : 0) - (keys.check(OrbKey::DOWN) ? 1 : 0)) * step;
        } else {
            x = 0;
            y = 0;
        }
        changed = true;
    };
    const auto anyArrow = [](const OrbBaseKeyList& keys) {
        return keys.check(OrbKey::LEFT) || keys.check(OrbKey::RIGHT) || keys.check(OrbKey::UP) || keys.check(OrbKey::DOWN);
    };
    // A fresh press moves one step. After 0.6 seconds of holding, steps repeat 60 times a second
    // whatever the frame rate: a frame of 0.04 seconds gives two steps and leaves about 0.0067 for
    // the next.
    if (anyArrow(just)) apply(just);
    if (anyArrow(held)) {
        holdingArrowsTime += elapsed;
        if (holdingArrowsTime > 0.6) {
            holdingArrowsElapsed += elapsed;
            while (holdingArrowsElapsed > 1.0 / 60) {
                apply(held);
                holdingArrowsElapsed -= 1.0 / 60;
            }
        }
    } else {
        holdingArrowsTime = 0;
    }
    const OrbMouse& mouse = *OrbG::mouse;
    // Subtracts the mouse movement, matching the arrow keys: moving right lowers x just as RIGHT
    // does.
    if (mouse.get_pressedRight() && (mouse.get_deltaScreenX() != 0 || mouse.get_deltaScreenY() != 0)) {
        x -= mouse.get_deltaScreenX();
        y -= mouse.get_deltaScreenY();
        changed = true;
    }
    rt::Record* record = records().get(curAnim).asRecord();
    auto* line = rt::deref(animsTxtGroup).member(curAnim);
    // CONTROL with R drops the offset from the record and the sprite. The return is needed,
    // because an arrow or drag in the same frame would otherwise store an offset again below.
    if (just.check(OrbKey::R) && held.check(OrbKey::CONTROL)) {
        if (record) record->set("offsets", rt::Value());
        if (sprite->animOffsets->exists(name)) sprite->animOffsets->remove(name);
        sprite->updateHitbox();
        if (line) line->set_text(name + ": No offsets");
        return;
    }
    // Without this, each frame would store an offset, even for an animation that has none.
    if (!changed) return;
    x = roundHalfUp(x);
    y = roundHalfUp(y);
    // The offset lives in three places that have to agree: the sprite's table by animation name,
    // the offset the sprite is drawn with now, and the record in the stage data.
    sprite->addOffset(name, x, y);
    ModchartSprite::applyOffset(*sprite->animOffsets, name, *sprite->offset);
    if (record) record->set("offsets", rt::Value(pair(x, y)));
    if (line) line->set_text(name + ": " + offsetText(*sprite, name));
}

// SHIFT makes the camera four times as fast and CONTROL a quarter as fast; both together cancel
// out. At speed 1 a frame of 0.02 seconds scrolls 10 pixels, with SHIFT 40. Opposite keys held
// together add up to no movement.
void StageEditorAnimationSubstate::cameraKeys(double elapsed) {
    const OrbBaseKeyList& just = *OrbG::keys->justPressed;
    const OrbBaseKeyList& held = *OrbG::keys->pressed;
    const double speed = (held.check(OrbKey::SHIFT) ? 4 : 1) * (held.check(OrbKey::CONTROL) ? 0.25 : 1);
    const double move = elapsed * 500 * speed;
    double dx = 0;
    double dy = 0;
    if (held.check(OrbKey::J)) dx -= move;
    if (held.check(OrbKey::L)) dx += move;
    if (held.check(OrbKey::I)) dy -= move;
    if (held.check(OrbKey::K)) dy += move;
    if (dx != 0 || dy != 0) OrbG::camera->scroll->set(OrbG::camera->scroll->x + dx, OrbG::camera->scroll->y + dy);
    const double zoom = OrbG::camera->zoom;
    // R with CONTROL is left to moveOffset, so plain R alone resets the zoom. Zoom steps scale
    // with the current zoom, which keeps the change even at any size: from 1, 0.02 seconds with
    // SHIFT gives 1.08. The result is held between minZoom and maxZoom, and E wins over Q.
    if (just.check(OrbKey::R) && !held.check(OrbKey::CONTROL)) OrbG::camera->set_zoom(0.5);
    else if (held.check(OrbKey::E) && zoom < maxZoom) OrbG::camera->set_zoom(std::min<double>(maxZoom, zoom + elapsed * zoom * speed));
    else if (held.check(OrbKey::Q) && zoom > minZoom) OrbG::camera->set_zoom(std::max(minZoom, zoom - elapsed * zoom * speed));
}

// The reference keeps the object alive through its own teardown. The target's sprite has to leave
// the group before the base class destroys the members, because the stage still uses it.
void StageEditorAnimationSubstate::destroy() {
    const rt::Ref<StageEditorAnimationSubstate> keep(this);
    if (target && target->sprite) remove(target->sprite.get(), true);
    _link->editor = nullptr;
    openCallback = rt::Value();
    closeCallback = rt::Value();
    MusicBeatSubstate::destroy();
}

RT_REFLECT(StageEditorAnimationSubstate, "states.editors.StageEditorAnimationSubstate", MusicBeatSubstate) {
    using C = StageEditorAnimationSubstate;
    // Arguments are ignored, so an instance made by a script finds its camera through the running
    // stage editor.
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("originalZoom", &C::originalZoom);
    r.field("originalCamPoint", &C::originalCamPoint);
    r.field("originalPosition", &C::originalPosition);
    r.field("originalCamTarget", &C::originalCamTarget);
    r.field("originalAlpha", &C::originalAlpha);
    r.field("target", &C::target);
    r.field("curAnim", &C::curAnim);
    r.field("animsTxtGroup", &C::animsTxtGroup);
    r.field("UI_animationbox", &C::UI_animationbox);
    r.field("camHUD", &C::camHUD);
    r.field("animationDropDown", &C::animationDropDown);
    r.field("animationInputText", &C::animationInputText);
    r.field("animationNameInputText", &C::animationNameInputText);
    r.field("animationIndicesInputText", &C::animationIndicesInputText);
    r.field("animationFramerate", &C::animationFramerate);
    r.field("animationLoopCheckBox", &C::animationLoopCheckBox);
    r.field("mainAnimTxt", &C::mainAnimTxt);
    r.field("minZoom", &C::minZoom);
    r.field("maxZoom", &C::maxZoom);
    r.field("holdingArrowsTime", &C::holdingArrowsTime);
    r.field("holdingArrowsElapsed", &C::holdingArrowsElapsed);
    r.field("holdingFrameTime", &C::holdingFrameTime);
    r.field("holdingFrameElapsed", &C::holdingFrameElapsed);
    r.method("addAnimationsUI", &C::addAnimationsUI);
    r.method("playAnim", &C::playAnim, {false});
    r.method("reloadAnimList", &C::reloadAnimList);
    r.method("reloadAnimationDropDown", &C::reloadAnimationDropDown);
    r.method("updateTextColors", &C::updateTextColors);
    r.method("update", &C::update);
}
