/*
 * Reads stage descriptions, builds the sprites they list and picks the asset folder of the next
 * song. A stage file is read either with its errors passed on or with a fallback to default
 * values, and loading a song takes the second way. Object lists are walked in order: character
 * entries reuse sprites handed in by the caller, the others are built here, and the results are
 * returned by name. Visibility filters depend on the player's quality setting and on the play
 * mode.
 */
#include "backend/StageData.h"

#include <string_view>
#include <utility>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/DataCheck.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/system/GlobalChanges.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/TolerantJson.h"
#include "states/PlayState.h"
#include "vorpalua/ModchartSprite.h"

std::optional<std::string> StageData::forceNextDirectory;
rt::Ref<rt::Array> StageData::reservedNames = rt::make<rt::Array>(
    std::initializer_list<rt::Value>{"gf", "gfGroup", "dad", "dadGroup", "boyfriend", "boyfriendGroup"});

namespace {

// The character layers' slot types, also accepted with "Group" after them.
constexpr const char* kCharacterSlots[] = {"gf", "dad", "boyfriend"};

// Gives 0 for gf, 1 for dad, 2 for boyfriend and -1 for other types, so "dadGroup" gives 1.
// addObjectsToState relies on this order when it picks the sprite.
int characterSlot(const std::string& type) {
    for (int slot = 0; slot < 3; ++slot)
        if (type == kCharacterSlots[slot] || type == std::string(kCharacterSlots[slot]) + "Group") return slot;
    return -1;
}

rt::Value pair(rt::Value x, rt::Value y) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{std::move(x), std::move(y)});
}

void addAnimations(ModchartSprite& sprite, const rt::Record& object) {
    const rt::Array* animations = object.get("animations").asArray();
    if (!animations) return;
    const rt::Value first = object.get("firstAnimation");
    for (const rt::Value& item : animations->items) {
        const rt::Record* entry = item.asRecord();
        if (!entry) continue;
        const std::string anim = entry->get("anim").toString();
        const std::string prefix = entry->get("name").toString();
        const rt::Value fps = entry->get("fps");
        const rt::Value loop = entry->get("loop");
        // A missing rate reads 30, and a missing loop flag means the animation loops.
        const double frameRate = fps.isNull() ? 30 : fps.toFloat();
        const bool looped = loop.isNull() || loop.toBool();
        rt::Array* indices = entry->get("indices").asArray();
        // An empty list of indices counts as none, and the whole prefix is used.
        if (indices && indices->length() > 0)
            sprite.animation->addByIndices(anim, prefix, rt::Ref<rt::Array>(indices), "", frameRate, looped);
        else sprite.animation->addByPrefix(anim, prefix, frameRate, looped);
        if (const rt::Array* offsets = entry->get("offsets").asArray())
            sprite.addOffset(anim, offsets->get(0).toFloat(), offsets->get(1).toFloat());
        // The first entry that finds no current animation is played at once, so the sprite has one
        // even when firstAnimation is missing or names nothing. A later match replaces it: with
        // "idle" then "dance" and firstAnimation "dance", idle starts and dance takes over.
        if (!sprite.animation->get_curAnim() || first == rt::Value(anim)) sprite.playAnim(anim, true);
    }
}

// A point from a two-number list; a missing number reads 0.
std::pair<double, double> pairOf(const rt::Value& list) {
    const rt::Array* items = list.asArray();
    return items ? std::pair{items->get(0).toFloat(), items->get(1).toFloat()} : std::pair{0.0, 0.0};
}

