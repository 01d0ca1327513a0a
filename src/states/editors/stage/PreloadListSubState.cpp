/*
 * Shows a window that lists preload keys as radio rows, adds or removes keys, sets three flags per
 * key and passes the map to a callback on Save. A picked path goes from loadFile or loadFolder
 * through the dialog's callback to addPreloadEntry, which turns it into a key. The map holds the
 * flags and preloadListKeys holds the row order, so both have to change together, after which the
 * radio group needs its labels set again. Buttons and dialogs reach the window through a shared
 * link that is cleared when the window goes.
 */
#include "states/editors/stage/PreloadListSubState.h"
#include "runtime/Error.h"

#include <filesystem>

#include "backend/Controls.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUIStyle.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbAxes.h"
#include "platform/net/FileFilter.h"
#include "runtime/Function.h"

namespace {
std::string forwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

struct PathParts {
    std::string folder;
    std::string name;
    std::optional<std::string> extension;
};

// Cuts at the last slash, then at the last dot after it, so dots in parent folders don't count.
// "C:\game\assets\images\bg.png" gives folder "C:/game/assets/images", name "bg" and extension
// "png". A path ending in a slash gives an empty name.
PathParts splitPath(const std::string& chosen) {
    const std::string path = forwardSlashes(chosen);
    const size_t slash = path.rfind('/');
    PathParts parts;
    parts.folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    parts.name = dot == std::string::npos ? last : last.substr(0, dot);
    if (dot != std::string::npos) parts.extension = last.substr(dot + 1);
    return parts;
}

bool isKindFolder(const std::string& part) {
    return part == "images" || part == "music" || part == "songs" || part == "sounds";
}

void colour(VorpaUIButton& button, uint32_t background) {
    button.normalStyle->set("bgColor", rt::Value(static_cast<int32_t>(background)));
    button.normalStyle->set("textColor", rt::Value(static_cast<int32_t>(0xFFFFFFFF)));
}
}  // namespace

// Null lists are replaced by empty ones, because the methods dereference them without a check. The
// map is held by reference, so edits reach the caller's map at once and not first on Save.
PreloadListSubState::PreloadListSubState(const rt::Value& saveCallback, rt::Ref<rt::Array> lockedList,
                                         rt::Ref<rt::StringMap> preloadList)
    : lockedList(lockedList ? lockedList : rt::make<rt::Array>()),
      preloadList(preloadList ? preloadList : rt::make<rt::StringMap>()),
      saveCallback(saveCallback),
      fileDialog(rt::make<FileDialogHandler>()) {
    _link->dialog = this;
    for (const auto& [key, value] : this->preloadList->entries()) rt::deref(preloadListKeys).push(rt::Value(key));
}

PreloadListSubState::~PreloadListSubState() { _link->dialog = nullptr; }

// Wraps a method as a script value that captures the link, not the window, so a button or dialog
// holding the value doesn't keep the window alive and does nothing once the link is cleared. The
// extra reference keeps the window from being freed while its own method runs, for instance in
// close.
rt::Value PreloadListSubState::callback(const std::string& name, void (PreloadListSubState::*method)()) {
    const rt::Ref<Link> link = _link;
    return rt::Value(rt::makeFunction(name, -1, [link, method](std::span<const rt::Value>) {
        if (PreloadListSubState* dialog = link->dialog) {
            const rt::Ref<PreloadListSubState> keep(dialog);
            (dialog->*method)();
        }
        return rt::Value();
    }));
}

