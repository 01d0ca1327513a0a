/*
 * Resolves the textual names that scripts use into game objects and values, and turns option names
 * into tweens, eases, blend modes, cameras and frames. A dotted path is split, its first piece is
 * found by getObjectDirectly, and later pieces are read one at a time by getVarInArray, which also
 * understands indexes and, on request, maps. The map of script variables from MusicBeatState is
 * the shared state: lookups consult it, and tweens, timers and sprites are cancelled or destroyed
 * through it by tag. The reflection block at the end exposes these helpers with their default
 * arguments.
 */
#include "vorpalua/LuaUtils.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Error.h"
#include "runtime/HandedFunction.h"
#include "runtime/Maps.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "vorpalua/ModSettings.h"

// These texts are writable statics and are exposed by reflection, so code should compare against
// the variables and not repeat the literals.
std::string LuaUtils::Function_Stop = "##VORPALUA_FUNCTIONSTOP";
std::string LuaUtils::Function_Continue = "##VORPALUA_FUNCTIONCONTINUE";
std::string LuaUtils::Function_StopLua = "##VORPALUA_FUNCTIONSTOPLUA";
std::string LuaUtils::Function_StopHScript = "##VORPALUA_FUNCTIONSTOPHSCRIPT";
std::string LuaUtils::Function_StopAll = "##VORPALUA_FUNCTIONSTOPALL";

namespace {

rt::Value playState() { return rt::Value(static_cast<const rt::Object*>(PlayState::instance)); }

// The script variable of the name. Here and in a list's element, a function read out of the
// container is the running script's, as one read by name is.
rt::Value variablesEntry(const std::string& name, bool& present) {
    // Presence is reported apart from the value because a variable may exist and hold null.
    // indexedStart goes by presence, while the plain lookups skip a null value and read on.
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    present = variables && variables->exists(name);
    return present ? rt::reached(variables->get(name)) : rt::Value();
}

// An element of a list; anything else (a string, a record) reads as empty. Empty raises.
rt::Value elementOf(const rt::Value& container, int32_t index) {
    // This raise is what stops a chain such as "grid[9][0]" when the first index yields null.
    if (container.isNull()) rt::throwNullReference();
    const rt::Array* list = container.asArray();
    return list ? rt::reached(list->get(index)) : rt::Value();
}

// The start of an indexed name: the script variable of the base name when there is one,
// whatever the target, else the target's field.
rt::Value indexedStart(const rt::Value& instance, const std::string& base) {
    // Because the variable wins whatever the target is, an indexed name on an unrelated object
    // still picks up a script variable of the same base name.
    bool present = false;
    rt::Value start = variablesEntry(base, present);
    return present ? start : rt::getProperty(instance, base);
}

// The index texts of an indexed name: each piece after a "[" with its last character dropped.
int32_t indexOf(const std::string& piece) {
    // "list[3]" splits at "[" into "list" and "3]", and dropping the last character leaves "3".
    // The empty check keeps size() - 1 from wrapping around. Text with no digits counts as index
    // 0.
    return LuaUtils::leadingInt(std::string_view(piece).substr(0, piece.empty() ? 0 : piece.size() - 1));
}

// Script variables stand in for plain fields only on state objects; on a sprite or any other
// target the field itself is read.
bool isVariableHolder(const rt::Value& target) { return target.as<MusicBeatState>() != nullptr; }

}  // namespace

const rt::Value& LuaUtils::continueValue() {
    // The cached value is rebuilt only when the text of Function_Continue has changed, so repeated
    // calls do not create a new string. Callers get a reference to the cache, so one that must
    // keep the value should copy it.
    static rt::Value cached;
    const rt::String* text = cached.asString();
    if (!text || text->view() != Function_Continue) cached = rt::Value(Function_Continue);
    return cached;
}

bool LuaUtils::isMarker(const rt::Value& answer, const std::string& marker) {
    if (answer.isNull()) return false;
    // Strings are compared in place; other kinds are compared by their text form. A null answer is
    // never a marker.
    if (const rt::String* text = answer.asString()) return text->view() == marker;
    return answer.toString() == marker;
}

