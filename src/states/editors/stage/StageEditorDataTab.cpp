// The stage editor's "Data" page: the stage's own values (asset folder, UI style, girlfriend
// visibility, camera offsets, zoom and speed), shown on the preview while they are edited, and
// the "Save" button.

#include <algorithm>

#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "runtime/Error.h"

using namespace stage_editor;

namespace {
// The folders below "assets/" a stage can take its files from.
std::vector<std::string> assetFolders() {
    // The empty first entry stands for a stage with no folder of its own. loadJsonAssetDirectory
    // reads an empty name as "shared", which is why "shared" itself is left out below.
    std::vector<std::string> folders = {""};
    for (const std::string& name : GameFiles::listDirectory("assets/")) {
        if (!GameFiles::isDirectory("assets/" + name) || name == "shared") continue;
        const auto& ignored = Mods::ignoreModFolders->items;
        // The ignore list holds runtime values, so the name is wrapped in an rt::Value before it
        // can be compared with them.
        if (std::find(ignored.begin(), ignored.end(), rt::Value(name)) != ignored.end()) continue;
        folders.push_back(name);
    }
    return folders;
}

// Shows a list of two numbers in a pair of steppers. A value that hasPair rejects shows as 0 and
// 0, and nothing is written to the record here. Both the building of the page and its later
// refresh go through this.
void showPair(const rt::Value& list, VorpaUINumericStepper& x, VorpaUINumericStepper& y) {
    const bool given = hasPair(list);
    x.set_value(given ? element(list, 0) : 0);
    y.set_value(given ? element(list, 1) : 0);
}
}  // namespace