void PreloadListSubState::create() {
    const rt::Ref<rt::Array>& all = OrbG::cameras->list;
    set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{all->get(all->length() - 1)}));
    const rt::Ref<rt::Array> cams = get_cameras();
    const auto place = [this, &cams](OrbBasic* widget) {
        widget->set_cameras(cams);
        add(widget);
    };

    auto box = rt::make<OrbSprite>();
    box->makeGraphic(1, 1, 0xFF000000);
    // One pixel is stretched to 520 by 520. updateHitbox has to come after the scaling and before
    // screenCenter, since the centring and the edges read below depend on the updated size.
    box->scale->set(520, 520);
    box->updateHitbox();
    box->screenCenter();
    box->set_alpha(0.8);
    place(box.get());
    const double left = box->x;
    const double top = box->y;
    const double width = box->get_width();
    const double height = box->get_height();

    auto title = rt::make<OrbText>(0, top + 30, 400, "Preload List", 24);
    title->set_alignment("center");
    title->screenCenter(OrbAxes::X);
    place(title.get());
    place(rt::make<VorpaUIButton>(left + width - 40, top, "X", callback("close", &PreloadListSubState::close), 40).get());

    outputTxt = rt::make<OrbText>(24, 640, 800, "", 24);
    rt::deref(outputTxt).set_borderStyle(OrbTextBorderStyle::OUTLINE_FAST);
    rt::deref(outputTxt).set_borderSize(1);
    rt::deref(outputTxt).set_alpha(0);
    place(outputTxt.get());

    // The position is provisional: x is set once the radio group exists, and y follows the picked
    // row in update.
    removeButton = rt::make<VorpaUIButton>(0, 0, "X", callback("remove", &PreloadListSubState::removeEntry), 20);
    colour(*removeButton, 0xFFFF0000);
    place(removeButton.get());

    const rt::Value flags = callback("flags", &PreloadListSubState::updateFlags);
    lqCheckBox = rt::make<VorpaUICheckBox>(left + width - 100, top + height - 130, "Low Qual.", 0, flags);
    hqCheckBox = rt::make<VorpaUICheckBox>(rt::deref(lqCheckBox).x, rt::deref(lqCheckBox).y + 22, "High Qual.", 0, flags);
    smCheckBox = rt::make<VorpaUICheckBox>(rt::deref(hqCheckBox).x, rt::deref(hqCheckBox).y + 22, "Story Mode", 0, flags);
    for (VorpaUICheckBox* check : {lqCheckBox.get(), hqCheckBox.get(), smCheckBox.get()}) place(check);

    radioGrp = rt::make<VorpaUIRadioGroup>(left + 60, top + 80, preloadListKeys, 25, 15, false, 280);
    place(radioGrp.get());
    rt::deref(removeButton).set_x(rt::deref(radioGrp).x - 30);

    const double buttonsY = top + height - 40;
    const std::tuple<const char*, double, void (PreloadListSubState::*)()> buttons[] = {
        {"Load File", -120, &PreloadListSubState::loadFile},
        {"Load Folder", 0, &PreloadListSubState::loadFolder},
        {"Save", 120, &PreloadListSubState::save}};
    for (const auto& [caption, shift, action] : buttons) {
        auto button = rt::make<VorpaUIButton>(0, buttonsY, caption, callback(caption, action));
        button->screenCenter(OrbAxes::X);
        button->set_x(button->x + shift);
        if (shift > 0) colour(*button, 0xFF008000);
        place(button.get());
    }
    updateButtons();
    MusicBeatSubstate::create();
}

void PreloadListSubState::loadFile() {
    if (!rt::deref(fileDialog).completed) return;
    auto filters = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(rt::make<platform::FileFilter>("Image/Audio", "*.png;*.ogg"))});
    rt::deref(fileDialog).open(std::nullopt, "Load a .PNG/.OGG File...", filters, callback("fileChosen", &PreloadListSubState::fileChosen));
}

void PreloadListSubState::loadFolder() {
    if (!rt::deref(fileDialog).completed) return;
    rt::deref(fileDialog).openDirectory("Load a folder...", callback("folderChosen", &PreloadListSubState::folderChosen));
}

// The extension is compared in lower case, so "BG.PNG" passes. A name without a dot counts as an
// empty extension and is refused.
void PreloadListSubState::fileChosen() {
    const PathParts parts = splitPath(rt::deref(fileDialog).path.toString());
    const std::string extension = TextUtil::toLower(parts.extension.value_or(""));
    if (extension == "ogg" || extension == "png") addPreloadEntry(parts.folder, parts.name, false);
    else showOutput("Unsupported Extension: " + extension, true);
}

// The folder is passed on as parent and last name. Picking "assets/images" itself, without a
// trailing slash, leaves just "assets" as the parent, so it is refused for having no kind folder
// there.
void PreloadListSubState::folderChosen() {
    const PathParts parts = splitPath(rt::deref(fileDialog).path.toString());
    addPreloadEntry(parts.folder, parts.name, true);
}

