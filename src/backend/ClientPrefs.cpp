/*
 * Keeps the player's settings and key bindings in memory and moves them to and from two save
 * slots: the engine's save for preferences and a separate one for controls. Loading lays saved
 * values over the built-in defaults, then pushes them into the engine (frame rate, volume, pause
 * behaviour, volume keys). Saving copies the live values into the slots and hands each to
 * `flushSave`, which reports a failed write. `loadDefaultKeys` has to run before `loadPrefs`,
 * because it takes its snapshot from the live bindings.
 */
#include "backend/ClientPrefs.h"

#include <algorithm>
#include <optional>
#include <set>

#include "backend/Achievements.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "backend/GameLog.h"
#include "main/ApplicationMain.h"
#include "main/Main.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSave.h"
#include "orb/util/OrbSaveStatus.h"
#include "orb/util/OrbSharedObject.h"
#include "platform/app/Alert.h"
#include "platform/app/Application.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/TitleState.h"

namespace {

using Bindings = std::initializer_list<std::pair<const char*, std::initializer_list<int32_t>>>;

// Each action gets a list object of its own, so editing the keys of one action cannot change
// another that starts with the same codes.
rt::Ref<rt::StringMap> bindings(Bindings table) {
    auto map = rt::make<rt::StringMap>();
    for (const auto& [action, codes] : table) {
        auto list = rt::make<rt::Array>();
        for (int32_t code : codes) list->push(code);
        map->set(action, list);
    }
    return map;
}

// Gamepad input ids of the default bindings.
using Pad = OrbGamepadInputID;

// This table also decides which actions can be loaded: `restoreBindings` skips saved actions that
// are not in the live map, so a new action has to be added here. One key may serve several
// actions, as W does for "note_up" and "ui_up".
rt::Ref<rt::StringMap> defaultKeyboard() {
    return bindings({
        {"note_up", {OrbKey::W, OrbKey::UP}},
        {"note_left", {OrbKey::A, OrbKey::LEFT}},
        {"note_down", {OrbKey::S, OrbKey::DOWN}},
        {"note_right", {OrbKey::D, OrbKey::RIGHT}},
        {"ui_up", {OrbKey::W, OrbKey::UP}},
        {"ui_left", {OrbKey::A, OrbKey::LEFT}},
        {"ui_down", {OrbKey::S, OrbKey::DOWN}},
        {"ui_right", {OrbKey::D, OrbKey::RIGHT}},
        {"accept", {OrbKey::SPACE, OrbKey::ENTER}},
        {"back", {OrbKey::BACKSPACE, OrbKey::ESCAPE}},
        {"pause", {OrbKey::ENTER, OrbKey::ESCAPE}},
        {"reset", {OrbKey::R}},
        {"volume_mute", {OrbKey::ZERO}},
        {"volume_up", {OrbKey::NUMPADPLUS, OrbKey::PLUS}},
        {"volume_down", {OrbKey::NUMPADMINUS, OrbKey::MINUS}},
        {"debug_1", {OrbKey::SEVEN}},
        {"debug_2", {OrbKey::EIGHT}},
    });
}

// The volume and debug actions have no entry here, so code that looks an action up in this map
// must cope with finding no list.
rt::Ref<rt::StringMap> defaultGamepad() {
    return bindings({
        {"note_up", {Pad::DPAD_UP, Pad::Y}},
        {"note_left", {Pad::DPAD_LEFT, Pad::X}},
        {"note_down", {Pad::DPAD_DOWN, Pad::A}},
        {"note_right", {Pad::DPAD_RIGHT, Pad::B}},
        {"ui_up", {Pad::DPAD_UP, Pad::LEFT_STICK_DIGITAL_UP}},
        {"ui_left", {Pad::DPAD_LEFT, Pad::LEFT_STICK_DIGITAL_LEFT}},
        {"ui_down", {Pad::DPAD_DOWN, Pad::LEFT_STICK_DIGITAL_DOWN}},
        {"ui_right", {Pad::DPAD_RIGHT, Pad::LEFT_STICK_DIGITAL_RIGHT}},
        {"accept", {Pad::A, Pad::START}},
        {"back", {Pad::B}},
        {"pause", {Pad::START}},
        {"reset", {Pad::BACK}},
    });
}

// Makes a fresh list with every element converted to an integer. Handing over the original list
// instead would let an edit in one map show up in the other.
rt::Ref<rt::Array> intList(const rt::Array& list) {
    auto out = rt::make<rt::Array>();
    for (const rt::Value& v : list.items) out->push(v.toInt());
    return out;
}

rt::Ref<rt::StringMap> deepCopy(const rt::StringMap& map) {
    auto out = rt::make<rt::StringMap>();
    // Lists are copied one by one; a value that is not a list is carried over unchanged.
    for (const auto& [action, list] : map.entries())
        out->set(action, list.asArray() ? rt::Value(intList(*list.asArray())) : list);
    return out;
}

// Each default list copied over the live list of the same action.
void resetFrom(rt::StringMap& live, const rt::Ref<rt::StringMap>& defaults) {
    // The defaults are null until `loadDefaultKeys` has run, and a reset before that changes
    // nothing.
    if (!defaults) return;
    for (const auto& [action, list] : live.entries()) {
        const rt::Value fallback = defaults->get(action);
        // An action with no default list keeps its current keys.
        if (const rt::Array* copy = fallback.asArray()) live.set(action, intList(*copy));
    }
}

// The saved lists of the actions the live map knows; other entries are ignored.
void restoreBindings(rt::StringMap& live, const rt::Value& saved) {
    const rt::StringMap* map = saved.asStringMap();
    if (!map) return;
    // A saved empty list is still a list and replaces the default, so an action the player left
    // unbound stays unbound. A saved value of another type leaves the live list in place.
    for (const auto& [action, list] : map->entries())
        if (live.exists(action) && list.asArray()) live.set(action, intList(*list.asArray()));
}

// Edits the list in place: [W, NONE] becomes [W], and a list holding nothing but NONE becomes
// empty while its action stays in the map.
void removeCleared(const rt::Value& list) {
    if (rt::Array* items = list.asArray())
        items->items.eraseIf([](const rt::Value& v) { return v.toInt() == OrbKey::NONE; });
}

rt::Ref<OrbSave> controlsSlot() {
    auto slot = rt::make<OrbSave>();
    slot->bind(ClientPrefs::kControlsSlot, rt::Value(CoolUtil::getSavePath()));
    return slot;
}

// Gives 0 without an application; `loadPrefs` then clamps that up to `kLeastFramerate`.
int32_t windowRefreshRate() {
    const platform::Application* application = ApplicationMain::application();
    return application ? application->refreshRate() : 0;
}

}  // namespace