rt::Value LuaUtils::getObjectDirectly(const std::string& objectName, bool useMaps) {
    // These three names mean the play state, even while another state is current. Any other name
    // is tried as a script variable first and then as a field of the current state.
    if (objectName == "game" || objectName == "instance" || objectName == "this") return playState();
    bool present = false;
    rt::Value found = variablesEntry(objectName, present);
    if (!found.isNull()) return found;
    return getVarInArray(rt::Value(MusicBeatState::getState()), objectName, useMaps);
}

// Walks a dotted name from its first piece. With getProperty true it stops one piece early and
// returns the holder of the last one: for "boyfriend.scale.x" that is the scale object, while
// false gives the value of x. A single piece gives the object itself either way. The useMaps flag
// affects the pieces after the first.
rt::Value LuaUtils::getPropertyLoop(const std::vector<std::string>& split, bool getProperty, bool useMaps) {
    if (split.empty()) return rt::Value();
    rt::Value current = getObjectDirectly(split[0]);
    const size_t end = getProperty ? split.size() - 1 : split.size();
    for (size_t i = 1; i < end; ++i) current = getVarInArray(current, split[i], useMaps);
    return current;
}

// The order of the tests decides what a name means: an index form first, then a map key, then a
// script variable on a state, and a plain field last.
rt::Value LuaUtils::getVarInArray(const rt::Value& instance, const std::string& variable, bool useMaps) {
    const std::vector<std::string> pieces = split(variable, '[');
    if (pieces.size() > 1) {
        rt::Value current = indexedStart(instance, pieces[0]);
        // "grid[2][5]" starts at grid, reads element 2, then reads element 5 of that.
        for (size_t i = 1; i < pieces.size(); ++i) current = elementOf(current, indexOf(pieces[i]));
        return current;
    }
    // isMap raises on null, so a null instance is an error when useMaps is on, while without it
    // the null check further down answers null.
    if (useMaps && isMap(instance)) return rt::callMethod(instance, "get", std::array{rt::Value(variable)});
    if (isVariableHolder(instance)) {
        bool present = false;
        rt::Value found = variablesEntry(variable, present);
        // A variable that exists but holds null falls through to the field of the same name.
        if (!found.isNull()) return found;
    }
    if (instance.isNull()) return rt::Value();
    return rt::getProperty(instance, variable);
}

rt::Value LuaUtils::setVarInArray(const rt::Value& instance, const std::string& variable, const rt::Value& value,
                                  bool useMaps) {
    const std::vector<std::string> pieces = split(variable, '[');
    if (pieces.size() > 1) {
        rt::Value current = indexedStart(instance, pieces[0]);
        // Stops one index short, so for "grid[2][5]" current is grid[2] and the write goes to its
        // element 5. The indexed form returns that container, while the other forms return the
        // value written.
        for (size_t i = 1; i + 1 < pieces.size(); ++i) current = elementOf(current, indexOf(pieces[i]));
        if (current.isNull()) rt::throwNullReference();
        if (rt::Array* list = current.asArray()) list->set(indexOf(pieces.back()), value);
        return current;
    }
    if (useMaps && isMap(instance)) {
        rt::callMethod(instance, "set", std::array{rt::Value(variable), value});
        return value;
    }
    if (isVariableHolder(instance)) {
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        // Only a variable that already exists is overwritten; otherwise the name is written as a
        // field of the state. The test is existence, so a variable holding null is replaced here,
        // although reads pass over it.
        if (variables && variables->exists(variable)) {
            variables->set(variable, value);
            return value;
        }
    }
    // Writing a plain field on a null instance does nothing and still returns the value.
    if (!instance.isNull()) rt::setProperty(instance, variable, value);
    return value;
}

