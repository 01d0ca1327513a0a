/*
 * Runs the stage editor from opening to teardown. create() takes a stage record or reads one, then
 * builds cameras, characters and panels and turns the record's objects into stageSprites, which
 * update() and draw() walk in each frame. That list runs from back to front while the rows run
 * from front to back, and selectedSlot() converts between them. Buttons and file dialogs reach the
 * editor through _link, which is cleared at the end so that late events do nothing. To change the
 * stage, stageJson is replaced and showStage() called.
 */
#include "states/editors/stage/StageEditorState.h"

#include <utility>

#include "backend/DiscordClient.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "backend/StageData.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbAxes.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "states/editors/stage/StageEditorAnimationSubstate.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/content/UnsavedEdits.h"

using namespace stage_editor;

// Without a name the stage is "stage". A cachedJson that is a record is edited as it stands;
// otherwise create() reads the named file. The link holds a plain pointer, so it does not keep the
// editor alive.
StageEditorState::StageEditorState(std::optional<std::string> stageName, rt::Value cachedJson)
    : stageJson(std::move(cachedJson)),
      lastLoadedStage(stageName.value_or("stage")),
      camFollow(rt::make<OrbObject>(0, 0, 1, 1)),
      selectionSprites(rt::make<OrbTypedSpriteGroup>()) {
    _link->state = this;
}

// destroy() clears the link too. This covers an editor that is released without it.
StageEditorState::~StageEditorState() { _link->state = nullptr; }

// Wraps an action as a script function for the UI. The function holds the link and not the state,
// because the state owns the controls that own the function, and a strong reference would close a
// ring that is never freed.
rt::Value StageEditorState::callback(const std::string& name,
                                     std::function<void(StageEditorState&, std::span<const rt::Value>)> action) {
    const rt::Ref<Link> link = _link;
    return rt::Value(rt::makeFunction(name, -1, [link, action](std::span<const rt::Value> args) {
        if (StageEditorState* state = link->state) {
            // The action may leave the editor and drop the last outside reference, so the state is
            // held until the action returns.
            const rt::Ref<StageEditorState> keep(state);
            action(*state, args);
        }
        return rt::Value();
    }));
}

// Does for dialog events what callback() does for buttons. The event itself is not passed on: the
// handler gets a null value and reads what it needs from _file.
rt::Ref<platform::EventListener> StageEditorState::listener(void (StageEditorState::*method)(const rt::Value&)) {
    const rt::Ref<Link> link = _link;
    return platform::EventListener::make([link, method](platform::Event&) {
        if (StageEditorState* state = link->state) {
            const rt::Ref<StageEditorState> keep(state);
            (state->*method)(rt::Value());
        }
    });
}

// Takes the listeners as arguments so that save and load dialogs can share it. Call it before
// _file is cleared, since it does nothing without one.
void StageEditorState::removeListeners(const rt::Ref<platform::EventListener>& select,
                                       const rt::Ref<platform::EventListener>& cancel,
                                       const rt::Ref<platform::EventListener>& error) {
    if (!_file) return;
    _file->removeEventListener("select", select);
    _file->removeEventListener("cancel", cancel);
    _file->removeEventListener("ioError", error);
}

// Returns the error text, or no value on success. The out value is written on success alone, so
// callers can pass a fallback in and still have it after a failure.
std::optional<std::string> StageEditorState::readStage(const std::string& name, rt::Value& out) {
    try {
        rt::Value read = StageData::getStageFile(name);
        if (!read.asRecord()) return "stages/" + name + ".json is not a stage record";
        out = std::move(read);
        return std::nullopt;
    } catch (const rt::Error& error) {
        return "stages/" + name + ".json could not be read: " + error.value().toString();
    }
}

