// Image choice and import for the stage editor's objects: a file chosen below an images folder
// of the game is used where it lies; one from anywhere else is copied, with its atlas
// descriptions, into the current mod's images folder after the user agrees. Also the asset
// folder of the stage as the path resolver's current level.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/ui/VorpaUIButton.h"
#include "orb/OrbG.h"
#include "orb/util/OrbAxes.h"
#include "platform/net/FileFilter.h"
#include "runtime/Function.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "runtime/Error.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/content/BasePrompt.h"
#include "vorpalua/ModchartSprite.h"

using namespace stage_editor;

namespace {
// Works on its own copy of the path. The searches in the rest of the file look for "/" only, so a
// path with backslashes has to pass through here first.
std::string forwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string workingFolder() {
    // With an error code the lookup does not throw. The closing slash added below makes the result
    // usable as a prefix: "C:/game/" does not match a file in "C:/gameOld/".
    std::error_code error;
    std::string folder = forwardSlashes(std::filesystem::current_path(error).string());
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The images folder of the current mod, or of the mods root without one.
std::string destinationFolder() {
    // Both results start with "mods/", which safeDestination demands, and end with a slash,
    // because copyChosenFile appends the file name directly.
    if (!Mods::currentModDirectory.empty()) return "mods/" + Mods::currentModDirectory + "/images/";
    return "mods/images/";
}

// A copy lands inside the mods folder under a plain file name: no folder part and no "..".
bool safeDestination(const std::string& folder, const std::string& fileName) {
    // Two dots are refused anywhere in the name, so "box..old" is turned down too. The name
    // arrives without its extension.
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName.find("..") != std::string::npos)
        return false;
    return folder.rfind("mods/", 0) == 0 && GameFiles::isContained(folder);
}

// Gives nothing for a path that is missing, is not a regular file or cannot be opened. An empty
// file gives an empty string, so callers can tell the two apart. Binary mode keeps image bytes
// unchanged.
std::optional<std::string> readWhole(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
}  // namespace

// Opens the file dialog and returns; the work goes on in onLoadComplete, onLoadCancel or
// onLoadError. A given makeNewSprite is the type of the object to create, while an absent one
// means a new image for the selected object. A set _file marks a dialog in progress, and further
// calls do nothing until a handler clears it.
void StageEditorState::loadImage(const std::optional<std::string>& makeNewSprite) {
    if (_file) return;
    _makeNewSprite = makeNewSprite;
    _file = rt::make<platform::FileReference>();
    // The listeners are kept in members because the handlers pass the same values to
    // removeListeners.
    _loadSelect = listener(&StageEditorState::onLoadComplete);
    _loadCancel = listener(&StageEditorState::onLoadCancel);
    _loadError = listener(&StageEditorState::onLoadError);
    _file->addEventListener("select", _loadSelect);
    _file->addEventListener("cancel", _loadCancel);
    _file->addEventListener("ioError", _loadError);
    // Picking an image or one of its descriptions leads to the same result, because the extension
    // is cut off before the name is used.
    auto filters = rt::make<rt::Array>();
    for (const auto& [description, pattern] : {std::pair{"PNG (Image)", "*.png"}, std::pair{"XML (Sparrow)", "*.xml"},
                                               std::pair{"JSON (Aseprite)", "*.json"}, std::pair{"TXT (Packer)", "*.txt"}})
        filters->push(rt::Value(rt::make<platform::FileFilter>(description, pattern)));
    _file->browse(filters);
}

void StageEditorState::onLoadComplete(const rt::Value&) {
    if (!_file) return;
    removeListeners(_loadSelect, _loadCancel, _loadError);
    // The path has to be read before _file is cleared. Clearing it lets loadImage open another
    // dialog.
    const std::string chosen = _file->get_path();
    _file = nullptr;
    if (chosen.empty()) return;

    std::string path = forwardSlashes(chosen);
    const std::string root = workingFolder();
    // With "C:/game/" as working folder, "C:/game/mods/images/ui/box.png" becomes
    // "mods/images/ui/box.png". The images folder is found at 4, the key starts at 12 and the dot
    // is at 18, which gives "ui/box".
    if (path.rfind(root, 0) == 0) {
        path = path.substr(root.size());
        const size_t images = path.find("/images/");
        if ((path.rfind("assets/", 0) == 0 || path.rfind("mods/", 0) == 0) && images != std::string::npos) {
            const size_t from = images + 8;
            const size_t dot = path.rfind('.');
            // A last dot that lies before the key belongs to a folder name, as in
            // "mods/my.mod/images/box", and must not cut the key.
            loadChosenImage(path.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from));
            return;
        }
    }
    rt::deref(createPopup).set_visible(false);
    rt::deref(createPopup).set_active(false);
    // The path is relative here when the file lies in the working folder but below no images
    // folder that counts, and as the dialog gave it otherwise. Reading works with both.
    openCopyPrompt(path);
}