// Turns a path into a key that starts at its kind folder, then lists it. With the game in
// "C:/game", the folder "C:/game/assets/shared/images/stage" and the name "bg" leave the pieces
// assets, shared, images and stage; the first two are dropped and the key is "images/stage/bg". A
// refusal shows a message and leaves the list unchanged.
void PreloadListSubState::addPreloadEntry(const std::string& folder, const std::string& name, bool isFolder) {
    std::error_code error;
    std::string root = forwardSlashes(std::filesystem::current_path(error).string());
    if (root.empty() || root.back() != '/') root += '/';
    // With a slash ending both sides, the prefix test works on whole folder names: "C:/game2" is
    // not inside "C:/game/".
    const std::string path = folder + "/";
    if (path.rfind(root, 0) != 0) return showOutput("File is not inside Vorpa Engine's folder!", true);
    // The game folder itself is one character shorter than root with its slash, so the cut is
    // capped. It leaves one empty piece, which the assets/mods test refuses.
    std::vector<std::string> parts = split(folder.substr(std::min(folder.size(), root.size())), '/');
    // A ".." would lead the key out of the content folders again.
    for (const std::string& part : parts)
        if (part == "..") return showOutput("File is not inside Vorpa Engine's folder!", true);
    if (name == "..") return showOutput("File is not inside Vorpa Engine's folder!", true);
    if (parts.empty() || (parts[0] != "assets" && parts[0] != "mods"))
        return showOutput("File must be inside assets/mods folder!", true);
    if (parts.size() > 1 && isKindFolder(parts[1])) parts.erase(parts.begin());
    else if (parts.size() > 2 && isKindFolder(parts[2])) parts.erase(parts.begin(), parts.begin() + 2);
    else return showOutput("File must be inside images/music/songs subfolder!", true);

    std::string key;
    for (const std::string& part : parts) key += part + "/";
    key += name;
    // The closing slash tells a folder key from a file key. An empty name has already left one
    // there.
    if (isFolder && !key.ends_with('/')) key += "/";
    // Whole keys are compared, so a locked "images/stage/" doesn't stop "images/stage/bg".
    for (const rt::Value& locked : rt::deref(lockedList).items)
        if (locked.toString() == key) return showOutput("File is already preloaded automatically!", true);
    // A key already listed gets its flags back to both qualities without a second row.
    const bool known = rt::deref(preloadList).exists(key);
    // 3 sets the low and high quality bits, 1 and 2, and leaves the story mode bit, 4, off.
    rt::deref(preloadList).set(key, rt::Value(3));
    if (!known) rt::deref(preloadListKeys).push(rt::Value(key));
    rt::deref(radioGrp).set_labels(preloadListKeys);
    updateButtons();
    showOutput("File added to preload: " + key);
}

void PreloadListSubState::removeEntry() {
    if (rt::deref(radioGrp).pickedLabel() < 0) return;
    const std::string name = getCurCheckedName();
    if (!rt::deref(preloadList).exists(name)) return;
    rt::deref(preloadList).remove(name);
    auto& keys = rt::deref(preloadListKeys).items;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it->toString() == name) {
            // Erasing invalidates the iterator, so the loop must stop here; addPreloadEntry lists
            // a key once, so one erase is enough.
            keys.erase(it);
            break;
        }
    rt::deref(radioGrp).set_labels(preloadListKeys);
    updateButtons();
}

// Packs the three boxes into one number: low quality 1, high quality 2, story mode 4, so high
// quality with story mode is stored as 6.
void PreloadListSubState::updateFlags() {
    const std::string name = getCurCheckedName();
    if (!rt::deref(preloadList).exists(name)) return;
    rt::deref(preloadList).set(name, rt::Value((rt::deref(lqCheckBox).checked ? 1 : 0) + (rt::deref(hqCheckBox).checked ? 2 : 0) + (rt::deref(smCheckBox).checked ? 4 : 0)));
}

void PreloadListSubState::save() {
    if (!rt::deref(fileDialog).completed) return;
    if (!saveCallback.isNull()) rt::callValue(saveCallback, rt::Value(preloadList));
    close();
}

