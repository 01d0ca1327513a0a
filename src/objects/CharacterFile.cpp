// Character: applying a character file ("characters/<name>.json").
#include "backend/ClientPrefs.h"
#include "backend/DataCheck.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"

namespace {

// A file's [x, y] list as it stands; (0, 0) when the key is missing or not a list.
rt::Ref<rt::Array> pairOrZero(const rt::Value& value) {
    // The returned list is the parsed file's own array, not a copy, so a change made later through
    // the character also shows in the json value. Its length is not checked here.
    if (rt::Array* list = value.asArray()) return rt::Ref<rt::Array>(list);
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0});
}

// "loop": a number counts by its integer part.
bool loops(const rt::Value& value) { return value.isNumber() ? value.toInt() != 0 : value.toBool(); }

// Only the atlas player takes its indices as plain integers; the sheet controller gets the script
// array itself.
std::vector<int32_t> toIndices(const rt::Array& list) {
    std::vector<int32_t> indices;
    indices.reserve(list.items.size());
    for (const rt::Value& index : list.items) indices.push_back(index.toInt());
    return indices;
}

// A number of the character's file: 0 when not given, as written when within its range, else
// reported and `fallback`.
double fileNumber(const Character& character, const rt::Value& value, double fallback, double low, double high,
                  const char* field) {
    // The fallback is for bad values only: without "fps" the result is 0, while an "fps" of 5000
    // lies outside 0 to 1000 and gives 24.
    if (value.isNull()) return 0;
    return DataCheck::number(value, fallback, low, high, "characters/" + character.curCharacter + ".json", field);
}

}  // namespace

// Applies the file from top to bottom: image first, then size, placement, colours and flags,
// animations last because they are looked up in the loaded image. An error thrown on the way
// leaves the fields before it applied.
void Character::loadCharacterFile(const rt::Value& json) {
    const rt::Value image = rt::getField(json, "image");
    const std::string imageText = image.toString();
    // The former atlas goes before the new mode is known, because loadSheets does not touch this
    // field.
    atlas = OrbDestroyUtil::destroy(atlas);
    const std::string atlasFile = Paths::getPath("images/" + imageText + "/Animation.json");
    // An Animation.json inside the image's folder, on disk or among the assets, is what selects
    // atlas mode.
    isAnimateAtlas = GameFiles::exists(atlasFile) || platform::Assets::exists(atlasFile);

    // Needed because a file scale of 1 skips the scaling below; without this, a character loaded
    // after one of scale 6 would stay six times too large.
    scale->set(1, 1);
    updateHitbox();
    if (!image.isString()) throw rt::Error(rt::Value("The character file names no \"image\""));
    if (isAnimateAtlas) loadAtlas(imageText);
    else loadSheets(imageText);

    imageFile = imageText;
    // A size beyond a hundredfold (or not a number) would leave the sprite no finite size.
    jsonScale = fileNumber(*this, rt::getField(json, "scale"), 1, -100, 100, "scale");
    if (jsonScale != 1) {
        scale->set(jsonScale, jsonScale);
        updateHitbox();
    }

    positionArray = pairOrZero(rt::getField(json, "position"));
    cameraPosition = pairOrZero(rt::getField(json, "camera_position"));
    const rt::Value icon = rt::getField(json, "healthicon");
    // A missing icon stays null, distinct from a name; a value that is not text is turned into
    // text.
    healthIcon = icon.isNull() ? std::nullopt : std::optional<std::string>(icon.toString());
    singDuration = fileNumber(*this, rt::getField(json, "sing_duration"), 4, 0, 1000, "sing_duration");

    const rt::Value flip = rt::getField(json, "flip_x");
    // Sheets face one way, so the player's side inverts the file's flag: false on the player's
    // side flips the sprite, true there leaves it unflipped.
    set_flipX(!flip.equals(rt::Value(isPlayer)));
    const rt::Value colors = rt::getField(json, "healthbar_colors");
    // Three components are the least that make a colour; a shorter list, or none, gives the grey
    // 161, 161, 161.
    if (rt::Array* list = colors.asArray(); list && list->length() > 2) healthColorArray = rt::Ref<rt::Array>(list);
    else healthColorArray = rt::make<rt::Array>(std::initializer_list<rt::Value>{161, 161, 161});
    const rt::Value vocals = rt::getField(json, "vocals_file");
    vocalsFile = vocals.isNull() ? "" : vocals.toString();
    // Keeps the file's own flag, before the player's side is mixed in.
    originalFlipX = flip.equals(rt::Value(true));
    const rt::Value editorSide = rt::getField(json, "_editor_isPlayer");
    // Null records that the file says nothing, which differs from an explicit false.
    editorIsPlayer = editorSide.isNull() ? std::nullopt : std::optional<bool>(editorSide.toBool());

    noAntialiasing = rt::getField(json, "no_antialiasing").equals(rt::Value(true));
    // The file can only switch smoothing off; it cannot switch it on against the player's setting.
    set_antialiasing(ClientPrefs::data->antialiasing && !noAntialiasing);

    const rt::Value animations = rt::getField(json, "animations");
    animationsArray = animations.asArray() ? rt::Ref<rt::Array>(animations.asArray()) : rt::make<rt::Array>();
    // Runs over a copy of the items, so a change to animationsArray during the loop cannot
    // invalidate the iteration.
    for (const rt::Value& entry : std::vector<rt::Value>(animationsArray->items)) addFileAnimation(entry);

    // Comes last so that the atlas mirrors the final scale, flip and smoothing.
    if (isAnimateAtlas) copyAtlasValues();
}