// The order matters: the characters come before the sprite list that refers to them, and the
// panels before updateSpriteList() and showOutput(), which write to them.
void StageEditorState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    camGame = initVorpaCamera();
    camHUD = rt::make<OrbCamera>();
    // Clears the alpha byte, so the HUD camera does not paint over the stage behind it.
    camHUD->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(camHUD, false);
    DiscordClient::changePresence("Stage Editor", "Stage: " + lastLoadedStage);

    std::optional<std::string> readError;
    // The default stage is put in first, so a failed read leaves a usable record. The error waits
    // in readError, because outputTxt is made later, in screenUI().
    if (!stageJson.asRecord()) {
        stageJson = rt::Value(StageData::dummy());
        readError = readStage(lastLoadedStage, stageJson);
    }
    OrbG::camera->follow(nullptr, OrbCameraFollowStyle::LOCKON, 0);
    loadJsonAssetDirectory();

    const rt::Value meta = field(stageJson, "_editorMeta");
    // Gives the character named in "_editorMeta", or the fallback when that record or the key is
    // missing.
    const auto metaName = [&meta](const char* key, const char* fallback) {
        const rt::Value name = field(meta, key);
        return meta.asRecord() && !name.isNull() ? name.toString() : std::string(fallback);
    };
    gf = rt::make<Character>(0, 0, metaName("gf", "gf"));
    rt::deref(gf).set_visible(!field(stageJson, "hide_girlfriend").toBool());
    rt::deref(gf).scrollFactor->set(0.95, 0.95);
    dad = rt::make<Character>(0, 0, metaName("dad", "dad"));
    boyfriend = rt::make<Character>(0, 0, metaName("boyfriend", "bf"), true);

    for (int i = 0; i < 4; ++i) {
        auto bar = rt::make<OrbSprite>();
        bar->makeGraphic(1, 1, 0xFF00FF00);
        bar->set_alpha(0.8);
        rt::deref(selectionSprites).add(bar.get());
    }
    OrbG::camera->set_zoom(number(field(stageJson, "defaultZoom")));
    // Characters are placed before the camera is centred on the player.
    repositionGirlfriend();
    repositionDad();
    repositionBoyfriend();
    centreOnPlayer();

    // screenUI() comes first: it makes the sprite list and the output text that the later steps
    // use.
    screenUI();
    spriteCreatePopup();
    editorUI();
    add(camFollow.get());
    updateSpriteList();
    addHelpScreen();
    OrbG::mouse->set_visible(true);
    animationEditor = rt::make<StageEditorAnimationSubstate>(camHUD);
    if (readError) showOutput(*readError, true);
    // Taken once the sprites are built, because stageText() writes them back into the record.
    // Whatever that changes in the text is then part of the mark and not an edit. keepMarkOf()
    // sets marked_ so that an inherited mark survives.
    if (!marked_) unsavedMark_.take(stageText());
    marked_ = true;
    MusicBeatState::create();
}

// Sets the scroll so that the player's focus point is in the middle of the view: with a width of
// 1280, a point at x = 700 gives 700 - 640 = 60.
void StageEditorState::centreOnPlayer() {
    const rt::Ref<OrbBasePoint> point = focusOnTarget("boyfriend");
    const double x = point->x;
    const double y = point->y;
    // Given back only after both numbers are copied out, as the point may be reused from then on.
    point->putWeak();
    OrbG::camera->scroll->set(x - OrbG::width / 2.0, y - OrbG::height / 2.0);
}