// Chooses the object that scripts add to and remove from: the game-over sub-state once the player
// is dead, the play state before that, and the current state when no play state exists.
rt::Value LuaUtils::getTargetInstance() {
    if (PlayState::instance) {
        if (rt::getField(playState(), "isDead").toBool())
            return staticOf("substates.GameOverSubstate", "instance");
        return playState();
    }
    return rt::Value(MusicBeatState::getState());
}

namespace {

// The object that holds the last piece of a dotted name, walked by plain field reads.
rt::Value groupHolder(const rt::Value& container, const std::vector<std::string>& pieces) {
    // For "scale.x" the loop reads scale and leaves x to the caller; a name without a dot returns
    // the container itself. Index brackets are not interpreted here. Writing the bound as i + 1
    // avoids an unsigned subtraction.
    rt::Value current = container;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) current = rt::getProperty(current, pieces[i]);
    return current;
}

}  // namespace

rt::Value LuaUtils::getGroupStuff(const rt::Value& container, const std::string& variable, bool useMaps) {
    const std::vector<std::string> pieces = split(variable, '.');
    const rt::Value target = groupHolder(container, pieces);
    // Only the last piece can be a map key; the pieces before it are read as properties even when
    // useMaps is on.
    if (useMaps && isMap(target)) return rt::callMethod(target, "get", std::array{rt::Value(pieces.back())});
    return rt::getProperty(target, pieces.back());
}

rt::Value LuaUtils::setGroupStuff(const rt::Value& container, const std::string& variable, const rt::Value& value,
                                  bool useMaps) {
    const std::vector<std::string> pieces = split(variable, '.');
    const rt::Value target = groupHolder(container, pieces);
    if (useMaps && isMap(target)) rt::callMethod(target, "set", std::array{rt::Value(pieces.back()), value});
    else rt::setProperty(target, pieces.back(), value);
    return value;
}

bool LuaUtils::isMap(const rt::Value& value) {
    if (value.isNull()) rt::throwNullReference();
    // A map is recognised by its shape and not its type: it must answer to both names, since
    // "exists" alone could be an ordinary field.
    return !rt::getProperty(value, "exists").isNull() && !rt::getProperty(value, "keyValueIterator").isNull();
}

bool LuaUtils::isOfTypes(const rt::Value& value, const rt::Ref<rt::Array>& types) {
    // A null list matches nothing, and neither does an empty one.
    if (!types) return false;
    return std::any_of(types->items.begin(), types->items.end(),
                       [&](const rt::Value& type) { return rt::isInstanceOf(value, type.asClass()); });
}

// Finds which character group comes first in the play state's member list, the place to insert
// something that must be drawn behind the characters.
rt::Value LuaUtils::getLowestCharacterGroup() {
    const rt::Value game = playState();
    const rt::ClassInfo* stages = rt::ClassInfo::byName("backend.StageData");
    // The stage data class is looked up by name, so without it the stage is null and nothing is
    // treated as hidden.
    const rt::Value stage = stages ? rt::callMethod(rt::Value(stages), "getStageFile",
                                                    std::array{rt::getField(PlayState::SONG, "stage")})
                                   : rt::Value();
    const rt::Value hidden = stage.isNull() ? rt::Value() : rt::getField(stage, "hide_girlfriend");
    const rt::Array& members = rt::deref(rt::getProperty(game, "members").asArray());
    // A group that is not in the list gets -1, which sorts below every real position.
    const auto indexOf = [&](const rt::Value& group) {
        const auto at = std::find(members.items.begin(), members.items.end(), group);
        return at == members.items.end() ? -1 : static_cast<int32_t>(at - members.items.begin());
    };
    // The search starts from the girlfriend group unless the stage hides her. With positions
    // girlfriend 4, boyfriend 6 and dad 2, the dad group is returned; if dad were at 5, the
    // girlfriend group would stay. The comparison is strict, so a tie keeps the earlier choice.
    rt::Value lowest = rt::getProperty(game, hidden.isBool() && hidden.rawBool() ? "boyfriendGroup" : "gfGroup");
    for (const char* other : {"boyfriendGroup", "dadGroup"})
        if (const rt::Value group = rt::getProperty(game, other); indexOf(group) < indexOf(lowest)) lowest = group;
    return lowest;
}

