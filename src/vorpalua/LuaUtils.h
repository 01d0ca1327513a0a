#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BlendMode.h"
#include "runtime/Reflect.h"

class OrbCamera;
class OrbSprite;

// The static helpers of the Lua bridge: the return markers that scripts answer hooks with,
// object lookup by dotted path through the script-variables map and the state's fields, and
// the services that turn the names scripts pass into engine values.
class LuaUtils final : public rt::Object {
    RT_CLASS(LuaUtils);

public:
    LuaUtils() = delete;

    // Return markers. Ordinary statics: a script may reassign them by name, and every
    // comparison reads them at that moment.
    static std::string Function_Stop;
    static std::string Function_Continue;
    static std::string Function_StopLua;
    static std::string Function_StopHScript;
    static std::string Function_StopAll;

    // `Function_Continue` as a value, made again only when the marker's text changed: the
    // answer of most hook calls, every frame.
    static const rt::Value& continueValue();
    // Whether a hook's answer is the marker: its text form, exactly. An empty answer is none.
    static bool isMarker(const rt::Value& answer, const std::string& marker);

    // Object lookup by dotted path.
    static rt::Value getObjectDirectly(const std::string& objectName, bool useMaps = false);
    static rt::Value getPropertyLoop(const std::vector<std::string>& split, bool getProperty = true,
                                     bool useMaps = false);
    static rt::Value getVarInArray(const rt::Value& instance, const std::string& variable, bool useMaps = false);
    static rt::Value setVarInArray(const rt::Value& instance, const std::string& variable, const rt::Value& value,
                                   bool useMaps = false);
    static rt::Value getTargetInstance();
    static rt::Value getGroupStuff(const rt::Value& container, const std::string& variable, bool useMaps = false);
    static rt::Value setGroupStuff(const rt::Value& container, const std::string& variable, const rt::Value& value,
                                   bool useMaps = false);
    static bool isMap(const rt::Value& value);
    static bool isOfTypes(const rt::Value& value, const rt::Ref<rt::Array>& types);
    // The play state's character group drawn first: the girlfriend's (the player's on a stage
    // that hides her), unless the player's or the opponent's stands earlier in the members.
    static rt::Value getLowestCharacterGroup();

    // Name services.
    static std::string formatVariable(const std::string& tag);
    static int32_t getTweenTypeByString(const std::string& type = "");
    static rt::Value getTweenEaseByString(const std::string& ease = "");
    static rt::Value getLuaTween(const rt::Value& options);
    static platform::BlendMode blendModeFromString(const std::string& blend);
    static rt::Ref<OrbCamera> cameraFromString(const std::string& cam);
    static rt::Value tweenPrepare(const rt::Value& tag, const std::string& vars);
    static void cancelTween(const std::string& tag);
    static void cancelTimer(const std::string& tag);
    static void destroyObject(const std::string& tag);
    // An animation of the named sprite from frame numbers (no prefix) or from the prefix's frames
    // picked by index; indices as text ("0, 2,0x10") or a list, [0] when none. Starts it when the
    // sprite shows none. False when the name is no sprite with animations.
    static bool addAnimByIndices(const std::string& obj, const std::string& name, const rt::Value& prefix,
                                 const rt::Value& indices, double framerate = 24, bool loop = false);
    // Frame indices as scripts give them: null [0]; a list as it is; a text split at "," with each
    // piece read as an integer ("0x" for hexadecimal, 0 for a piece without digits).
    static std::vector<int32_t> parseIndices(const rt::Value& indices);
    // Plays a new animation at once when the sprite shows none (through its own playAnim when it
    // has one).
    static void playIfIdle(const rt::Value& sprite, const std::string& name);
    // The sprite's frames from the image's sheet, read by the kind's reader ("sparrow", "packer",
    // "aseprite" and their other names; anything else picks the description that exists).
    static void loadFrames(const rt::Ref<OrbSprite>& sprite, const std::string& image, const std::string& kind);
    static std::string typeToString(int32_t type);
    static bool isLuaSupported(const rt::Value& value);
    static std::string getBuildTarget();

    // Text split at every occurrence of the separator (empty pieces kept).
    static std::vector<std::string> split(std::string_view text, char separator);
    // The leading decimal integer of a text: blanks skipped, an optional sign, digits up to the
    // first other character; 0 when there are none.
    static int32_t leadingInt(std::string_view text);
    // A static of a class found by its dotted name; null when the class is not part of the build.
    static rt::Value staticOf(std::string_view className, std::string_view field);
};