void StageEditorState::update(double elapsed) {
    // The popup closes on a right click anywhere or a left click outside it.
    if (rt::deref(createPopup).visible &&
        (OrbG::mouse->get_justPressedRight() ||
         (OrbG::mouse->get_justPressed() && !OrbG::mouse->overlaps(createPopup.get(), camHUD)))) {
        rt::deref(createPopup).set_visible(false);
        rt::deref(createPopup).set_active(false);
    }
    // By index, so that an object's update may change the list; a frame allocates nothing.
    for (int32_t i = 0; i < rt::deref(stageSprites).length(); ++i)
        if (const rt::Ref<StageEditorMetaSprite> meta(stageSprites->get(i).as<StageEditorMetaSprite>()); meta)
            meta->update(curFilters, elapsed);
    MusicBeatState::update(elapsed);
    // The seconds left also serve as the alpha. showOutput() sets 3, and in the last second the
    // text fades with the time: 0.4 seconds left gives an alpha of 0.4.
    outputTime = std::max(0.0, outputTime - elapsed);
    rt::deref(outputTxt).set_alpha(outputTime);

    // While a text field has the focus, W, S and the other keys are typing and must not act as
    // shortcuts.
    if (VorpaUIInputText::focusOn) return;
    const OrbBaseKeyList& pressed = *OrbG::keys->justPressed;
    // Nothing more is handled in this frame once leaving has begun.
    if (pressed.check(OrbKey::ESCAPE)) {
        leave();
        return;
    }
    // W goes one row up and S one row down; rows count from the top.
    if (pressed.check(OrbKey::W)) changeSelection(-1);
    else if (pressed.check(OrbKey::S)) changeSelection(1);
    undoKeys();
    viewKeys(elapsed);
}

void StageEditorState::leave() { unsavededits::leave(*this, hasUnsavedEdits()); }

// Steps through the rows and wraps at both ends: with five rows, 4 + 1 gives 0 and 0 - 1 gives 4.
// An empty list returns early, as there is no range to wrap in.
void StageEditorState::changeSelection(int32_t by) {
    const int32_t rows = rowCount();
    if (rows <= 0) return;
    pickRow(OrbMath::wrap(pickedRow() + by, 0, rows - 1));
    GameLog::trace("Selected sprite row: " + std::to_string(pickedRow()));
    // Leaves the "Object" page if the new row is a character, before the fields are refreshed.
    checkUIOnObject();
    updateSelectedUI();
}

// The stage sprites are not added to the state as members, so they are drawn here by hand, in list
// order. The base draw follows and puts the panels on top.
void StageEditorState::draw() {
    // Under an open substate the stage is drawn only if persistentDraw is set.
    if (persistentDraw || !subState) {
        for (int32_t i = 0; i < rt::deref(stageSprites).length(); ++i)
            if (const rt::Ref<StageEditorMetaSprite> meta(stageSprites->get(i).as<StageEditorMetaSprite>());
                meta && meta->get_visible())
                meta->draw(curFilters);
        if (showSelectionQuad && pickedRow() >= 0) {
            // False lets the characters through, so they are outlined as well.
            StageEditorMetaSprite* selected = getSelected(false);
            drawDebugOnCamera(selected ? selected->sprite.get() : nullptr);
        }
    }
    MusicBeatState::draw();
}

// Detaches everything that could still call back, then destroys the sprites this editor owns.
// After it, callbacks and listeners find an empty link and do nothing.
void StageEditorState::destroy() {
    // Keeps the object alive until the end of this method, as the teardown may release the last
    // reference to it.
    const rt::Ref<StageEditorState> keep(this);
    destroySubStates = true;
    if (_file) {
        // The open dialog may be for saving or for loading, so both sets of listeners are taken
        // off.
        removeListeners(_saveSelect, _saveCancel, _saveError);
        removeListeners(_loadSelect, _loadCancel, _loadError);
        _file = nullptr;
    }
    if (animationEditor) animationEditor->destroy();
    // Deleted sprites live on in the undo steps and are no longer in stageSprites, so the loop
    // below would not reach them.
    clearHistory();
    // A list a script took away holds no sprites.
    if (stageSprites)
        for (const rt::Value& entry : stageSprites->items)
            if (auto* meta = entry.as<StageEditorMetaSprite>(); meta && meta->sprite && !meta->isReserved())
                meta->sprite->destroy();
    // An empty list instead of null, so that code which still asks for its length finds zero.
    stageSprites = rt::make<rt::Array>();
    // Destroyed here once, which is why the loop above skips reserved entries. A null is possible
    // if create() did not get this far.
    for (Character* character : {gf.get(), dad.get(), boyfriend.get()})
        if (character) character->destroy();
    if (selectionSprites) rt::deref(selectionSprites).destroy();
    _link->state = nullptr;
    MusicBeatState::destroy();
}