// Makes a tag usable as a key that cannot be mistaken for a dotted path: " my tag.v2 " becomes
// "my_tagv2". Outer space is trimmed first, so it does not turn into underscores.
std::string LuaUtils::formatVariable(const std::string& tag) {
    std::string out;
    for (char c : TextUtil::trim(tag)) {
        if (c == '.') continue;
        out.push_back(c == ' ' ? '_' : c);
    }
    return out;
}

// Unknown and empty names give a one-shot tween.
int32_t LuaUtils::getTweenTypeByString(const std::string& type) {
    const std::string name = TextUtil::toLower(TextUtil::trim(type));
    if (name == "backward") return OrbTween::BACKWARD;
    if (name == "loop" || name == "looping") return OrbTween::LOOPING;
    if (name == "persist") return OrbTween::PERSIST;
    if (name == "pingpong") return OrbTween::PINGPONG;
    return OrbTween::ONESHOT;
}

rt::Value LuaUtils::getTweenEaseByString(const std::string& ease) {
    // The list limits which static members of the ease class a script can name, so other members
    // cannot be fetched as an ease. The array size is written out and has to be raised when a name
    // is added.
    static constexpr std::array<std::string_view, 36> kEases = {
        "backin",         "backinout",         "backout",         "bouncein",       "bounceinout",
        "bounceout",      "circin",            "circinout",       "circout",        "cubein",
        "cubeinout",      "cubeout",           "elasticin",       "elasticinout",   "elasticout",
        "expoin",         "expoinout",         "expoout",         "quadin",         "quadinout",
        "quadout",        "quartin",           "quartinout",      "quartout",       "quintin",
        "quintinout",     "quintout",          "sinein",          "sineinout",      "sineout",
        "smootherstepin", "smootherstepinout", "smootherstepout", "smoothstepin",   "smoothstepinout",
        "smoothstepout"};
    const std::string name = TextUtil::toLower(TextUtil::trim(ease));
    const rt::Value eases(OrbEase::staticClass());
    // The list is in lower case, so the member is found by comparing lower-cased names, and the
    // field is then read under its real spelling. A name that is not listed, or has no matching
    // member, ends at the linear ease.
    if (std::find(kEases.begin(), kEases.end(), name) != kEases.end())
        for (const rt::Member& member : OrbEase::staticClass()->ownStaticMembers())
            if (TextUtil::toLower(member.name.str()) == name) return rt::getField(eases, member.name);
    return rt::getField(eases, "linear");
}

// Builds a fresh record from a script's options and leaves the original untouched. Type and ease
// arrive as names and are resolved here, with one-shot and linear as fallbacks; the other fields
// are copied as they stand. Null options give null.
rt::Value LuaUtils::getLuaTween(const rt::Value& options) {
    if (options.isNull()) return rt::Value();
    auto tween = rt::make<rt::Record>();
    tween->set("type", getTweenTypeByString(rt::getField(options, "type").toString()));
    tween->set("ease", getTweenEaseByString(rt::getField(options, "ease").toString()));
    for (const char* copied : {"startDelay", "onUpdate", "onStart", "onComplete", "loopDelay"})
        tween->set(copied, rt::getField(options, copied));
    return rt::Value(tween);
}

platform::BlendMode LuaUtils::blendModeFromString(const std::string& blend) {
    using platform::BlendMode;
    // Names are matched whole after trimming and lower-casing, so " Add " finds the first entry.
    // Anything not in the table gives the normal mode.
    static constexpr std::pair<std::string_view, BlendMode> kModes[] = {
        {"add", BlendMode::ADD},           {"alpha", BlendMode::ALPHA},       {"darken", BlendMode::DARKEN},
        {"difference", BlendMode::DIFFERENCE}, {"erase", BlendMode::ERASE},  {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},     {"layer", BlendMode::LAYER},       {"lighten", BlendMode::LIGHTEN},
        {"multiply", BlendMode::MULTIPLY}, {"overlay", BlendMode::OVERLAY},   {"screen", BlendMode::SCREEN},
        {"shader", BlendMode::SHADER},     {"subtract", BlendMode::SUBTRACT}};
    const std::string name = TextUtil::toLower(TextUtil::trim(blend));
    for (const auto& [text, mode] : kModes)
        if (text == name) return mode;
    return BlendMode::NORMAL;
}