// Asks before copying. The folder is worked out once, so the question shows the same destination
// that the OK button uses. The callbacks hold the link instead of the editor, and test its state
// pointer before using it.
void StageEditorState::openCopyPrompt(const std::string& path) {
    const std::string folder = destinationFolder();
    const rt::Ref<Link> link = _link;
    const rt::Value onCreate(rt::makeFunction("copyPrompt", 1, [link, path, folder](std::span<const rt::Value> args) {
        auto* prompt = args.empty() ? nullptr : args[0].as<BasePrompt>();
        if (!prompt) return rt::Value();
        const rt::Ref<BasePrompt> keep(prompt);
        auto question = rt::make<OrbText>(0, prompt->bg->y + 60, 460, "Copy to: \"" + folder + "\"?", 11);
        question->set_alignment("center");
        question->screenCenter(OrbAxes::X);
        question->set_cameras(prompt->get_cameras());
        prompt->add(question.get());

        BasePrompt* raw = prompt;
        auto ok = rt::make<VorpaUIButton>(0, 390, "OK", rt::Value(rt::makeFunction("ok", 0, [link, path, folder, raw](std::span<const rt::Value>) {
            // Keeps the prompt alive until the callback returns, since closing it may drop other
            // references to it and to this button.
            const rt::Ref<BasePrompt> hold(raw);
            if (StageEditorState* state = link->state) {
                const rt::Ref<StageEditorState> alive(state);
                // "D:/art/box.png" gives the path "D:/art/box" and the name "box". For
                // "D:/art.v1/box" the last dot lies before the name, so the path stays whole and
                // the name is still "box".
                const size_t slash = path.rfind('/');
                const size_t dot = path.rfind('.');
                const size_t nameFrom = slash == std::string::npos ? 0 : slash + 1;
                const std::string pathNoExt = dot == std::string::npos || dot < nameFrom ? path : path.substr(0, dot);
                const std::string fileName = pathNoExt.substr(nameFrom);
                // The check comes first in the condition, so a refused destination does not get a
                // folder created for it.
                if (!safeDestination(folder, fileName) || !GameFiles::createDirectories(folder, rt::FileWrites::Whose::Game)) {
                    state->showOutput("Cannot copy \"" + fileName + "\" into " + folder, true);
                    state->_makeNewSprite = std::nullopt;
                } else {
                    // All four extensions are tried whichever file was picked, so an image and its
                    // descriptions travel together. The copies have to be made before
                    // loadChosenImage looks the name up.
                    for (const char* extension : {"png", "xml", "txt", "json"})
                        state->copyChosenFile(pathNoExt, folder, fileName, extension);
                    state->loadChosenImage(fileName);
                }
            }
            raw->close();
            return rt::Value();
        })));
        colourButton(*ok, 0xFF008000, 0xFFFFFFFF);
        ok->screenCenter(OrbAxes::X);
        // Centring sets x, so the shift has to follow it. OK ends up 100 pixels left of the centre
        // and Cancel 100 pixels right.
        ok->set_x(ok->x - 100);
        ok->set_cameras(prompt->get_cameras());
        prompt->add(ok.get());

        auto cancel = rt::make<VorpaUIButton>(0, 390, "Cancel", rt::Value(rt::makeFunction("cancel", 0, [link, raw](std::span<const rt::Value>) {
            const rt::Ref<BasePrompt> hold(raw);
            if (StageEditorState* state = link->state) state->_makeNewSprite = std::nullopt;
            raw->close();
            return rt::Value();
        })));
        cancel->screenCenter(OrbAxes::X);
        cancel->set_x(cancel->x + 100);
        cancel->set_cameras(prompt->get_cameras());
        prompt->add(cancel.get());
        return rt::Value();
    }));
    openSubState(rt::make<BasePrompt>(480, 160, "This file is not inside Vorpa Engine.", onCreate));
}

void StageEditorState::copyChosenFile(const std::string& pathNoExt, const std::string& folder, const std::string& fileName,
                                      const std::string& extension) {
    const std::string source = pathNoExt + "." + extension;
    const std::string destination = folder + fileName + "." + extension;
    GameLog::trace("Copying \"" + source + "\" to \"" + destination + "\"");
    const std::optional<std::string> bytes = readWhole(source);
    // Most images have no file for some of the extensions, so a source that cannot be read is
    // passed over without a message. Only a failed write is shown to the user.
    if (!bytes) return;
    if (!GameFiles::writeText(destination, *bytes, rt::FileWrites::Whose::Game)) showOutput("Could not write " + destination, true);
}

