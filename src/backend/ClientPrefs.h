#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/SaveVariables.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

class OrbSave;

// The player's settings and input bindings, and their way to and from disk: settings go into
// the engine save one entry per field, bindings into the save slot "controls_v3". Bindings map
// an action name to a list of key codes (or gamepad input ids); -1 marks a cleared slot.
class ClientPrefs final : public rt::Object {
    RT_CLASS(ClientPrefs);

public:
    ClientPrefs() = delete;

    static rt::Ref<SaveVariables> data;
    static rt::Ref<SaveVariables> defaultData;
    static rt::Ref<rt::StringMap> keyBinds;
    static rt::Ref<rt::StringMap> gamepadBinds;
    // Copies of the built-in bindings, made by loadDefaultKeys; null before.
    static rt::Ref<rt::StringMap> defaultKeys;
    static rt::Ref<rt::StringMap> defaultButtons;

    // The refresh rate of the window's display in hertz (0 when unknown); replaceable for tests.
    static std::function<int32_t()> displayRefreshRate;

    static void loadDefaultKeys();
    // Null resets both bindings, false the keyboard only, true the gamepad only.
    static void resetKeys(std::optional<bool> controller = std::nullopt);
    // Removes every cleared slot (-1) from the action's keyboard and gamepad lists.
    static void clearInvalidKeys(const std::string& key);
    static void loadPrefs();
    // The frame rates the options offer, and the one chosen, applied to the game.
    static constexpr int32_t kLeastFramerate = 60;
    static constexpr int32_t kMostFramerate = 240;
    static void applyFramerate(int32_t framerate);
    static void saveSettings();
    // Writes a save slot of the game. A write that fails is said on the console and, once until a
    // write succeeds again, on screen (by `show`, else in an alert box); the slot keeps its values,
    // and the next call tries again.
    static bool flushSave(OrbSave& slot, void (*show)(const std::string& message) = nullptr);
    // Binds a slot of the game's that is not bound (a failed write, or a script unbound it) to its
    // file again.
    static void bindAgain(OrbSave& slot);
    // The modifier's value in the live map (even null), else the fallback when asked for, else
    // the default record's value.
    static rt::Value getGameplaySetting(const std::string& name, const rt::Value& defaultValue = {},
                                        bool customDefaultValue = false);
    // The title screen's volume key lists from the bindings, then the volume keys switched on.
    static void reloadVolumeKeys();
    // Off: the engine answers no volume key (while a text field or a rebinding waits for keys).
    static void toggleVolumeKeys(bool turnOn = true);

    static constexpr const char* kControlsSlot = "controls_v3";
};