// The sprite of a "sprite", "animatedSprite" or "square" entry, placed and set up.
rt::Ref<ModchartSprite> buildSprite(const rt::Record& object, const std::string& type, int32_t index) {
    // The order below matters: the graphic is loaded first, because the hitbox is worked out from
    // it once the scale is set.
    auto sprite = rt::make<ModchartSprite>(object.get("x").toFloat(), object.get("y").toFloat());
    sprite->ID = index;
    const rt::Value self(sprite);
    if (type == "square") {
        // One white pixel, so the scale is the size in pixels and the tint is the colour: a scale
        // of [200, 50] gives a box of 200 by 50.
        sprite->makeGraphic(1, 1, 0xFFFFFFFF);
        sprite->set_antialiasing(false);
    } else {
        const std::string image = object.get("image").toString();
        if (type == "sprite") {
            sprite->loadGraphic(rt::Value(Paths::image(image)));
        } else {
            sprite->set_frames(Paths::getAtlas(image));
            addAnimations(*sprite, object);
        }
        // Flags missing from the entry leave the sprite's own values.
        for (const char* flag : {"antialiasing", "flipX", "flipY"})
            if (const rt::Value value = object.get(flag); !value.isNull()) rt::setProperty(self, flag, value);
        // Comes after the entry's flags so that the player's setting wins: with antialiasing off
        // in the settings, an entry asking for it does not get it.
        if (!ClientPrefs::data->antialiasing) sprite->set_antialiasing(false);
    }
    if (const rt::Value scale = object.get("scale"); const rt::Array* factors = scale.asArray()) {
        // A scale of 1 by 1 is skipped, and the hitbox is left as loading made it.
        if (!(factors->get(0) == rt::Value(1) && factors->get(1) == rt::Value(1))) {
            const auto [x, y] = pairOf(scale);
            sprite->scale->set(x, y);
            // The hitbox does not follow the scale by itself and has to be refreshed after the
            // change.
            sprite->updateHitbox();
        }
    }
    // Objects without a parallax or a tint keep the sprite's own (the editor writes both).
    if (const rt::Value scroll = object.get("scroll"); scroll.asArray()) {
        const auto [x, y] = pairOf(scroll);
        sprite->scrollFactor->set(x, y);
    }
    if (const rt::Value color = object.get("color"); !color.isNull())
        sprite->set_color(static_cast<uint32_t>(CoolUtil::colorFromString(color.toString())));
    for (const char* field : {"alpha", "angle"})
        if (const rt::Value value = object.get(field); !value.isNull()) rt::setProperty(self, field, value);
    return sprite;
}

}  // namespace

// Lets a parse error through to the caller and returns whatever JSON value the file holds, which
// need not be an object. A missing or unreadable file gives the default stage.
rt::Value StageData::getStageFile(const std::string& stage) {
    const std::string path = Paths::getPath("stages/" + stage + ".json", "TEXT", std::nullopt, true);
    if (GameFiles::exists(path))
        if (const std::optional<std::string> text = GameFiles::readText(path)) return rt::TolerantJson::parse(*text);
    return dummy();
}

// The forgiving counterpart of getStageFile: an error or a value that is no object is reported and
// replaced by the defaults, so callers get a record.
rt::Value StageData::readStageFile(const std::string& stage) {
    const std::string file = "stages/" + stage + ".json";
    try {
        rt::Value read = getStageFile(stage);
        if (read.asRecord()) return read;
        DataCheck::report(file, "not a JSON object; the default stage values are used");
    } catch (const rt::Error& error) {
        DataCheck::report(file, error.value().toString() + "; the default stage values are used");
    }
    return dummy();
}

// Makes a new record with new lists on every call, so a caller may change the result without
// altering the defaults others receive. Positions are [x, y] lists.
rt::Ref<rt::Record> StageData::dummy() {
    return rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"directory", ""},
        {"defaultZoom", 0.9},
        {"stageUI", "normal"},
        {"boyfriend", pair(770, 100)},
        {"girlfriend", pair(400, 130)},
        {"opponent", pair(100, 100)},
        {"hide_girlfriend", false},
        {"camera_boyfriend", pair(0.0, 0.0)},
        {"camera_opponent", pair(0.0, 0.0)},
        {"camera_girlfriend", pair(0.0, 0.0)},
        {"camera_speed", 1},
        {"_editorMeta", rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                            {"gf", "gf"}, {"dad", "dad"}, {"boyfriend", "bf"}})},
    });
}

rt::Ref<rt::StringMap> StageData::addObjectsToState(const rt::Ref<rt::Array>& objects, const rt::Ref<OrbSprite>& gf,
                                                   const rt::Ref<OrbSprite>& dad, const rt::Ref<OrbSprite>& boyfriend,
                                                   const rt::Value& group, bool ignoreFilters) {
    auto placed = rt::make<rt::StringMap>();
    auto place = [&](const std::string& name, const rt::Value& object) {
        // Without a group the objects are still built and returned, and adding them to a state is
        // left to the caller.
        if (!group.isNull()) rt::callMethod(group, "add", std::span<const rt::Value>(&object, 1));
        placed->set(name, object);
    };
    // Walks a copy, so a change to the list while objects are being added cannot upset the loop. A
    // null list gives an empty map.
    const std::vector<rt::Value> entries = objects ? objects->items.values() : std::vector<rt::Value>{};
    for (size_t i = 0; i < entries.size(); ++i) {
        const rt::Value& entry = entries[i];
        if (placed->exists(entry.toString())) continue;
        // The position in the full list, counting entries that are skipped. If entry 0 is filtered
        // out, the sprite of entry 1 still gets ID 1, so an ID leads back to its entry.
        const auto index = static_cast<int32_t>(i);
        const rt::Record* object = entry.asRecord();
        const rt::Value typeValue = object ? object->get("type") : rt::Value();
        const std::string type = typeValue.toString();
        if (const int slot = characterSlot(type); slot >= 0) {
            const rt::Ref<OrbSprite>& character = slot == 0 ? gf : slot == 1 ? dad : boyfriend;
            // A character the caller did not supply is passed over without a message.
            if (character) {
                character->ID = index;
                // Filed under the short slot name, so an entry of type "gfGroup" is found in the
                // result as "gf".
                place(kCharacterSlots[slot], rt::Value(character));
            }
            continue;
        }
        if (object && (type == "sprite" || type == "animatedSprite" || type == "square")) {
            // The filters apply to built sprites alone; the character entries above are placed
            // without this test.
            if (!ignoreFilters && !validateVisibility(object->get("filters").toInt())) continue;
            place(object->get("name").toString(), rt::Value(buildSprite(*object, type, index)));
            continue;
        }
        // An unknown type is logged and skipped, and the remaining entries are still placed.
        const std::string message = "[Stage .JSON file] Unknown sprite type detected: " + type;
        GameLog::trace(message);
        if (OrbG::log) OrbG::log->error(rt::Value(message));
    }
    return placed;
}