void ClientPrefs::applyFramerate(int32_t framerate) {
    // The order keeps the draw rate from exceeding the update rate between the two calls. Going
    // from 60 to 120, updates rise first (120 and 60), then drawing; going from 120 to 60, drawing
    // falls first, then updates.
    if (framerate > OrbG::drawFramerate) {
        OrbG::set_updateFramerate(framerate);
        OrbG::set_drawFramerate(framerate);
    } else {
        OrbG::set_drawFramerate(framerate);
        OrbG::set_updateFramerate(framerate);
    }
    // Within the options' range, whatever the save held.
    OrbGame::playersFramerate = std::clamp(framerate, kLeastFramerate, kMostFramerate);
}

rt::Ref<SaveVariables> ClientPrefs::data = rt::make<SaveVariables>();
// A second object, separate from `data`, so that changing a live setting leaves the default to
// fall back on.
rt::Ref<SaveVariables> ClientPrefs::defaultData = rt::make<SaveVariables>();
rt::Ref<rt::StringMap> ClientPrefs::keyBinds = defaultKeyboard();
rt::Ref<rt::StringMap> ClientPrefs::gamepadBinds = defaultGamepad();
rt::Ref<rt::StringMap> ClientPrefs::defaultKeys;
rt::Ref<rt::StringMap> ClientPrefs::defaultButtons;
std::function<int32_t()> ClientPrefs::displayRefreshRate = windowRefreshRate;

// Snapshots whatever the live maps hold at this moment. Run after the saved bindings are restored,
// it would make the player's own keys the defaults.
void ClientPrefs::loadDefaultKeys() {
    defaultKeys = deepCopy(rt::deref(keyBinds));
    defaultButtons = deepCopy(rt::deref(gamepadBinds));
}

// An empty optional equals neither true nor false, so both tests pass and both maps are reset.
// True resets only the gamepad, false only the keyboard.
void ClientPrefs::resetKeys(std::optional<bool> controller) {
    if (controller != true) resetFrom(rt::deref(keyBinds), defaultKeys);
    if (controller != false) resetFrom(rt::deref(gamepadBinds), defaultButtons);
}

void ClientPrefs::clearInvalidKeys(const std::string& key) {
    removeCleared(rt::deref(keyBinds).get(key));
    removeCleared(rt::deref(gamepadBinds).get(key));
}