// Compares the sender by identity, so clicks in the stage box or the camera target group are
// ignored.
void StageEditorState::UIEvent(const std::string& id, const rt::Value& sender) {
    if (id == VorpaUIBox::CLICK_EVENT || id == VorpaUIRadioGroup::CLICK_EVENT) {
        const rt::Object* from = sender.rawObject();
        if (from == spriteListRadioGroup.get() || from == UI_box.get()) checkUIOnObject();
    }
}

// Zero while the radio group or its labels do not exist, so it can be called early.
int32_t StageEditorState::rowCount() const {
    return spriteListRadioGroup && rt::deref(spriteListRadioGroup).labels ? rt::deref(spriteListRadioGroup).labels->length() : 0;
}

// -1 stands for no selection, and also for a group not yet built.
int32_t StageEditorState::pickedRow() const { return spriteListRadioGroup ? spriteListRadioGroup->pickedLabel() : -1; }

void StageEditorState::pickRow(int32_t row) { rt::deref(spriteListRadioGroup).pickLabel(row); }

// Turns a row into an index of stageSprites: of five rows, row 0 is slot 4, the front-most sprite.
// This holds as long as each list entry has a row. No selection gives -1.
int32_t StageEditorState::selectedSlot() const {
    const int32_t row = pickedRow();
    return row < 0 ? -1 : rowCount() - 1 - row;
}

// Null for a negative slot and for an entry that is not a sprite. The pointer owns nothing, so
// hold a reference before changing the list.
StageEditorMetaSprite* StageEditorState::spriteAt(int32_t slot) const {
    return slot >= 0 ? rt::deref(stageSprites).get(slot).as<StageEditorMetaSprite>() : nullptr;
}

// With blockReserved the characters count as no selection, for callers that may only edit ordinary
// sprites.
StageEditorMetaSprite* StageEditorState::getSelected(bool blockReserved) const {
    StageEditorMetaSprite* selected = spriteAt(selectedSlot());
    if (!selected || (blockReserved && selected->isReserved())) return nullptr;
    return selected;
}

// The "Object" page has nothing to edit for a character or an empty selection, so the box falls
// back to "Data". Other pages are left alone.
void StageEditorState::checkUIOnObject() {
    if (rt::deref(UI_box).selectedName != "Object") return;
    const int32_t slot = selectedSlot();
    StageEditorMetaSprite* selected = spriteAt(slot);
    if (slot < 0 || (selected && selected->isReserved())) rt::deref(UI_box).set_selectedName("Data");
}

// Maps an object type to the character this editor holds. Any other type gives null.
Character* StageEditorState::layerOf(const std::string& type) const {
    if (type == "gf") return gf.get();
    if (type == "dad") return dad.get();
    if (type == "boyfriend") return boyfriend.get();
    return nullptr;
}

// Adds the character's own offset to the stage position: [100, 50] in the record and [0, 350] in
// positionArray give (100, 400).
void StageEditorState::placeCharacter(Character& character, const char* positionKey) {
    // A record without the list places the character where the play state would: at the
    // default stage's place.
    rt::Value list = field(stageJson, positionKey);
    if (!list.asArray()) list = StageData::dummy()->get(positionKey);
    character.setPosition(element(list, 0) + element(rt::Value(character.positionArray), 0),
                          element(list, 1) + element(rt::Value(character.positionArray), 1));
}

// The record's position keys differ from the layer names: gf is placed by "girlfriend" and dad by
// "opponent".
void StageEditorState::repositionGirlfriend() { placeCharacter(rt::deref(gf), "girlfriend"); }
void StageEditorState::repositionDad() { placeCharacter(rt::deref(dad), "opponent"); }
void StageEditorState::repositionBoyfriend() { placeCharacter(rt::deref(boyfriend), "boyfriend"); }