// Takes a key below the images folder, without extension. With a pending type it first inserts a
// new object, then gives the image to whatever getSelected returns, so it relies on insertMeta
// leaving the new object selected. Without one it changes the object already selected.
void StageEditorState::loadChosenImage(const std::string& imageKey) {
    if (_makeNewSprite) {
        // An animated object needs an xml, json or txt description beside its image. This is
        // tested before anything is inserted, so a refusal leaves no object behind.
        if (*_makeNewSprite == "animatedSprite" && !Paths::fileExists("images/" + imageKey + ".xml", "TEXT") &&
            !Paths::fileExists("images/" + imageKey + ".json", "TEXT") &&
            !Paths::fileExists("images/" + imageKey + ".txt", "TEXT")) {
            showOutput("No Animation file found with the same name of the image!", true);
            _makeNewSprite = std::nullopt;
            _file = nullptr;
            return;
        }
        const rt::Value record(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {"type", *_makeNewSprite}, {"name", findUnoccupiedName()}}));
        insertMeta(rt::make<StageEditorMetaSprite>(record, rt::make<ModchartSprite>()));
    }
    StageEditorMetaSprite* selected = getSelected();
    tryLoadImage(selected, imageKey);
    if (_makeNewSprite && selected && selected->sprite) {
        OrbSprite& sprite = *selected->sprite;
        // Centres the sprite on the camera's view, rounded to a whole pixel. With scroll 0, a
        // width of 1280 and a sprite 301 wide, 640 minus 150.5 is 489.5, which becomes 490. The
        // image has to be loaded first, because the size comes from it.
        sprite.set_x(std::floor(OrbG::camera->scroll->x + OrbG::width / 2.0 - sprite.get_width() / 2 + 0.5));
        sprite.set_y(std::floor(OrbG::camera->scroll->y + OrbG::height / 2.0 - sprite.get_height() / 2 + 0.5));
        rt::deref(posTxt).set_visible(true);
        rt::deref(posTxt).set_text("X: " + rt::Value(sprite.x).toString() + "\nY: " + rt::Value(sprite.y).toString());
    }
    _makeNewSprite = std::nullopt;
}

// Does nothing for no object, a reserved one, a "square" or a missing name.
void StageEditorState::tryLoadImage(StageEditorMetaSprite* spr, const std::optional<std::string>& imgToLoad) {
    if (!spr || spr->isReserved() || spr->type == "square" || !imgToLoad) return;
    // The lookup decides only whether the message appears, and an exception counts as not found.
    // The name is handed to the object in either case.
    bool found = false;
    try {
        found = spr->type == "animatedSprite" ? Paths::getAtlas(*imgToLoad) != nullptr : Paths::image(*imgToLoad) != nullptr;
    } catch (const std::exception&) {
    }
    if (!found) showOutput("The image \"" + *imgToLoad + "\" could not be loaded", true);
    spr->set_image(*imgToLoad);
    updateSelectedUI();
}

// The popup is hidden only when a new object was being made; a cancelled image change for an
// existing object leaves it as it was.
void StageEditorState::onLoadCancel(const rt::Value&) {
    if (!_file) return;
    removeListeners(_loadSelect, _loadCancel, _loadError);
    _file = nullptr;
    if (_makeNewSprite) {
        rt::deref(createPopup).set_visible(false);
        rt::deref(createPopup).set_active(false);
        _makeNewSprite = std::nullopt;
    }
    GameLog::trace("Cancelled file loading.");
}

// Clears the same state as a cancel, so that the next loadImage can start; only the logged line
// differs.
void StageEditorState::onLoadError(const rt::Value&) {
    if (!_file) return;
    removeListeners(_loadSelect, _loadCancel, _loadError);
    _file = nullptr;
    if (_makeNewSprite) {
        rt::deref(createPopup).set_visible(false);
        rt::deref(createPopup).set_active(false);
        _makeNewSprite = std::nullopt;
    }
    GameLog::trace("Problem loading file");
}

// A "directory" that is missing, empty or not a string falls back to "shared". The level is set on
// Paths itself and not on this editor, so it has to be set again whenever the stage's folder
// changes.
void StageEditorState::loadJsonAssetDirectory() {
    std::string directory = "shared";
    if (const rt::Value named = field(stageJson, "directory"); named.isString() && !named.toString().empty())
        directory = named.toString();
    Paths::setCurrentLevel(directory);
    GameLog::trace("Setting asset folder to " + directory);
}
