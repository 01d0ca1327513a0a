/*
 * Plays one animation of a splash skin over a lane, coloured by a palette of its own, and takes
 * the sprite away when the animation ends. Loading a skin first finds atlas frames, then a config
 * for them: cached, read from JSON, or scanned from the frames. Applying the config rebuilds the
 * animations and the map from splash number to animation name. A spawn reloads the skin only when
 * another is wanted, then picks the number, plays it, and sets colours, offset and speed.
 * `spawned` and `aliveTime` link the spawn to `update`, which removes a splash whose finish
 * callback will not come.
 */
#include "objects/NoteSplash.h"

#include <algorithm>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/animation/VorpaAnimationController.h"
#include "objects/Note.h"
#include "objects/NoteSplashConfig.h"
#include "orb/OrbG.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbColor.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

namespace {

// The chart's splash skin when it names one.
std::optional<std::string> chartSplashSkin() {
    if (PlayState::SONG.isNull()) return std::nullopt;
    const rt::Value skin = rt::getField(PlayState::SONG, "splashSkin");
    // A missing, non-text or empty entry counts as no choice, so callers go on to the skin from
    // the settings.
    if (!skin.isString() || skin.toString().empty()) return std::nullopt;
    return skin.toString();
}

bool chartDisablesRGB() {
    return !PlayState::SONG.isNull() && rt::getField(PlayState::SONG, "disableNoteRGB").toBool();
}

// One channel of a skin colour: whole numbers clamped to 0..255 later; anything else is 0.
int32_t channel(const rt::Value& entry, const char* name) {
    const rt::Value v = rt::getField(entry, name);
    return v.isNumber() ? rt::toInt32(v.toFloat()) : 0;
}

}  // namespace

std::string NoteSplash::defaultNoteSplash = "noteSplashes/noteSplashes";
rt::Ref<rt::StringMap> NoteSplash::configs = rt::make<rt::StringMap>();
// Least time alive, in the unit of the `elapsed` given to `update`, before a splash with nothing
// playing is removed.
double NoteSplash::buggedKillTime = 0.5;

NoteSplash::NoteSplash(double x, double y, const std::optional<std::string>& splash) : OrbSprite(rt::NoInit{}) {
    constructSprite(x, y);
    // The controller must be in place before `loadSplash`, which clears and adds animations
    // through it.
    animation = rt::make<VorpaAnimationController>(this);
    rgbShader = rt::make<PixelSplashShaderRef>();
    shader = rgbShader->shader;
    // Made once and kept, so each spawn assigns the same object and the destructor can recognise
    // it by comparison.
    onFinish_ = rt::makeFunction("onSplashFinished", 1, [this](std::span<const rt::Value>) {
        kill();
        spawned = false;
        return rt::Value();
    });
    loadSplash(splash);
}

// The finish callback points at this splash; a controller that outlives it must not call it.
NoteSplash::~NoteSplash() {
    if (animation && animation->finishCallback == onFinish_) animation->finishCallback = rt::Value();
}

// "" when the setting equals its default. Otherwise a setting of " Big Spark " gives "-big-spark";
// spaces become "-" here, while note skins use "_".
std::string NoteSplash::getSplashSkinPostfix() {
    const std::optional<std::string>& skin = ClientPrefs::data->splashSkin;
    if (skin == ClientPrefs::defaultData->splashSkin) return "";
    std::string postfix = "-" + TextUtil::toLower(TextUtil::trim(skin.value_or("")));
    std::replace(postfix.begin(), postfix.end(), ' ', '-');
    return postfix;
}

// Can be 0 when there is no lane list, so a caller must check before taking a remainder by it.
int32_t NoteSplash::laneCount() const { return Note::colArray ? Note::colArray->length() : 0; }

void NoteSplash::loadSplash(const std::optional<std::string>& splash) {
    // A null config clears the old animations before the frames they refer to are replaced.
    set_config(rt::Value());
    set_maxAnims(0);
    loadFrames(splash.value_or(chartSplashSkin().value_or(defaultNoteSplash + getSplashSkinPostfix())));

    // `texture` now names the skin `loadFrames` settled on, so a request that fell back to the
    // default uses the default's cache entry.
    const std::string path = "images/" + texture.value_or("");
    if (configs->exists(path)) {
        set_config(configs->get(path));
        set_maxAnims(NoteSplashConfig::countVariants(config));
        return;
    }
    if (Paths::fileExists(path + ".json", "TEXT")) {
        const rt::Value read = NoteSplashConfig::readJson(Paths::getTextFromFile(path + ".json").value_or("null"),
                                                          path + ".json");
        // A null result is not cached; loading goes on to the text file and the scan.
        if (!read.isNull()) {
            set_maxAnims(NoteSplashConfig::countVariants(read));
            set_config(read);
            configs->set(path, read);
            return;
        }
    }
    NoteSplashConfig::TextSkin skin;
    if (Paths::fileExists(path + ".txt", "TEXT"))
        skin = NoteSplashConfig::readText(Paths::getTextFromFile(path + ".txt").value_or(""));
    // Gives the reference below something to bind to when there is no lane list.
    const rt::Array noLanes;
    const rt::Array& lanes = Note::colArray ? *Note::colArray : noLanes;
    // The scan tests prefixes against the frames just loaded, and its count must be stored before
    // `scanConfig` reads `maxAnims`.
    set_maxAnims(NoteSplashConfig::scanVariants(skin.anim, lanes,
                                                [this](const std::string& prefix) { return checkForAnim(prefix); }));
    const rt::Value scanned = NoteSplashConfig::scanConfig(skin, lanes, maxAnims);
    set_config(scanned);
    configs->set(path, scanned);
}