// The built-in names ignore case, but a camera kept as a script variable is looked up by the text
// exactly as given. If no variable of that name holds a camera, the main game camera is returned.
rt::Ref<OrbCamera> LuaUtils::cameraFromString(const std::string& cam) {
    const std::string name = TextUtil::toLower(cam);
    const rt::Value game = playState();
    if (name == "camhud" || name == "hud") return rt::getField(game, "camHUD").as<OrbCamera>();
    if (name == "camother" || name == "other") return rt::getField(game, "camOther").as<OrbCamera>();
    if (name != "camgame" && name != "game") {
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        if (OrbCamera* camera = variables ? variables->get(cam).as<OrbCamera>() : nullptr) return camera;
    }
    return rt::getField(game, "camGame").as<OrbCamera>();
}

rt::Value LuaUtils::tweenPrepare(const rt::Value& tag, const std::string& vars) {
    // Cancelling first stops a running tween under the same tag before the caller starts its
    // replacement. A null tag cancels nothing.
    if (!tag.isNull()) cancelTween(tag.toString());
    const std::vector<std::string> pieces = split(vars, '.');
    if (pieces.size() == 1) return getObjectDirectly(pieces[0]);
    // For "boyfriend.scale" the loop returns boyfriend, the holder, and the last read gives its
    // scale. A name without a dot has already returned above as the object itself.
    return getVarInArray(getPropertyLoop(pieces), pieces.back());
}

namespace {

// The tagged entry of the script-variables map, with the prefix added unless the tag has it.
template <class T, class Stop>
void cancelTagged(const std::string& tag, const std::string& prefix, Stop&& stop) {
    // "my tag" becomes "tween_my_tag" for a tween, while a tag already starting with "tween_" is
    // used exactly as it is, without formatting.
    const std::string key = tag.rfind(prefix, 0) == 0 ? tag : prefix + LuaUtils::formatVariable(tag);
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    // Holding a reference keeps the object alive through stopping, destroying and removal, even if
    // one of these steps drops the map's own reference. An entry that is absent or of another type
    // is left alone.
    const rt::Ref<T> held(variables ? variables->get(key).as<T>() : nullptr);
    if (!held) return;
    stop(*held);
    held->destroy();
    variables->remove(key);
}

}  // namespace

void LuaUtils::cancelTween(const std::string& tag) {
    cancelTagged<OrbTween>(tag, "tween_", [](OrbTween& tween) { tween.cancel(); });
}

void LuaUtils::cancelTimer(const std::string& tag) {
    cancelTagged<OrbTimer>(tag, "timer_", [](OrbTimer& timer) { timer.cancel(); });
}

// The tag is the bare key here, with no prefix and no formatting, so it must match the one the
// sprite was stored under. Only sprites are destroyed; other entries stay.
void LuaUtils::destroyObject(const std::string& tag) {
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    const rt::Ref<OrbSprite> sprite(variables ? variables->get(tag).as<OrbSprite>() : nullptr);
    if (!sprite) return;
    // The sprite leaves its parent before it is destroyed, so the parent does not go on holding a
    // destroyed object. The parent is taken to be the current target instance.
    rt::callMethod(getTargetInstance(), "remove", std::array{rt::Value(sprite), rt::Value(true)});
    sprite->destroy();
    variables->remove(tag);
}