// Brings characters, camera and drop-downs in line with the record. Without an "_editorMeta"
// record the present characters stay and are only placed again.
void StageEditorState::reloadCharacters() {
    if (const rt::Value meta = field(stageJson, "_editorMeta"); meta.asRecord()) {
        rt::deref(gf).changeCharacter(text(field(meta, "gf")));
        rt::deref(dad).changeCharacter(text(field(meta, "dad")));
        rt::deref(boyfriend).changeCharacter(text(field(meta, "boyfriend")));
    }
    // Placed after the change, since positionArray belongs to the character now loaded.
    repositionGirlfriend();
    repositionDad();
    repositionBoyfriend();
    // The camera target is unpicked and released first. A camera that still followed it would move
    // away from the scroll set by centreOnPlayer().
    rt::deref(focusRadioGroup).set_checked(-1);
    OrbG::camera->target = nullptr;
    centreOnPlayer();
    OrbG::camera->set_zoom(number(field(stageJson, "defaultZoom")));
    rt::deref(oppDropdown).set_selectedLabel(rt::deref(dad).curCharacter);
    rt::deref(gfDropdown).set_selectedLabel(rt::deref(gf).curCharacter);
    rt::deref(plDropdown).set_selectedLabel(rt::deref(boyfriend).curCharacter);
}

// Call this after replacing stageJson. It rebuilds the sprites, the data fields and the characters
// from the new record, and leaves the unsaved mark to the caller.
void StageEditorState::showStage() {
    updateSpriteList();
    updateStageDataUI();
    reloadCharacters();
}

// Shows a message for three seconds with a matching sound; update() fades it out. Needs outputTxt,
// so it cannot be used before screenUI() has run.
void StageEditorState::showOutput(const std::string& txt, bool isError) {
    rt::deref(outputTxt).set_color(isError ? 0xFFFF0000 : 0xFFFFFFFF);
    rt::deref(outputTxt).set_text(txt);
    outputTime = 3;
    OrbG::sound->play(rt::Value(Paths::sound(isError ? "cancelMenu" : "scrollMenu")), 0.4);
}

// Builds the two boxes on the right, then fills their pages. The stage page comes last because it
// updates a drop-down outside its own page.
void StageEditorState::editorUI() {
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
    UI_box = rt::make<VorpaUIBox>(OrbG::width - 225, 10, 200, 400, texts({"Meta", "Data", "Object"}));
    rt::deref(UI_box).set_selectedName("Data");
    UI_stagebox = rt::make<VorpaUIBox>(OrbG::width - 275, 25, 250, 100, texts({"Stage"}));
    // Moves the main box below the stage box: with a stage box height of 100, y becomes 10 + 25 +
    // 100 = 135.
    rt::deref(UI_box).set_y(rt::deref(UI_box).y + rt::deref(UI_stagebox).y + rt::deref(UI_stagebox).get_height());
    for (VorpaUIBox* box : {UI_box.get(), UI_stagebox.get()}) {
        box->scrollFactor->set(0, 0);
        box->set_cameras(hud);
        add(box);
    }
    addDataTab();
    addObjectTab();
    addMetaTab();
    addStageTab();
}

