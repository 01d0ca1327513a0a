#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// Every player setting in one record. `ClientPrefs` holds the live one and an untouched one
// with the defaults. Field names, their order and their types are part of the save format and
// of the scripting interface: `getField`, `setField` and `fieldNames` reach them by name.
class SaveVariables final : public rt::Object {
    RT_CLASS(SaveVariables);

public:
    SaveVariables();

    bool downScroll = false;
    bool middleScroll = false;
    bool opponentStrums = true;
    bool showFPS = true;
    bool flashing = true;
    bool autoPause = true;
    bool antialiasing = true;
    std::optional<std::string> noteSkin = "Default";
    std::optional<std::string> splashSkin = "Vorpa";
    double splashAlpha = 0.6;
    bool lowQuality = false;
    bool shaders = true;
    bool cacheOnGPU = false;
    int32_t framerate = 60;
    bool camZooms = true;
    bool hideHud = false;
    int32_t noteOffset = 0;
    // Per lane (left, down, up, right) the three colours of the note shader.
    rt::Ref<rt::Array> arrowRGB;
    rt::Ref<rt::Array> arrowRGBPixel;
    bool ghostTapping = true;
    std::optional<std::string> timeBarType = "Time Left";
    bool scoreZoom = true;
    bool noReset = false;
    double healthBarAlpha = 1.0;
    double hitsoundVolume = 0.0;
    std::optional<std::string> pauseMusic = "Tea Time";
    bool checkForUpdates = true;
    bool comboStacking = true;
    // Gameplay modifiers by key; read through ClientPrefs::getGameplaySetting.
    rt::Ref<rt::StringMap> gameplaySettings;
    // Rating image right and up, combo digits right and up, in pixels.
    rt::Ref<rt::Array> comboOffset;
    int32_t ratingOffset = 0;
    double sickWindow = 45.0;
    double goodWindow = 90.0;
    double badWindow = 135.0;
    double safeFrames = 10.0;
    bool guitarHeroSustains = true;
    bool discordRPC = true;
    bool loadingScreen = true;
    std::optional<std::string> language = "en-US";

    // The field's value; null for a name that is no field.
    rt::Value getField(const std::string& name) const;
    // Stores the value converted to the field's type and returns the stored value; a name that
    // is no field raises "Invalid field:" + name and changes nothing.
    rt::Value setField(const std::string& name, const rt::Value& value);
    // The field names in record order.
    static const std::vector<std::string>& fieldNames();

private:
    static bool isField(const std::string& name);
};