// Adds an animation from frame numbers. Without a prefix the numbers index the sprite's frames
// directly; with one they select among the frames sharing that prefix. Returns false, adding
// nothing, when the name is not a sprite or the sprite has no animation controller.
bool LuaUtils::addAnimByIndices(const std::string& obj, const std::string& name, const rt::Value& prefix,
                                const rt::Value& indices, double framerate, bool loop) {
    const rt::Value sprite = getObjectDirectly(obj);
    if (!sprite.as<OrbSprite>()) return false;
    const rt::Value animation = rt::getProperty(sprite, "animation");
    if (animation.isNull()) return false;
    auto list = rt::make<rt::Array>();
    for (int32_t index : parseIndices(indices)) list->push(index);
    if (prefix.isNull())
        rt::callMethod(animation, "add", std::array{rt::Value(name), rt::Value(list), rt::Value(framerate), rt::Value(loop)});
    else
        rt::callMethod(animation, "addByIndices", std::array{rt::Value(name), prefix, rt::Value(list), rt::Value(""),
                                                             rt::Value(framerate), rt::Value(loop)});
    playIfIdle(sprite, name);
    return true;
}

std::vector<int32_t> LuaUtils::parseIndices(const rt::Value& indices) {
    // No indices at all means the first frame.
    if (indices.isNull()) return {0};
    std::vector<int32_t> list;
    if (const rt::Array* given = indices.asArray()) {
        for (const rt::Value& index : given->items) list.push_back(index.toInt());
    } else {
        // Text is split at commas and a piece that is no number counts as 0, so "1,,3" gives 1, 0,
        // 3 and empty text gives a single 0. A list that is given empty stays empty.
        for (const std::string& piece : split(TextUtil::trim(indices.toString()), ','))
            list.push_back(rt::parseInt(piece).value_or(0));
    }
    return list;
}

void LuaUtils::playIfIdle(const rt::Value& sprite, const std::string& name) {
    const rt::Value animation = rt::getProperty(sprite, "animation");
    // Only a sprite with no current animation starts the new one, so adding animations one after
    // another leaves the first playing.
    if (!rt::getProperty(animation, "curAnim").isNull()) return;
    const std::array args{rt::Value(name), rt::Value(true)};
    // A sprite with its own playAnim is started through it, so whatever that method does besides
    // playing still happens; others go straight to the animation controller.
    if (rt::hasField(sprite, "playAnim")) rt::callMethod(sprite, "playAnim", args);
    else rt::callMethod(animation, "play", args);
}

// The kind is matched in lower case with all spaces removed, so "Packer Atlas" reads as
// "packeratlas". An unknown or empty kind goes to the general atlas loader.
void LuaUtils::loadFrames(const rt::Ref<OrbSprite>& sprite, const std::string& image, const std::string& kind) {
    std::string name;
    for (char c : TextUtil::toLower(kind))
        if (c != ' ') name.push_back(c);
    rt::Ref<OrbAtlasFrames> frames;
    if (name == "ase" || name == "aseprite" || name == "json" || name == "jsoni8") frames = Paths::getAsepriteAtlas(image);
    else if (name == "pac" || name == "packer" || name == "packeratlas") frames = Paths::getPackerAtlas(image);
    else if (name == "sparrow" || name == "sparrowatlas" || name == "sparrowv2") frames = Paths::getSparrowAtlas(image);
    else frames = Paths::getAtlas(image);
    rt::setProperty(rt::Value(sprite), "frames", rt::Value(frames));
}

// The numbers are Lua's own type codes. Zero and below cover nil and an absent argument; the
// remaining codes, such as those for userdata and threads, read as "unknown".
std::string LuaUtils::typeToString(int32_t type) {
    switch (type) {
        case 1: return "boolean";
        case 3: return "number";
        case 4: return "string";
        case 5: return "table";
        case 6: return "function";
        default: return type <= 0 ? "nil" : "unknown";
    }
}

// Accepts null, scalars, strings, lists and records by the kind of the outer value only; the
// elements inside a list or record are not examined.
bool LuaUtils::isLuaSupported(const rt::Value& value) {
    switch (value.kind()) {
        case rt::ValueKind::Null:
        case rt::ValueKind::Bool:
        case rt::ValueKind::Int:
        case rt::ValueKind::Float:
        case rt::ValueKind::String:
        case rt::ValueKind::Array:
        case rt::ValueKind::Record: return true;
        default: return false;
    }
}