// Builds what lies outside the tabbed boxes: sprite list, bottom bar, camera targets, quality
// filters and the two texts. Later additions are drawn over earlier ones, so the bar goes in
// before its labels.
void StageEditorState::screenUI() {
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
    spriteList_box = rt::make<VorpaUIBox>(25, 40, 250, 200, texts({"Sprite List"}));
    rt::deref(spriteList_box).scrollFactor->set(0, 0);
    rt::deref(spriteList_box).set_cameras(hud);
    add(spriteList_box.get());
    addSpriteListBox();

    auto bar = rt::make<OrbSprite>(0, OrbG::height - 60);
    bar->makeGraphic(1, 1, 0xFF000000);
    bar->set_alpha(0.4);
    bar->setGraphicSize(OrbG::width, 60);
    bar->updateHitbox();
    bar->set_cameras(hud);
    add(bar.get());

    auto tip = rt::make<OrbText>(0, OrbG::height - 44, 300, "Press F1 for Help", 20);
    tip->set_alignment("center");
    tip->scrollFactor->set(0, 0);
    tip->screenCenter(OrbAxes::X);
    tip->set_active(false);
    tip->set_cameras(hud);
    add(tip.get());

    auto targetLabel = rt::make<OrbText>(30, OrbG::height - 52, 300, "Camera Target", 16);
    targetLabel->set_alignment("center");
    targetLabel->scrollFactor->set(0, 0);
    targetLabel->set_active(false);
    targetLabel->set_cameras(hud);
    add(targetLabel.get());

    // Built with the names that focusOnTarget() takes; readable captions are put on the radio
    // items further down.
    focusRadioGroup = rt::make<VorpaUIRadioGroup>(targetLabel->x, OrbG::height - 24, texts({"dad", "boyfriend", "gf"}),
                                                  10, 0, true);
    rt::deref(focusRadioGroup).onClick = callback("cameraTarget", [](StageEditorState& self, std::span<const rt::Value>) {
        const std::string target = rt::deref(self.focusRadioGroup).pickedText();
        const rt::Ref<OrbBasePoint> point = self.focusOnTarget(target);
        // The camera follows camFollow, an object that is moved to the focus point, and not the
        // character itself.
        rt::deref(self.camFollow).setPosition(point->x, point->y);
        point->putWeak();
        OrbG::camera->target = self.camFollow;
    });
    const char* captions[] = {"Opponent", "Boyfriend", "Girlfriend"};
    for (int32_t i = 0; i < rt::deref(focusRadioGroup).radios->length(); ++i)
        if (auto* radio = rt::deref(focusRadioGroup).radios->get(i).as<VorpaUIRadioItem>()) {
            radio->set_label(captions[i]);
            radio->text->set_size(11);
        }
    rt::deref(focusRadioGroup).set_cameras(hud);
    add(focusRadioGroup.get());

    const rt::Value refresh = callback("filters", [](StageEditorState& self, std::span<const rt::Value>) { self.refreshFilters(); });
    lowFilter_ = rt::make<VorpaUICheckBox>(OrbG::width - 240, OrbG::height - 36, "Can see Low Quality Sprites?", 90, refresh);
    highFilter_ = rt::make<VorpaUICheckBox>(OrbG::width - 120, OrbG::height - 36, "Can see High Quality Sprites?", 90, refresh);
    // High quality starts ticked and low quality does not, so refreshFilters() below sets
    // curFilters to 2.
    rt::deref(highFilter_).set_checked(true);
    for (VorpaUICheckBox* box : {lowFilter_.get(), highFilter_.get()}) {
        box->set_cameras(hud);
        add(box);
    }
    refreshFilters();

    posTxt = rt::make<OrbText>(0, 50, 500, "X: 0\nY: 0", 24);
    rt::deref(posTxt).setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, "center", OrbTextBorderStyle::OUTLINE, 0xFF000000);
    rt::deref(posTxt).set_borderSize(2);
    rt::deref(posTxt).set_cameras(hud);
    rt::deref(posTxt).screenCenter(OrbAxes::X);
    rt::deref(posTxt).set_visible(false);
    add(posTxt.get());

    outputTxt = rt::make<OrbText>(0, 0, 800, "", 24);
    rt::deref(outputTxt).set_alignment("center");
    rt::deref(outputTxt).set_borderStyle(OrbTextBorderStyle::OUTLINE_FAST);
    rt::deref(outputTxt).set_borderSize(1);
    rt::deref(outputTxt).set_cameras(hud);
    rt::deref(outputTxt).screenCenter();
    // Invisible until showOutput() raises outputTime.
    rt::deref(outputTxt).set_alpha(0);
    add(outputTxt.get());
}