void ClientPrefs::loadPrefs() {
    Achievements::load();

    const rt::Value& save = OrbG::save->get_data();
    // Gives null both for a missing save and for a missing entry, so the steps below need only one
    // test.
    const auto saved = [&](const char* name) { return save.isNull() ? rt::Value() : rt::getField(save, name); };
    const auto has = [&](const char* name) { return !save.isNull() && rt::hasField(save, name); };
    SaveVariables& prefs = rt::deref(data);
    // A field the save lacks is skipped and keeps its present value. "gameplaySettings" is left
    // out because assigning it whole would drop modifiers the saved map does not know; it is
    // merged further down.
    for (const std::string& name : SaveVariables::fieldNames())
        if (name != "gameplaySettings" && has(name.c_str())) prefs.setField(name, saved(name.c_str()));

    if (Main::fpsVar) Main::fpsVar->visible = prefs.showFPS;
    OrbG::autoPause = prefs.autoPause;
    // The display's refresh rate is used only when no rate was saved, so a player's own choice is
    // not overruled.
    if (saved("framerate").isNull())
        prefs.framerate = std::clamp(displayRefreshRate ? displayRefreshRate() : 0, kLeastFramerate, kMostFramerate);
    applyFramerate(prefs.framerate);

    // Merged key by key: with live {a: 1, b: 2} and saved {b: 5}, the result is {a: 1, b: 5}.
    if (const rt::StringMap* modifiers = saved("gameplaySettings").asStringMap())
        for (const auto& [key, value] : modifiers->entries()) rt::deref(prefs.gameplaySettings).set(key, value);
    if (const rt::Value volume = saved("volume"); !volume.isNull()) OrbG::sound->set_volume(volume.toFloat());
    if (const rt::Value mute = saved("mute"); !mute.isNull()) OrbG::sound->muted = mute.toBool();

    DiscordClient::check();

    const rt::Ref<OrbSave> slot = controlsSlot();
    if (!slot->get_data().isNull()) {
        restoreBindings(rt::deref(keyBinds), rt::getField(slot->get_data(), "keyboard"));
        restoreBindings(rt::deref(gamepadBinds), rt::getField(slot->get_data(), "gamepad"));
    }
    // Has to follow the restore above, since it copies the volume keys out of `keyBinds`; earlier
    // it would hand the engine the defaults.
    reloadVolumeKeys();
}

void ClientPrefs::saveSettings() {
    const SaveVariables& prefs = rt::deref(data);
    OrbSave& save = rt::deref(OrbG::save);
    bindAgain(save);
    // Without a record to write into, the settings and achievements are skipped.
    // `Achievements::save` runs before the flush so that one write covers both.
    if (const rt::Value record = save.get_data(); record.as<rt::Record>()) {
        for (const std::string& name : SaveVariables::fieldNames()) rt::setField(record, rt::Name(name), prefs.getField(name));
        Achievements::save();
    }
    flushSave(save);

    const rt::Ref<OrbSave> slot = controlsSlot();
    // The live maps themselves are passed here, not copies made with `deepCopy`.
    rt::setField(slot->get_data(), "keyboard", keyBinds);
    rt::setField(slot->get_data(), "gamepad", gamepadBinds);
    flushSave(*slot);
    OrbG::log->add("Settings saved!");
}

void ClientPrefs::bindAgain(OrbSave& slot) {
    // Bound to the same name and folder, the slot gets the same open shared object and record, so
    // nothing kept in memory is lost.
    if (!slot.get_isBound()) slot.rebind();
}

// Returns true only when the write succeeded. A failure is logged each time but shown at most once
// per file, through `show` when it is given and the platform's alert otherwise.
bool ClientPrefs::flushSave(OrbSave& slot, void (*show)(const std::string& message)) {
    // The files whose failed write was shown on screen, until a write of theirs succeeds, so that a
    // place that stays unwritable is shown once rather than at every save.
    static std::set<std::string> shown;
    // A slot whose last write failed refuses writes until it is bound again, as does one a script
    // unbound: this write tries again with every value kept.
    bindAgain(slot);
    const bool written = slot.flush();
    const rt::Ref<OrbSharedObject> shared = slot._sharedObject;
    // A folder a script made unusable names no file: the save's name stands for it.
    std::string file = shared ? shared->__name : std::string();
    try {
        if (shared) file = OrbSharedObject::getPath(shared->__localPath, shared->__name);
    } catch (const rt::Error&) {
    }
    if (written) {
        // Forgetting the file after a success lets a later failure be shown again.
        shown.erase(file);
        return true;
    }
    // Entries the save cannot hold are never written: only the others wait for the next save.
    std::string message;
    if (!shared) {
        message = "Could not write the save data: the save is bound to no file, and what it holds is lost at the end of the game.";
    } else if (shared->leftOut().empty()) {
        message = "Could not write the save data to " + file + ". Nothing is lost yet: the game keeps it and writes it at the next save.";
    } else {
        message = "Could not write the save data to " + file +
                  ". The game keeps it and writes it at the next save, all but what the save cannot hold:";
        // Names each refused entry in quotes: with a and b left out, the message ends in `cannot
        // hold: "a" "b".`
        for (const std::string& entry : shared->leftOut()) message += " \"" + entry + "\"";
        message += ".";
    }
    GameLog::trace(message);
    // `insert` reports false in `second` when the file is already in the set, so a repeated
    // failure stops here, after the log line and before the pop-up.
    if (!shown.insert(file).second) return false;
    if (show) show(message);
    else platform::Alert::show(message, "Save failed");
    return false;
}