// Tries the wanted skin, the default with the settings' postfix, then the plain default. `texture`
// ends as the key that loaded, or as the plain default when none did.
void NoteSplash::loadFrames(const std::string& splash) {
    for (const std::string& key : {splash, defaultNoteSplash + getSplashSkinPostfix(), defaultNoteSplash}) {
        texture = key;
        set_frames(Paths::getSparrowAtlas(key));
        if (frames) return;
    }
}

// Replaces null by a fresh config, so `config` can be read without a null check once this has run.
rt::Value NoteSplash::set_config(rt::Value value) {
    if (value.isNull()) value = NoteSplashConfig::createConfig();
    animation->clearAnimations();
    noteDataMap->clear();
    if (const rt::Record* animations = rt::getField(value, "animations").asRecord()) {
        for (const auto& [key, anim] : animations->fields()) {
            const rt::Value nameValue = rt::getField(anim, "name"), prefixValue = rt::getField(anim, "prefix");
            if (nameValue.isNull() || prefixValue.isNull()) continue;
            const std::string name = nameValue.toString(), prefix = prefixValue.toString();
            if (name.empty() || prefix.empty()) continue;
            // Only a starting rate: `applyAnimationConfig` picks another within the entry's range
            // at each spawn.
            const rt::Value highest = NoteSplashConfig::frameRates(anim)->get(1);
            const double fps = highest.isNull() ? 30 : highest.toFloat();
            const rt::Value indices = rt::getField(anim, "indices");
            if (indices.asArray() && indices.asArray()->length() > 0)
                animation->addByIndices(name, prefix, rt::Ref<rt::Array>(indices.asArray()), "", fps, false);
            else
                animation->addByPrefix(name, prefix, fps, false);
            // Two entries with the same number leave the later one in the map, though both
            // animations are added.
            noteDataMap->set(rt::getField(anim, "noteData").toInt(), name);
        }
    }
    const double size = rt::getField(value, "scale").toFloat();
    scale->set(size, size);
    config = value;
    return value;
}

// Keeps `noteData` among the numbers that exist: 2 variants of 4 lanes allow 0 to 7, so 9 wraps to
// 1. A count of 0 or less resets it to 0.
int32_t NoteSplash::set_maxAnims(int32_t value) {
    // A huge count stops at the largest index rather than wrapping.
    noteData = value > 0 ? OrbMath::wrap(noteData, 0, rt::saturatingAdd(rt::saturate<int32_t>(double(value) * laneCount()), -1)) : 0;
    return maxAnims = value;
}

bool NoteSplash::checkForAnim(const std::string& anim) {
    std::vector<rt::Ref<OrbFrame>> found;
    animation->findByPrefix(found, anim);
    return !found.empty();
}

// Returns the mapped name even when no such animation was added, so the caller can still look up
// its config entry. Playing is forced from frame 0, which restarts a reused splash.
std::optional<std::string> NoteSplash::playDefaultAnim() {
    const rt::Value name = noteDataMap->get(noteData);
    if (name.isNull()) return std::nullopt;
    if (animation->exists(name.toString())) animation->play(name.toString(), true, false, 0);
    return name.toString();
}