void Character::loadSheets(const std::string& image) {
    // Splits the image text at commas: "a,b" loads sheets "a" and "b" together. Spaces are kept as
    // part of a key, and text without a comma gives one key.
    std::vector<std::string> keys;
    for (size_t start = 0;;) {
        const size_t comma = image.find(',', start);
        keys.push_back(image.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    set_frames(Paths::getMultiAtlas(keys));
}

void Character::loadAtlas(const std::string& image) {
    atlas = rt::make<VorpaOrbAnimate>();
    atlas->set_showPivot(false);
    // A failed load is logged with its stack and goes no further, so the rest of the file is still
    // applied with the atlas object in place.
    try {
        Paths::loadAnimateAtlas(atlas, rt::Value(image));
    } catch (const rt::Error& error) {
        OrbG::log->warn(rt::Value("Could not load atlas " + image + ": " + error.what()));
        for (const rt::StackFrame& frame : error.stack())
            GameLog::trace("Called from " + frame.function + " (" + frame.file + " line " + std::to_string(frame.line) + ")");
    }
}

void Character::addFileAnimation(const rt::Value& entry) {
    // One malformed entry costs only itself; the loop in loadCharacterFile goes on with the next.
    if (!entry.asRecord()) {
        DataCheck::report("characters/" + curCharacter + ".json", "an animation is " + entry.toString() + ", not an object; skipped");
        return;
    }
    const std::string anim = rt::getField(entry, "anim").toString();
    const std::string name = rt::getField(entry, "name").toString();
    // Beyond a thousand frames a second, every update would step through more frames than it shows.
    const int32_t fps = static_cast<int32_t>(fileNumber(*this, rt::getField(entry, "fps"), 24, 0, 1000, "fps"));
    const bool looped = loops(rt::getField(entry, "loop"));
    const rt::Value indices = rt::getField(entry, "indices");
    rt::Array* indexList = indices.asArray();
    // An empty list counts as no list, so the animation takes the whole prefix or symbol instead
    // of no frames.
    if (indexList && indexList->length() == 0) indexList = nullptr;
    if (isAnimateAtlas) {
        if (indexList) atlas->anim->addBySymbolIndices(anim, name, toIndices(*indexList), fps, looped);
        else atlas->anim->addBySymbol(anim, name, fps, looped);
    } else if (indexList) {
        animation->addByIndices(anim, name, rt::Ref<rt::Array>(indexList), "", fps, looped);
    } else {
        animation->addByPrefix(anim, name, fps, looped);
    }
    const rt::Value offsets = rt::getField(entry, "offsets");
    // A list shorter than two counts as no offset. The entry is added whether or not frames were
    // found for the animation.
    if (const rt::Array* pair = offsets.asArray(); pair && pair->length() >= 2)
        addOffset(anim, pair->get(0).toFloat(), pair->get(1).toFloat());
    else
        addOffset(anim, 0, 0);
}