// Packs the two boxes into bits, 1 for low and 2 for high, so both together give 3. The sprites
// get this number in update() and draw().
void StageEditorState::refreshFilters() {
    curFilters = (rt::deref(lowFilter_).checked ? 1 : 0) + (rt::deref(highFilter_).checked ? 2 : 0);
}

// recovery_ is a member, so what it keeps lasts from one failure to the next.
bool StageEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState StageEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("stage editor", failure, *this);
}

bool StageEditorState::unsavedWork() { return hasUnsavedEdits(); }

void StageEditorState::saveWork() { saveData(); }

// Hands over the present text under the stage's name, or "stage-new" for the template.
std::optional<std::string> StageEditorState::backUpWork() {
    return EditorRecovery::backUp(hasUnsavedEdits(), "stage-" + (lastLoadedStage.empty() ? std::string("new") : lastLoadedStage), stageText());
}

// Makes the class known to scripts under these names. The strings are the interface: a member
// renamed in C++ has to keep its string here, or scripts no longer find it.
RT_REFLECT(StageEditorState, "states.editors.StageEditorState", MusicBeatState) {
    using C = StageEditorState;
    // A missing or null first argument gives no name, which the constructor turns into "stage".
    // The second is the cached record.
    r.construct([](rt::Args a) {
        return rt::make<C>(a.has(0) && !a.value(0).isNull() ? std::optional<std::string>(a.str(0)) : std::nullopt,
                           a.value(1));
    });
    r.field("minZoom", &C::minZoom);
    r.field("maxZoom", &C::maxZoom);
    r.field("gf", &C::gf);
    r.field("dad", &C::dad);
    r.field("boyfriend", &C::boyfriend);
    r.field("stageJson", &C::stageJson);
    r.field("camGame", &C::camGame);
    r.field("camHUD", &C::camHUD);
    r.field("UI_stagebox", &C::UI_stagebox);
    r.field("UI_box", &C::UI_box);
    r.field("spriteList_box", &C::spriteList_box);
    r.field("stageSprites", &C::stageSprites);
    r.field("lastLoadedStage", &C::lastLoadedStage);
    r.field("camFollow", &C::camFollow);
    r.field("helpBg", &C::helpBg);
    r.field("helpTexts", &C::helpTexts);
    r.field("posTxt", &C::posTxt);
    r.field("outputTxt", &C::outputTxt);
    r.field("animationEditor", &C::animationEditor);
    // Not a stored flag: reading it prints and compares the whole stage, writing it goes through
    // set_unsavedProgress().
    r.property("unsavedProgress", &C::hasUnsavedEdits, &C::set_unsavedProgress);
    r.field("selectionSprites", &C::selectionSprites);
    r.field("showSelectionQuad", &C::showSelectionQuad);
    r.field("spriteListRadioGroup", &C::spriteListRadioGroup);
    r.field("focusRadioGroup", &C::focusRadioGroup);
    r.field("createPopup", &C::createPopup);
    r.field("directoryDropDown", &C::directoryDropDown);
    r.field("uiInputText", &C::uiInputText);
    r.field("hideGirlfriendCheckbox", &C::hideGirlfriendCheckbox);
    r.field("zoomStepper", &C::zoomStepper);
    r.field("cameraSpeedStepper", &C::cameraSpeedStepper);
    r.field("camDadStepperX", &C::camDadStepperX);
    r.field("camDadStepperY", &C::camDadStepperY);
    r.field("camGfStepperX", &C::camGfStepperX);
    r.field("camGfStepperY", &C::camGfStepperY);
    r.field("camBfStepperX", &C::camBfStepperX);
    r.field("camBfStepperY", &C::camBfStepperY);
    r.field("colorInputText", &C::colorInputText);
    r.field("nameInputText", &C::nameInputText);
    r.field("imgTxt", &C::imgTxt);
    r.field("scaleStepperX", &C::scaleStepperX);
    r.field("scaleStepperY", &C::scaleStepperY);
    r.field("scrollStepperX", &C::scrollStepperX);
    r.field("scrollStepperY", &C::scrollStepperY);
    r.field("angleStepper", &C::angleStepper);
    r.field("alphaStepper", &C::alphaStepper);
    r.field("antialiasingCheckbox", &C::antialiasingCheckbox);
    r.field("flipXCheckBox", &C::flipXCheckBox);
    r.field("flipYCheckBox", &C::flipYCheckBox);
    r.field("lowQualityCheckbox", &C::lowQualityCheckbox);
    r.field("highQualityCheckbox", &C::highQualityCheckbox);
    r.field("oppDropdown", &C::oppDropdown);
    r.field("gfDropdown", &C::gfDropdown);
    r.field("plDropdown", &C::plDropdown);
    r.field("stageDropDown", &C::stageDropDown);
    r.field("outputTime", &C::outputTime);
    r.field("curFilters", &C::curFilters);
    r.field("_file", &C::_file);
    r.field("_makeNewSprite", &C::_makeNewSprite);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
    r.method("UIEvent", &C::UIEvent);
    // A script that leaves out the argument gets true, so characters are hidden from it by
    // default. The result is wrapped in a counted reference, since a script may keep it.
    r.method("getSelected", [](C* self, std::optional<bool> block) { return rt::Ref<StageEditorMetaSprite>(self->getSelected(block.value_or(true))); });
    r.method("checkUIOnObject", &C::checkUIOnObject);
    r.method("reloadCharacters", &C::reloadCharacters);
    r.method("repositionGirlfriend", &C::repositionGirlfriend);
    r.method("repositionDad", &C::repositionDad);
    r.method("repositionBoyfriend", &C::repositionBoyfriend);
    r.method("showOutput", &C::showOutput, {false});
    r.method("editorUI", &C::editorUI);
    r.method("screenUI", &C::screenUI);
    r.method("focusOnTarget", &C::focusOnTarget);
    r.method("_updateCamera", &C::_updateCamera);
    r.method("drawDebugOnCamera", [](C* self, rt::Ref<OrbSprite> spr) { self->drawDebugOnCamera(spr.get()); });
    r.method("addHelpScreen", &C::addHelpScreen);
    r.method("addSpriteListBox", &C::addSpriteListBox);
    r.method("updateSpriteList", &C::updateSpriteList);
    r.method("updateSpriteListRadio", &C::updateSpriteListRadio);
    r.method("spriteCreatePopup", &C::spriteCreatePopup);
    // A pointer to a method does not carry C++ default arguments, so defaults for scripts are
    // given here, as in the other braces of this list.
    r.method("findUnoccupiedName", &C::findUnoccupiedName, {rt::Value("sprite")});
    r.method("insertMeta", &C::insertMeta, {0});
    r.method("addStageTab", &C::addStageTab);
    r.method("reloadStageDropDown", &C::reloadStageDropDown);
    r.method("addDataTab", &C::addDataTab);
    r.method("updateStageDataUI", &C::updateStageDataUI);
    r.method("addMetaTab", &C::addMetaTab);
    r.method("addObjectTab", &C::addObjectTab);
    r.method("updateSelectedUI", &C::updateSelectedUI);
    r.method("saveObjectsToJson", &C::saveObjectsToJson);
    r.method("saveData", &C::saveData);
    r.method("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.method("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.method("onSaveError", &C::onSaveError, {rt::Value()});
    r.method("loadImage", &C::loadImage, {rt::Value()});
    r.method("onLoadComplete", &C::onLoadComplete, {rt::Value()});
    r.method("onLoadCancel", &C::onLoadCancel, {rt::Value()});
    r.method("onLoadError", &C::onLoadError, {rt::Value()});
    // Takes a counted reference from the script and hands the method the plain pointer it expects.
    r.method("tryLoadImage", [](C* self, rt::Ref<StageEditorMetaSprite> spr, std::optional<std::string> image) {
        self->tryLoadImage(spr.get(), image);
    });
    r.method("loadJsonAssetDirectory", &C::loadJsonAssetDirectory);
}