void NoteSplash::spawnSplashNote(double x, double y, int32_t noteData, const rt::Ref<Note>& note, bool randomize) {
    const rt::Record* splashData = note ? note->noteSplashData.get() : nullptr;
    const auto data = [&](const char* name) { return splashData ? splashData->get(name) : rt::Value(); };
    // Leaves before any state changes, so a splash already showing carries on.
    if (data("disabled").toBool()) return;
    aliveTime = 0;

    // In the editor the loaded skin stays, whatever the note or chart asks for. Elsewhere the
    // note's texture wins over the chart's skin.
    if (!inEditor) {
        const rt::Value noteSkin = data("texture");
        const std::optional<std::string> wanted =
            !noteSkin.isNull() ? std::optional<std::string>(noteSkin.toString()) : chartSplashSkin();
        if (wanted) {
            if (texture != *wanted) loadSplash(*wanted);
        } else {
            // The default skin with the settings' postfix, compared in pieces rather than built.
            const std::string postfix = getSplashSkinPostfix();
            const bool shown = texture && texture->size() == defaultNoteSplash.size() + postfix.size() &&
                               texture->starts_with(defaultNoteSplash) && texture->ends_with(postfix);
            if (!shown) loadSplash(defaultNoteSplash + postfix);
        }
    }

    setPosition(x, y);
    // An attached receptor overrides the position given by the caller.
    if (babyArrow) setPosition(babyArrow->x - 0.95 * Note::swagWidth, babyArrow->y - Note::swagWidth);

    const int32_t lanes = laneCount();
    if (note) noteData = note->noteData;
    // Numbers count through the lanes once per variant. With 4 lanes, lane 2 and variant 1 give 2
    // + 1 * 4 = 6. Without randomising, the number is used as given.
    if (randomize && maxAnims > 1 && lanes > 0)
        noteData = rt::wrapAdd(noteData % lanes, rt::wrapMul(OrbG::random->int_(0, maxAnims - 1), lanes));
    // The parameter hides the field, and `playDefaultAnim` reads the field, so it must be stored
    // first.
    this->noteData = noteData;
    const std::optional<std::string> anim = playDefaultAnim();

    // Palettes go by lane, so number 6 of 4 lanes is folded back to lane 2.
    rgbShader->copyValues(rt::Ref<RGBPalette>(choosePalette(splashData, lanes > 0 ? noteData % lanes : noteData)));

    const bool allowPixel = rt::getField(config, "allowPixel").toBool();
    if (!allowPixel) rgbShader->set_pixelAmount(1);
    else if (PlayState::get_isPixelStage()) rgbShader->set_pixelAmount(PlayState::daPixelZoom);

    // Must follow `playDefaultAnim`, because it changes the frame rate of the current animation.
    applyAnimationConfig(anim);
    animation->finishCallback = onFinish_;
    set_alpha(note ? data("a").toFloat() : ClientPrefs::data->splashAlpha);
    set_antialiasing(note ? data("antialiasing").toBool() : ClientPrefs::data->antialiasing);
    if (PlayState::get_isPixelStage() && allowPixel) set_antialiasing(false);

    spawned = true;
}

void NoteSplash::applyAnimationConfig(const std::optional<std::string>& anim) {
    const rt::Value animations = rt::getField(config, "animations");
    const rt::Value animConfig = anim && !animations.isNull() ? rt::getField(animations, *anim) : rt::Value();
    // Set afresh each time so that offsets do not add up over reuses. Entry offsets of 5 and -3
    // give 15 and 7.
    offset->set(10, 10);
    int32_t lowest = NoteSplashConfig::DEFAULT_FPS_LOW, highest = NoteSplashConfig::DEFAULT_FPS_HIGH;
    if (!animConfig.isNull()) {
        if (const rt::Array* offsets = rt::getField(animConfig, "offsets").asArray()) {
            offset->set_x(offset->x + offsets->get(0).toFloat());
            offset->set_y(offset->y + offsets->get(1).toFloat());
        }
        const rt::Ref<rt::Array> fps = NoteSplashConfig::frameRates(animConfig);
        lowest = std::max(0, fps->get(0).toInt());
        highest = std::max(0, fps->get(1).toInt());
    }
    if (const rt::Ref<OrbAnimation> current = animation->get_curAnim())
        current->set_frameRate(OrbG::random->int_(lowest, highest));
}