std::string LuaUtils::getBuildTarget() { return "windows"; }

// Empty pieces are kept, so "a..b" gives "a", "" and "b", and empty text gives one empty piece.
// The result therefore has at least one element, which the callers that read the first or last
// piece without a check depend on.
std::vector<std::string> LuaUtils::split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// Reads optional white space, one sign and then digits, stopping at the first other character: "
// -12px" gives -12 and "abc" gives 0.
int32_t LuaUtils::leadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // The running value is capped after each digit at one more than INT32_MAX, so no length of
    // input overflows the 64-bit sum. That extra one lets a long negative number reach INT32_MIN;
    // the line after the loop lowers a positive one to INT32_MAX.
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
    value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(value);
}

rt::Value LuaUtils::staticOf(std::string_view className, std::string_view field) {
    // Looking the class up by name lets callers ask for a class that may not be registered; the
    // answer is then null.
    const rt::ClassInfo* owner = rt::ClassInfo::byName(className);
    return owner ? rt::getProperty(rt::Value(owner), rt::Name(field)) : rt::Value();
}

// The braces list the defaults of the trailing parameters for calls made through reflection. They
// are separate from any defaults in the C++ declarations, so the two need changing together.
RT_REFLECT(LuaUtils, "vorpalua.LuaUtils", rt::Object) {
    using C = LuaUtils;
    r.staticField("Function_Stop", &C::Function_Stop);
    r.staticField("Function_Continue", &C::Function_Continue);
    r.staticField("Function_StopLua", &C::Function_StopLua);
    r.staticField("Function_StopHScript", &C::Function_StopHScript);
    r.staticField("Function_StopAll", &C::Function_StopAll);
    r.staticMethod("getObjectDirectly", &C::getObjectDirectly, {false});
    r.staticMethod("getPropertyLoop", &C::getPropertyLoop, {true, false});
    r.staticMethod("getVarInArray", &C::getVarInArray, {false});
    r.staticMethod("setVarInArray", &C::setVarInArray, {false});
    r.staticMethod("getTargetInstance", &C::getTargetInstance);
    r.staticMethod("getGroupStuff", &C::getGroupStuff, {false});
    r.staticMethod("setGroupStuff", &C::setGroupStuff, {false});
    r.staticMethod("isMap", &C::isMap);
    r.staticMethod("isOfTypes", &C::isOfTypes);
    r.staticMethod("getLowestCharacterGroup", &C::getLowestCharacterGroup);
    r.staticMethod("formatVariable", &C::formatVariable);
    r.staticMethod("getTweenTypeByString", &C::getTweenTypeByString, {std::string()});
    r.staticMethod("getTweenEaseByString", &C::getTweenEaseByString, {std::string()});
    r.staticMethod("getLuaTween", &C::getLuaTween);
    r.staticMethod("blendModeFromString", &C::blendModeFromString);
    r.staticMethod("cameraFromString", &C::cameraFromString);
    r.staticMethod("tweenPrepare", &C::tweenPrepare);
    r.staticMethod("cancelTween", &C::cancelTween);
    r.staticMethod("cancelTimer", &C::cancelTimer);
    r.staticMethod("destroyObject", &C::destroyObject);
    r.staticMethod("loadFrames", &C::loadFrames);
    // With every default taken, the prefix and the indices are null, so the animation is added by
    // frame number with the single frame 0, at 24 frames per second and not looping.
    r.staticMethod("addAnimByIndices", &C::addAnimByIndices, {rt::Value(), rt::Value(), 24.0, false});
    r.staticMethod("typeToString", &C::typeToString);
    r.staticMethod("isLuaSupported", &C::isLuaSupported);
    r.staticMethod("getBuildTarget", &C::getBuildTarget);
    // This one belongs to ModSettings and is exposed here under the utility class's name.
    r.staticMethod("getModSetting", &ModSettings::getModSetting);
}