// Each widget starts from the stage's values, and its callback writes the new value into stageJson
// before touching the preview. UI_box with its "Data" tab and gf have to exist by now, because
// they are dereferenced here.
void StageEditorState::addDataTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(UI_box).getTab("Data")).menu);
    page.add(label(10, 2, 150, "Compiled Assets:").get());

    directoryDropDown = rt::make<VorpaUIDropDownMenu>(
        10, 20, texts(assetFolders()), callback("directory", [](StageEditorState& self, std::span<const rt::Value> args) {
            // The second argument is taken as the chosen folder's name. With fewer than two
            // arguments the folder is stored as an empty string.
            if (rt::Record* record = self.stageJson.asRecord()) record->set("directory", args.size() > 1 ? text(args[1]) : "");
            // The rebuilt editor gets only the stage name and stageJson, so the objects have to be
            // written into the record before it is made.
            self.saveObjectsToJson();
            OrbTransitionableState::skipNextTransIn = true;
            OrbTransitionableState::skipNextTransOut = true;
            // The editor built again on the record holds its edits, this one among them.
            const rt::Ref<StageEditorState> rebuilt = rt::make<StageEditorState>(self.lastLoadedStage, self.stageJson);
            rebuilt->keepMarkOf(self);
            MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rebuilt)));
        }));
    rt::deref(directoryDropDown).set_selectedLabel(text(field(stageJson, "directory")));

    page.add(rt::make<VorpaUIButton>(rt::deref(UI_box).get_width() - 90, rt::deref(UI_box).get_height() - 50, "Save",
                                     callback("save", [](StageEditorState& self, std::span<const rt::Value>) { self.saveData(); }))
                 .get());
    // A caption sits 18 pixels above the widget it names: "Opponent:" at 152 has its steppers at
    // 170, "Zoom:" at 302 its stepper at 320. "Camera Offsets:" and "Camera Data:" only head a
    // group.
    const std::pair<double, const char*> labels[] = {{52, "UI Style:"},        {132, "Camera Offsets:"}, {152, "Opponent:"},
                                                     {192, "Girlfriend:"},     {232, "Boyfriend:"},      {282, "Camera Data:"},
                                                     {302, "Zoom:"}};
    for (const auto& [y, caption] : labels) page.add(label(10, y, 100, caption).get());
    page.add(label(90, 302, 100, "Speed:").get());

    uiInputText = rt::make<VorpaUIInputText>(10, 70, 100, text(field(stageJson, "stageUI")), 8);
    rt::deref(uiInputText).onChange = callback("stageUI", [](StageEditorState& self, std::span<const rt::Value>) {
        // The style goes into the record alone; nothing on the preview is changed by this
        // callback.
        if (rt::Record* record = self.stageJson.asRecord()) record->set("stageUI", rt::deref(self.uiInputText).text);
    });

    hideGirlfriendCheckbox = rt::make<VorpaUICheckBox>(10, 100, "Hide Girlfriend?", 100);
    // Here the box follows the sprite, while updateStageDataUI goes the other way, from the record
    // to the box and then to the sprite. The box means hidden, so it is the opposite of visible in
    // both places.
    rt::deref(hideGirlfriendCheckbox).set_checked(!rt::deref(gf).visible);
    rt::deref(hideGirlfriendCheckbox).onClick = callback("hideGirlfriend", [](StageEditorState& self, std::span<const rt::Value>) {
        const bool hidden = rt::deref(self.hideGirlfriendCheckbox).checked;
        if (rt::Record* record = self.stageJson.asRecord()) record->set("hide_girlfriend", hidden);
        rt::deref(self.gf).set_visible(!hidden);
        self._updateCamera();
    });

    // Makes the x and y steppers for one camera key, stores them in the two members passed by
    // reference and gives both the same callback. A change of either one therefore writes both
    // numbers.
    const auto offsetPair = [this, &page](double y, const char* key, rt::Ref<VorpaUINumericStepper>& x,
                                          rt::Ref<VorpaUINumericStepper>& yStepper) {
        x = rt::make<VorpaUINumericStepper>(10, y, 50, 0, -10000, 10000, 0);
        yStepper = rt::make<VorpaUINumericStepper>(90, y, 50, 0, -10000, 10000, 0);
        // The steppers are filled before onValueChange is set below, so showing the stored offsets
        // does not run this callback.
        showPair(field(stageJson, key), *x, *yStepper);
        // The callback is kept by the steppers themselves, so it captures plain pointers to them.
        // Owning references would make each stepper hold on to itself through its own callback.
        VorpaUINumericStepper* xs = x.get();
        VorpaUINumericStepper* ys = yStepper.get();
        const std::string name = key;
        const rt::Value changed = callback(key, [name, xs, ys](StageEditorState& self, std::span<const rt::Value>) {
            rt::Record* record = self.stageJson.asRecord();
            if (!record) return;
            // The value shares its array with the record, so the two set calls below change the
            // record directly. When there is no array yet, a new pair is stored first: moving only
            // x to 25 then leaves 25 and 0.
            rt::Value list = record->get(name);
            if (!list.asArray()) {
                list = rt::Value(pair(0, 0));
                record->set(name, list);
            }
            list.asArray()->set(0, rt::Value(xs->value));
            list.asArray()->set(1, rt::Value(ys->value));
            self._updateCamera();
        });
        x->onValueChange = changed;
        yStepper->onValueChange = changed;
    };
    offsetPair(170, "camera_opponent", camDadStepperX, camDadStepperY);
    offsetPair(210, "camera_girlfriend", camGfStepperX, camGfStepperY);
    offsetPair(250, "camera_boyfriend", camBfStepperX, camBfStepperY);

    zoomStepper = rt::make<VorpaUINumericStepper>(10, 320, 0.05, number(field(stageJson, "defaultZoom")), minZoom, maxZoom, 2);
    rt::deref(zoomStepper).onValueChange = callback("zoom", [](StageEditorState& self, std::span<const rt::Value>) {
        if (rt::Record* record = self.stageJson.asRecord()) record->set("defaultZoom", rt::deref(self.zoomStepper).value);
        OrbG::camera->set_zoom(rt::deref(self.zoomStepper).value);
    });
    // A missing speed counts as 1, but a stored 0 stays 0, which is why null is tested and not the
    // number.
    const rt::Value speed = field(stageJson, "camera_speed");
    cameraSpeedStepper = rt::make<VorpaUINumericStepper>(90, 320, 0.1, speed.isNull() ? 1 : number(speed), 0, 10, 2);
    rt::deref(cameraSpeedStepper).onValueChange = callback("speed", [](StageEditorState& self, std::span<const rt::Value>) {
        if (rt::Record* record = self.stageJson.asRecord()) record->set("camera_speed", rt::deref(self.cameraSpeedStepper).value);
        // Speed 1 gives a follow lerp of 0.04, 2.5 gives 0.1 and the upper limit of 10 gives 0.4.
        // The same factor is used at the end of addDataTab and in updateStageDataUI, so the three
        // have to change together.
        OrbG::camera->set_followLerp(0.04 * rt::deref(self.cameraSpeedStepper).value);
    });

    for (OrbSprite* widget : std::initializer_list<OrbSprite*>{
             hideGirlfriendCheckbox.get(), camDadStepperX.get(), camDadStepperY.get(), camGfStepperX.get(),
             camGfStepperY.get(), camBfStepperX.get(), camBfStepperY.get(), zoomStepper.get(), cameraSpeedStepper.get(),
             uiInputText.get(), directoryDropDown.get()})
        page.add(widget);
    // The callback runs only on a change, so the starting speed is applied to the camera here.
    OrbG::camera->set_followLerp(0.04 * rt::deref(cameraSpeedStepper).value);
}

// Brings the page, the girlfriend, the camera and the asset folder in line with the current
// stageJson. A new value on this page needs a line here as well as in addDataTab, or its widget
// keeps showing the old stage's value.
void StageEditorState::updateStageDataUI() {
    rt::deref(uiInputText).set_text(text(field(stageJson, "stageUI")));
    rt::deref(hideGirlfriendCheckbox).set_checked(field(stageJson, "hide_girlfriend").toBool());
    rt::deref(gf).set_visible(!rt::deref(hideGirlfriendCheckbox).checked);
    OrbG::camera->set_zoom(number(field(stageJson, "defaultZoom")));
    // The zoom is read back from the camera, so the stepper is given what the camera holds after
    // the assignment.
    rt::deref(zoomStepper).set_value(OrbG::camera->zoom);
    const rt::Value speed = field(stageJson, "camera_speed");
    rt::deref(cameraSpeedStepper).set_value(speed.isNull() ? 1 : number(speed));
    // Takes the speed from the stepper, not from the record, so the stepper has to be set first.
    // That also carries over the default of 1.
    OrbG::camera->set_followLerp(0.04 * rt::deref(cameraSpeedStepper).value);
    showPair(field(stageJson, "camera_opponent"), *camDadStepperX, *camDadStepperY);
    showPair(field(stageJson, "camera_girlfriend"), *camGfStepperX, *camGfStepperY);
    showPair(field(stageJson, "camera_boyfriend"), *camBfStepperX, *camBfStepperY);
    _updateCamera();
    loadJsonAssetDirectory();
}