rt::Value ClientPrefs::getGameplaySetting(const std::string& name, const rt::Value& defaultValue,
                                          bool customDefaultValue) {
    const rt::StringMap& live = rt::deref(rt::deref(data).gameplaySettings);
    // Tests for existence, not for null, so a live setting that holds null is returned as null and
    // does not fall through to a default.
    if (live.exists(name)) return live.get(name);
    // A separate flag is needed because null is itself a possible default: with the flag set, a
    // null `defaultValue` is returned as asked and the built-in defaults are not consulted.
    if (customDefaultValue) return defaultValue;
    const rt::Ref<rt::StringMap>& defaults = rt::deref(defaultData).gameplaySettings;
    return defaults ? defaults->get(name) : rt::Value();
}

// Hands out copies, so a later change to `keyBinds` reaches the volume keys only when this is
// called again. An action without a list gives an empty one instead of null.
void ClientPrefs::reloadVolumeKeys() {
    const auto copyOf = [](const char* action) {
        const rt::Array* list = rt::deref(keyBinds).get(action).asArray();
        return list ? intList(*list) : rt::make<rt::Array>();
    };
    TitleState::muteKeys = copyOf("volume_mute");
    TitleState::volumeDownKeys = copyOf("volume_down");
    TitleState::volumeUpKeys = copyOf("volume_up");
    // This also switches the volume keys back on if they had been turned off.
    toggleVolumeKeys(true);
}

void ClientPrefs::toggleVolumeKeys(bool turnOn) {
    SoundFrontEnd& sound = rt::deref(OrbG::sound);
    if (turnOn) {
        sound.muteKeys = TitleState::muteKeys;
        sound.volumeDownKeys = TitleState::volumeDownKeys;
        sound.volumeUpKeys = TitleState::volumeUpKeys;
        return;
    }
    // Turning off only replaces the engine's lists with one shared empty list. The ones in
    // `TitleState` stay, which is what lets a later call turn the keys on again.
    const auto none = rt::make<rt::Array>();
    sound.muteKeys = none;
    sound.volumeDownKeys = none;
    sound.volumeUpKeys = none;
}

RT_REFLECT(ClientPrefs, "backend.ClientPrefs", rt::Object) {
    r.staticField("data", &ClientPrefs::data);
    r.staticField("defaultData", &ClientPrefs::defaultData);
    r.staticField("keyBinds", &ClientPrefs::keyBinds);
    r.staticField("gamepadBinds", &ClientPrefs::gamepadBinds);
    r.staticField("defaultKeys", &ClientPrefs::defaultKeys);
    r.staticField("defaultButtons", &ClientPrefs::defaultButtons);
    r.staticMethod("resetKeys", &ClientPrefs::resetKeys);
    r.staticMethod("loadPrefs", &ClientPrefs::loadPrefs);
    r.staticMethod("saveSettings", &ClientPrefs::saveSettings);
    r.staticMethod("loadDefaultKeys", &ClientPrefs::loadDefaultKeys);
    r.staticMethod("clearInvalidKeys", &ClientPrefs::clearInvalidKeys);
    r.staticMethod("reloadVolumeKeys", &ClientPrefs::reloadVolumeKeys);
    // The values in braces repeat the defaults of the C++ declarations for calls by name, so the
    // two have to be changed together.
    r.staticMethod("toggleVolumeKeys", &ClientPrefs::toggleVolumeKeys, {true});
    r.staticMethod("getGameplaySetting", &ClientPrefs::getGameplaySetting, {rt::Value(), false});
}