// Must run after each change of the pick or the rows, so that the boxes show the flags of the key
// now picked. Without a pick, they are hidden and inactive along with the remove button.
void PreloadListSubState::updateButtons() {
    const bool cur = rt::deref(radioGrp).pickedLabel() >= 0;
    if (cur) {
        const int32_t flags = getCurLoadFilters();
        rt::deref(lqCheckBox).set_checked((flags & 1) != 0);
        rt::deref(hqCheckBox).set_checked((flags & 2) != 0);
        rt::deref(smCheckBox).set_checked((flags & 4) != 0);
    }
    for (OrbBasic* widget : std::initializer_list<OrbBasic*>{removeButton.get(), lqCheckBox.get(), hqCheckBox.get(), smCheckBox.get()}) {
        widget->set_visible(cur);
        widget->set_active(cur);
    }
}

// The group doesn't exist before create has run, and scripts can call this earlier; they get an
// empty name.
std::string PreloadListSubState::getCurCheckedName() const {
    return radioGrp ? radioGrp->pickedText() : std::string();
}

int32_t PreloadListSubState::getCurLoadFilters() const {
    const std::string name = getCurCheckedName();
    return !name.empty() && rt::deref(preloadList).exists(name) ? rt::deref(preloadList).get(name).toInt() : 0;
}

void PreloadListSubState::UIEvent(const std::string& id, const rt::Value&) {
    if (id == VorpaUIRadioGroup::CLICK_EVENT) updateButtons();
}

// The three seconds put in outputTime are also what update writes as the alpha, so the text fades
// from 1 to 0 during the last second.
void PreloadListSubState::showOutput(const std::string& text, bool isError) {
    rt::deref(outputTxt).set_color(isError ? 0xFFFF0000 : 0xFFFFFFFF);
    rt::deref(outputTxt).set_text(text);
    outputTime = 3;
    OrbG::sound->play(rt::Value(Paths::sound(isError ? "cancelMenu" : "scrollMenu")), 0.4);
}

void PreloadListSubState::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    // Counted down before the dialog check below, so a message still fades while a native dialog
    // is open, whereas Back is ignored until it completes.
    outputTime = std::max(0.0, outputTime - elapsed);
    if (outputTxt) rt::deref(outputTxt).set_alpha(outputTime);
    if (!fileDialog || !rt::deref(fileDialog).completed) return;
    if (Controls::instance && Controls::instance->get_BACK()) {
        close();
        return;
    }
    if (radioGrp && rt::deref(radioGrp).checkedRadio) rt::deref(removeButton).set_y(rt::deref(radioGrp).checkedRadio->y - 1);
}

void PreloadListSubState::destroy() {
    // Holds the dialog for the walk, once however it reaches itself through its members (a script
    // may list it there).
    const Walk walk(*this, WalkKind::OwnDestroy);
    if (!walk) return;
    _link->dialog = nullptr;
    // A member list a script took away holds nothing to destroy.
    const std::vector<rt::Value> items = members ? members->items.values() : std::vector<rt::Value>{};
    for (const rt::Value& member : items)
        if (auto* basic = member.as<OrbBasic>()) basic->destroy();
    if (fileDialog) rt::deref(fileDialog).destroy();
    fileDialog = nullptr;
    MusicBeatSubstate::destroy();
}

RT_REFLECT(PreloadListSubState, "states.editors.content.PreloadListSubState", MusicBeatSubstate) {
    using C = PreloadListSubState;
    // An argument that is not an array or a string map becomes null here, which the constructor
    // replaces with an empty one.
    r.construct([](rt::Args a) {
        return rt::make<C>(a.value(0), rt::Ref<rt::Array>(a.value(1).asArray()), rt::Ref<rt::StringMap>(a.value(2).asStringMap()));
    });
    r.field("lockedList", &C::lockedList);
    r.field("preloadList", &C::preloadList);
    r.field("preloadListKeys", &C::preloadListKeys);
    r.functionField("saveCallback", &C::saveCallback);
    r.field("outputTxt", &C::outputTxt);
    r.field("fileDialog", &C::fileDialog);
    r.field("radioGrp", &C::radioGrp);
    r.field("removeButton", &C::removeButton);
    r.field("lqCheckBox", &C::lqCheckBox);
    r.field("hqCheckBox", &C::hqCheckBox);
    r.field("smCheckBox", &C::smCheckBox);
    r.field("outputTime", &C::outputTime);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
    r.method("UIEvent", &C::UIEvent);
    r.method("updateButtons", &C::updateButtons);
    r.method("getCurCheckedName", &C::getCurCheckedName);
    r.method("getCurLoadFilters", &C::getCurLoadFilters);
    r.method("showOutput", &C::showOutput, {false});
}