bool StageData::validateVisibility(int32_t filters) {
    if (filters & 4) {
        if (!PlayState::isStoryMode || (filters & 8)) return false;
    }
    // Value 1 shows the object in low quality, 2 in normal quality, 3 in both and 0 in neither.
    // With 4 added it also needs story mode: 6 shows in story mode at normal quality.
    return ClientPrefs::data->lowQuality ? (filters & 1) != 0 : (filters & 2) != 0;
}

void StageData::loadDirectory(const rt::Value& chart) {
    const rt::Record* record = chart.asRecord();
    const rt::Value named = record ? record->get("stage") : rt::Value();
    // The chart's own stage comes first, then the one known for the loaded song's name, then
    // "stage". The second step is why loadFromJson stores the song name before calling this.
    std::string stage = "stage";
    if (!named.isNull()) stage = named.toString();
    else if (Song::loadedSongName) stage = vanillaSongStage(Paths::formatToSongPath(*Song::loadedSongName));

    // Read the forgiving way, so a damaged stage file does not stop the song from loading.
    const rt::Value file = readStageFile(stage);
    if (file.isNull()) {
        forceNextDirectory = "";
        return;
    }
    const rt::Record* fields = file.asRecord();
    const rt::Value directory = fields ? fields->get("directory") : rt::Value();
    // A stage without a directory clears the value, so the folder of an earlier song does not
    // carry over.
    forceNextDirectory = directory.isNull() ? std::nullopt : std::optional<std::string>(directory.toString());
}

// Matches exactly, so the name must already be in the form formatToSongPath gives, as in
// loadDirectory: "silk-ribbons" gives "limo", while "Silk Ribbons" falls through to "stage".
std::string StageData::vanillaSongStage(const std::string& songName) {
    static const std::pair<std::string_view, const char*> stages[] = {
        {"creepers", "spooky"},  {"eastgate", "spooky"},        {"phantom", "spooky"},
        {"vira", "harbor"},      {"blasted", "harbor"},         {"harbor", "harbor"},
        {"harbor-nice", "harbor"}, {"gala", "limo"},            {"silk-ribbons", "limo"},
        {"freeway", "limo"},     {"cinnamon", "mall"},          {"gingerbread", "mall"},
        {"frost-nightmare", "mallEvil"}, {"vevoza", "school"},  {"blossoms", "school"},
        {"brambles", "schoolEvil"}, {"grumble", "tank"},        {"cannons", "tank"},
        {"overload", "tank"},
    };
    for (const auto& [song, stage] : stages)
        if (song == songName) return stage;
    return "stage";
}

// The folder a script names is the next song's: it outlasts the script.
[[maybe_unused]] static const bool kKeptPastTheScript = (GlobalChanges::keep("backend.StageData", "forceNextDirectory"), true);

RT_REFLECT(StageData, "backend.StageData", rt::Object) {
    r.staticField("forceNextDirectory", &StageData::forceNextDirectory);
    r.staticField("reservedNames", &StageData::reservedNames);
    r.staticMethod("getStageFile", &StageData::getStageFile);
    r.staticMethod("dummy", &StageData::dummy);
    // The defaults belong to the last two parameters: a call without them adds to no group and
    // applies the filters.
    r.staticMethod("addObjectsToState", &StageData::addObjectsToState, {rt::Value(), false});
    r.staticMethod("validateVisibility", &StageData::validateVisibility);
    r.staticMethod("loadDirectory", &StageData::loadDirectory);
    r.staticMethod("vanillaSongStage", &StageData::vanillaSongStage);
}