// Returns null when the splash is not to be recoloured. Otherwise the palette belongs to this
// splash and is overwritten by the next call, so callers copy its values.
RGBPalette* NoteSplash::choosePalette(const rt::Record* noteSplashData, int32_t lane) {
    if (!rt::getField(config, "allowRGB").toBool()) return nullptr;
    const rt::Ref<RGBPalette> shared = Note::initializeGlobalRGBShader(lane);
    const bool fromNote = noteSplashData != nullptr;
    const auto data = [&](const char* name) { return fromNote ? noteSplashData->get(name) : rt::Value(); };
    // The editor ignores the note's and the chart's switches, but the config's `allowRGB` above
    // still counts there.
    if (!inEditor && ((fromNote && !data("useRGBShader").toBool()) || chartDisablesRGB())) return nullptr;

    if (!palette_) {
        palette_ = rt::make<RGBPalette>();
        initialPalette_ = rt::make<RGBPalette>();
    }
    RGBPalette* const palette = palette_.get();
    // Slots that nothing below sets get their initial colour, not one left from the previous
    // spawn.
    palette->copyValues(initialPalette_);
    if (fromNote && data("useGlobalShader").toBool() && !inEditor) {
        // Copied rather than returned, so later writes to this splash's palette cannot recolour
        // the lane's notes.
        palette->copyValues(shared);
        return palette;
    }
    uint32_t (RGBPalette::*const slots[])(uint32_t) = {&RGBPalette::set_r, &RGBPalette::set_g, &RGBPalette::set_b};
    // A null entry takes the lane's colour from the settings. A list of two entries leaves the
    // third slot at its initial value, and no list at all means the lane's shared palette.
    if (const rt::Array* rgb = rt::getField(config, "rgb").asArray()) {
        const rt::Ref<rt::Array>& setting =
            PlayState::get_isPixelStage() ? ClientPrefs::data->arrowRGBPixel : ClientPrefs::data->arrowRGB;
        const rt::Array* laneColors = setting ? setting->get(lane).asArray() : nullptr;
        for (int32_t i = 0; i < std::min(rgb->length(), 3); ++i) {
            const rt::Value entry = rgb->get(i);
            if (!entry.isNull())
                (palette->*slots[i])(uint32_t(
                    OrbColor::fromRGB(channel(entry, "r"), channel(entry, "g"), channel(entry, "b"))));
            else if (laneColors)
                (palette->*slots[i])(uint32_t(laneColors->get(i).toInt()));
        }
    } else {
        palette->copyValues(shared);
    }
    // Applied last, so the note's colours win over the skin's. -1 leaves a slot alone, while 0 is
    // a colour and replaces it.
    if (fromNote) {
        const char* const names[] = {"r", "g", "b"};
        for (size_t i = 0; i < 3; ++i)
            if (const rt::Value color = data(names[i]); color.toInt() != -1)
                (palette->*slots[i])(uint32_t(color.toInt()));
    }
    return palette;
}

void NoteSplash::update(double elapsed) {
    if (spawned) {
        aliveTime += elapsed;
        // A spawn that found nothing to play leaves the previous, finished animation current;
        // it would never call the finish callback again.
        const rt::Ref<OrbAnimation>& current = animation->_curAnim;
        // Both conditions are needed: a long animation still playing after this time is left to
        // its finish callback.
        if ((!current || current->finished) && aliveTime >= buggedKillTime) {
            kill();
            spawned = false;
        }
    }
    // Follows the receptor each frame; clearing `copyX` or `copyY` leaves that axis to whoever
    // sets it.
    if (babyArrow) {
        if (copyX) x = babyArrow->x - 0.95 * Note::swagWidth;
        if (copyY) y = babyArrow->y - Note::swagWidth;
    }
    OrbSprite::update(elapsed);
}

RT_REFLECT(NoteSplash, "objects.NoteSplash", OrbSprite) {
    using C = NoteSplash;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt);
    });
    r.field("rgbShader", &C::rgbShader);
    r.field("texture", &C::texture);
    // Writing `config` or `maxAnims` by name runs the setter, which rebuilds the animations or
    // wraps `noteData`. `noteData` itself is a plain field, so a value written to it is not
    // wrapped.
    r.property("config", &C::config, nullptr, &C::set_config);
    r.field("babyArrow", &C::babyArrow);
    r.field("noteData", &C::noteData);
    r.field("copyX", &C::copyX);
    r.field("copyY", &C::copyY);
    r.field("inEditor", &C::inEditor);
    r.field("spawned", &C::spawned);
    r.field("noteDataMap", &C::noteDataMap);
    r.property("maxAnims", &C::maxAnims, nullptr, &C::set_maxAnims);
    r.field("aliveTime", &C::aliveTime);
    r.method("loadSplash", &C::loadSplash, {rt::Value()});
    r.method("spawnSplashNote", &C::spawnSplashNote, {0.0, 0.0, 0, rt::Value(), true});
    r.method("playDefaultAnim", &C::playDefaultAnim);
    r.method("checkForAnim", &C::checkForAnim);
    r.method("set_config", &C::set_config);
    r.method("set_maxAnims", &C::set_maxAnims);
    r.method("update", &C::update);
    r.staticField("configs", &C::configs);
    r.staticField("defaultNoteSplash", &C::defaultNoteSplash);
    r.staticField("buggedKillTime", &C::buggedKillTime);
    r.staticMethod("createConfig", &NoteSplashConfig::createConfig);
    r.staticMethod("getSplashSkinPostfix", &C::getSplashSkinPostfix);
    r.staticMethod("addAnimationToConfig", &NoteSplashConfig::addAnimationToConfig);
}
