/*
 * Builds the notes of a chart, dresses them in a skin and moves, judges and clips them during a
 * song. Held notes are chains of separate pieces: each starts as the end cap and becomes a
 * stretched body when the next piece is constructed with it as prevNote. set_texture leads to
 * reloadNote, which picks the sheet and adds the lane's animations. During play, update sets the
 * hit flags from the song position, followStrumNote places the note, and clipToStrumNote cuts off
 * the part already past. Colour palettes and the last found skin are shared between notes through
 * static members.
 */
#include "objects/Note.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/GameLog.h"
#include "backend/NoteTypesConfig.h"
#include "objects/StrumNote.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/animation/VorpaAnimationController.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/math/OrbRect.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/PlayState.h"

namespace {

rt::Ref<rt::Array> strings(std::initializer_list<const char*> items) {
    auto list = rt::make<rt::Array>();
    for (const char* item : items) list->push(item);
    return list;
}

// A field of the loaded chart, null when no chart is loaded.
rt::Value chartField(rt::Name name) {
    // Lets notes be built without a chart: a field then reads as null, which callers treat as not
    // set.
    return PlayState::SONG.isNull() ? rt::Value() : rt::getField(PlayState::SONG, name);
}

// Cells of a pixel skin whose image is missing: the sizes of the standard pixel sheets.
constexpr int32_t kPixelNoteCell = 17;
constexpr int32_t kPixelSustainCellWidth = 7, kPixelSustainCellHeight = 6;

const rt::Name kSongSpeed("songSpeed");
const rt::Name kDisableNoteRGB("disableNoteRGB");
const rt::Name kArrowSkin("arrowSkin");
const rt::Name kSplashSkin("splashSkin");
const rt::Name kSplashTexture("texture");

// The frames of a skin's sheet: those already read for its image, as the sheet reader would give
// them, without looking for the description on disk again; else the sheet as read by the reader.
rt::Ref<OrbAtlasFrames> skinFrames(const std::string& skin) {
    if (const rt::Ref<OrbGraphic> image = Paths::image(skin))
        if (rt::Ref<OrbAtlasFrames> read = OrbAtlasFrames::findFrame(image)) return read;
    return Paths::getSparrowAtlas(skin);
}

}  // namespace

rt::Ref<rt::Array> Note::defaultNoteTypes =
    strings({"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"});
// One palette per lane, filled on first use by initializeGlobalRGBShader.
rt::Ref<rt::Array> Note::globalRgbShaders = rt::make<rt::Array>();
int32_t Note::SUSTAIN_SIZE = 44;
// Distance between lanes in pixels: lane 2 stands 224 to the right of lane 0.
double Note::swagWidth = 112.0;
rt::Ref<rt::Array> Note::colArray = strings({"purple", "blue", "green", "red"});
std::string Note::defaultNoteSkin = "noteSkins/NOTE_assets";
// Name of the skin whose image was found last. While the same skin is wanted, reloadNote skips the
// file check; destroy clears the name so that the next reload looks again.
std::optional<std::string> Note::_lastValidChecked;

// Passes the tag on and runs none of the set-up of the constructor below.
Note::Note(rt::NoInit) : OrbSprite(rt::NoInit{}) {}

// The base is left unset and then set up by constructSprite in the body, where Note's own
// overrides are in force; during the base's constructor they would not be. The splash record
// exists before the body runs.
Note::Note(double strumTime, int32_t noteData, rt::Ref<Note> prevNote, bool sustainNote, bool inEditor,
           const rt::Value& createdFrom)
    : OrbSprite(rt::NoInit{}), noteSplashData(newSplashData()) {
    constructSprite(0, 0);
    set_antialiasing(ClientPrefs::data->antialiasing);
    const rt::Value from = createdFrom.isNull() ? rt::Value(PlayState::instance) : createdFrom;
    // A note without a predecessor points to itself, so prevNote can be followed without a null
    // check until destroy. It also becomes its own nextNote until the following note is built on
    // it.
    this->prevNote = prevNote ? prevNote : rt::Ref<Note>(this);
    isSustainNote = sustainNote;
    this->inEditor = inEditor;
    // The chart editor makes a sprite for every note of a chart and draws those of the sections
    // shown.
    framesCopiedWhenDrawn = inEditor;
    // The position is computed from the song time, so the sprite's velocity motion is not needed.
    set_moves(false);

    x += (ClientPrefs::data->middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X) + 50;
    // Keeps the note far above the playfield until followStrumNote gives it a real position.
    y -= 2000;
    // The editor shows the chart's own times; the player's offset applies only in play.
    this->strumTime = strumTime + (inEditor ? 0 : ClientPrefs::data->noteOffset);
    this->noteData = noteData;

    // A negative lane means a note without a place on the strums: it gets no shader, skin or
    // animation. The shader has to exist before the texture is set, because reloadNote may switch
    // it off.
    if (noteData > -1) {
        rgbShader = rt::make<RGBShaderReference>(this, initializeGlobalRGBShader(noteData));
        if (chartField(kDisableNoteRGB).toBool()) rgbShader->set_enabled(false);
        // The empty name leaves the choice to reloadNote: the chart's skin, else the default one.
        set_texture("");
        x += swagWidth * noteData;
        if (!isSustainNote && noteData < colArray->length()) animation->play(wrappedLaneColor(noteData) + "Scroll");
    }

    const bool pixel = PlayState::get_isPixelStage();
    if (isSustainNote) {
        set_alpha(0.6);
        // followStrumNote rewrites alpha from the strum's, so the 0.6 has to be kept as a factor
        // too.
        multAlpha = 0.6;
        hitsoundDisabled = true;
        if (ClientPrefs::data->downScroll) set_flipY(true);
        // Together with the subtraction below, this shifts the piece by half the change in width,
        // so it stays centred: going from 110 to 36 wide moves it by 55 - 18 = 37.
        offsetX += width / 2;
        copyAngle = false;
        animation->play(wrappedLaneColor(noteData) + "holdend");
        updateHitbox();
        offsetX -= width / 2;
        if (pixel) offsetX += 30;

        Note& previous = *this->prevNote;
        // This piece is now the end of the hold, so the one before it turns into a body and is
        // stretched to reach here.
        if (previous.isSustainNote) {
            previous.animation->play(wrappedLaneColor(previous.noteData) + "hold");
            // A step of 150 ms at song speed 2 gives 1.5 * 1.05 * 2 = 3.15. Faster songs need
            // longer bodies because notes then lie further apart, as followStrumNote's distance
            // shows.
            previous.scale->y *= Conductor::stepCrochet / 100 * 1.05;
            if (!from.isNull()) {
                const rt::Value speed = rt::getField(from, kSongSpeed);
                if (!speed.isNull()) previous.scale->y *= speed.toFloat();
            }
            if (pixel) {
                previous.scale->y *= 1.19;
                previous.scale->y *= 6 / height;
            }
            previous.updateHitbox();
        }
        if (pixel) {
            // reloadNote keeps the vertical scale of sustains, so the pixel zoom is applied here.
            // It has to follow the previous piece's stretch, which divides by this piece's height
            // before the zoom.
            scale->y *= PlayState::daPixelZoom;
            updateHitbox();
        }
        // Removes the early half of the window in update: a piece can be hit only once its own
        // time has come.
        earlyHitMult = 0;
    } else {
        centerOffsets();
        centerOrigin();
    }
    x += offsetX;
    // Last, so that a construction that fails leaves no link to it in the previous note.
    this->prevNote->nextNote = this;
}

rt::Ref<OrbAnimationController> Note::newAnimationController() {
    return rt::make<VorpaAnimationController>(this);
}

rt::Ref<rt::Record> Note::newSplashData() {
    // Every note makes one, so the names are looked up once.
    static const rt::Name useGlobalShader("useGlobalShader"), useRGBShader("useRGBShader"),
        antialiasing("antialiasing"), disabled("disabled"), r("r"), g("g"), b("b"), a("a");
    // Made from a list of the exact size: the record's storage is one block, not grown field by field.
    return rt::make<rt::Record>(std::vector<std::pair<rt::Name, rt::Value>>{
        {useGlobalShader, false},
        {useRGBShader, !chartField(kDisableNoteRGB).toBool()},
        {antialiasing, !PlayState::get_isPixelStage()},
        {disabled, false},
        {kSplashTexture, rt::Value()},
        {r, -1},
        {g, -1},
        {b, -1},
        {a, ClientPrefs::data->splashAlpha},
    });
}

// Null for a lane without a colour name; the animation loaders then add nothing.
std::optional<std::string> Note::laneColor(int32_t lane) {
    const rt::Value name = colArray->get(lane);
    return name.isNull() ? std::nullopt : std::optional<std::string>(name.toString());
}

std::string Note::wrappedLaneColor(int32_t lane) {
    // With four colours lane 5 wraps to 1, "blue". An empty list skips the modulo, which would
    // divide by zero.
    const int32_t count = colArray->length();
    return colArray->get(count > 0 ? lane % count : lane).toString();
}

void Note::update(double elapsed) {
    OrbSprite::update(elapsed);
    const double position = Conductor::songPosition, zone = Conductor::safeZoneOffset;
    if (mustPress) {
        // With a zone of 160, both factors 1 and the song at 1000, notes between 840 and 1160 can
        // be hit. tooLate uses the plain zone without lateHitMult, and is not taken back here.
        canBeHit = strumTime > position - zone * lateHitMult && strumTime < position + zone * earlyHitMult;
        if (strumTime < position - zone && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        // Notes the player need not press count as hit when their time comes. A sustain piece also
        // needs its predecessor hit and must not be an ignored note, so a hold does not start in
        // the middle.
        if (!wasGoodHit && strumTime <= position && (!isSustainNote || (prevNote->wasGoodHit && !ignoreNote)))
            wasGoodHit = true;
    }
    // Missed notes are dimmed, while a note already fainter than 0.3 is not brightened. The editor
    // leaves them as they are.
    if (tooLate && !inEditor && alpha > 0.3) set_alpha(0.3);
}

void Note::destroy() {
    OrbSprite::destroy();
    _lastValidChecked = "";
    // Notes of a chain refer to each other, and a first note to itself; cutting the links keeps
    // them from holding one another alive.
    prevNote = nullptr;
    nextNote = nullptr;
    parent = nullptr;
    if (rt::Array* pieces = tail.peek()) pieces->items.clear();
}

rt::Ref<OrbRect> Note::set_clipRect(rt::Ref<OrbRect> rect) {
    clipRect = rect;
    // Setting the current frame again applies the rectangle. clipToStrumNote changes the same
    // rectangle object in place, so a comparison of references would not notice the change. An
    // index outside the sheet gives no frame.
    if (frames) {
        const int32_t index = animation ? animation->frameIndex : -1;
        const bool inside = index >= 0 && size_t(index) < frames->frames.size();
        set_frame(inside ? frames->frames[size_t(index)] : nullptr);
    }
    return rect;
}

void Note::followStrumNote(StrumNote* myStrum, double, double songSpeed) {
    const StrumNote& strum = rt::deref(myStrum);
    const double direction = strum.direction;
    const bool downScroll = strum.downScroll;

    // Pixels from the strum: 400 ms ahead at speed 2 is 0.45 * -400 * 2 = -360. Upscroll turns the
    // sign, so at direction 90 the note stands 360 below the strum, and in downscroll 360 above.
    distance = 0.45 * (Conductor::songPosition - strumTime) * songSpeed * multSpeed;
    if (!downScroll) distance = -distance;
    const double radians = direction * std::numbers::pi / 180;
    // Direction 90 is the upright case and adds no rotation.
    if (copyAngle) set_angle(direction - 90 + strum.angle + offsetAngle);
    if (copyAlpha) set_alpha(strum.alpha * multAlpha);
    if (copyX) x = strum.x + offsetX + std::cos(radians) * distance;
    if (copyY) {
        y = strum.y + offsetY + correctionOffset + std::sin(radians) * distance;
        if (downScroll && isSustainNote) {
            if (PlayState::get_isPixelStage()) y -= PlayState::daPixelZoom * 9.5;
            // In downscroll a piece has to extend upwards from its place, so it is raised by its
            // drawn height less half a lane: a frame 44 high at scale 3 moves up 132 - 56 = 76.
            y -= frameHeight * scale->y - swagWidth / 2;
        }
    }
}

void Note::clipToStrumNote(StrumNote* myStrum) {
    const StrumNote& strum = rt::deref(myStrum);
    if (!mustPress && ignoreNote) return;
    // A piece is cut once it was hit, or when the one before was hit and this one is outside its
    // window. Otherwise it passes the strum whole, which shows it as missed.
    if (!wasGoodHit && !(prevNote->wasGoodHit && !canBeHit)) return;
    const bool downScroll = strum.downScroll;
    const double center = strum.y + offsetY + swagWidth / 2;

    // The rectangle counts unscaled frame pixels, hence the divisions by scale below. An existing
    // one is reused.
    const rt::Ref<OrbRect> rect = clipRect ? clipRect : rt::make<OrbRect>(0, 0, frameWidth, frameHeight);
    if (downScroll) {
        // With y 300, height 200, centre 400, scale 2 and no offset, the visible height is 50. It
        // is taken from the end of the frame, because downscroll sustains are flipped vertically.
        if (y - offset->y * scale->y + height >= center) {
            rect->width = frameWidth;
            rect->height = (center - y) / scale->y;
            rect->y = frameHeight - rect->height;
        }
    } else if (y + offset->y * scale->y <= center) {
        // With y 350, height 200, centre 400, scale 2 and no offset, the first 25 frame pixels are
        // cut and 75 remain.
        rect->y = (center - y) / scale->y;
        rect->width = width / scale->x;
        rect->height = height / scale->y - rect->y;
    }
    set_clipRect(rect);
}

void Note::resizeByRatio(double ratio) {
    const rt::Ref<OrbAnimation> current = animation ? animation->get_curAnim() : nullptr;
    // Only hold bodies stretch with the speed; heads and end caps, whose animation names end in
    // "end", keep their shape.
    if (!isSustainNote || !current || (current->name && current->name->ends_with("end"))) return;
    scale->y *= ratio;
    updateHitbox();
}

double Note::set_multSpeed(double value) {
    // The ratio needs the old factor, so the resize comes before the assignment: from 1 to 1.5
    // makes a body half as long again.
    resizeByRatio(value / multSpeed);
    multSpeed = value;
    return value;
}

std::optional<std::string> Note::set_noteType(std::optional<std::string> value) {
    // Splash texture and lane colours go back to their defaults even when the type is unchanged,
    // and before the type's own values, which would otherwise be overwritten.
    noteSplashData->set(kSplashTexture, PlayState::SONG.isNull() ? rt::Value("noteSplashes/noteSplashes")
                                                                 : rt::getField(PlayState::SONG, kSplashSkin));
    if (rgbShader) defaultRGB();
    if (noteData <= -1 || value == noteType) return value;

    if (value == "Alt Animation") {
        animSuffix = "-alt";
    } else if (value == "Hurt Note") {
        // Reads mustPress, so the note's side has to be set before its type.
        ignoreNote = mustPress;
        // Present here, because notes with a lane of 0 or more get their shader in the
        // constructor.
        RGBShaderReference& colors = rt::deref(rgbShader);
        colors.set_r(0xFF101010);
        colors.set_g(0xFFFF0000);
        colors.set_b(0xFF990022);
        // The splash uses red and near-black the other way round from the note. The casts fit the
        // colours into the record's signed integers.
        noteSplashData->set("r", int32_t(0xFFFF0000));
        noteSplashData->set("g", int32_t(0xFF101010));
        noteSplashData->set("texture", "noteSplashes/noteSplashes-electric");
        lowPriority = true;
        missHealth = isSustainNote ? 0.25 : 0.1;
        hitCausesMiss = true;
        hitsound = "cancelMenu";
        hitsoundChartEditor = false;
    } else if (value == "GF Sing") {
        gfNote = true;
    } else if (value == "No Animation") {
        noAnimation = true;
        noMissAnimation = true;
    }
    // Runs after the built-in settings, so a type's configuration can override them.
    if (value && value->size() > 1) NoteTypesConfig::applyNoteTypeData(this, *value);
    // The result is not used; the call loads an unusual hit sound now instead of at the moment of
    // the hit.
    if (hitsound != "hitsound" && get_hitsoundVolume() > 0) Paths::sound(hitsound);
    noteType = value;
    return value;
}

double Note::get_hitsoundVolume() const {
    // The player's own volume wins when it is above 0. With hit sounds turned off, the note's
    // volume counts only if it is forced, else the result is 0.
    if (ClientPrefs::data->hitsoundVolume > 0) return ClientPrefs::data->hitsoundVolume;
    return hitsoundForce ? hitsoundVolume : 0;
}

std::optional<std::string> Note::set_texture(std::optional<std::string> value) {
    // An unchanged name skips the reload, which replaces frames and animations.
    if (value != texture) reloadNote(value);
    texture = value;
    return value;
}

// Picks a skin, loads its sheet as pixel cells or as an atlas, and adds the lane's animations
// again. The running animation and a sustain's stretch are saved first and restored at the end,
// since loading new frames resets them.
void Note::reloadNote(std::optional<std::string> textureName, std::optional<std::string> postfixName) {
    const std::string given = textureName.value_or(""), postfix = postfixName.value_or("");
    // The skin's name is built only when it is not one held already: most notes take the default
    // skin, or the chart's, as it is.
    std::string built, chartSkin;
    const std::string* base = &built;
    if (given.empty()) {
        // The chart's skin is taken without the given postfix; only the default and an explicitly
        // named skin receive it.
        const rt::Value arrowSkin = chartField(kArrowSkin);
        if (arrowSkin.isString()) chartSkin = arrowSkin.toString();
        if (!chartSkin.empty()) base = &chartSkin;
        else if (postfix.empty()) base = &defaultNoteSkin;
        else built = defaultNoteSkin + postfix;
    } else {
        built = given + postfix;
        // An explicitly named texture is shown in its own colours.
        if (rgbShader) rgbShader->set_enabled(false);
    }

    const std::optional<std::string> playing = animation ? animation->get_name() : std::nullopt;
    const double lastScaleY = scale->y;
    std::string skinPostfix = getNoteSkinPostfix();
    const bool pixel = PlayState::get_isPixelStage();
    const std::string folder = pixel ? "pixelUI/" : "";
    // The skin with the setting's postfix, when its image is found (or was found last time).
    std::string custom;
    if (!skinPostfix.empty()) custom = *base + skinPostfix;
    const std::string& customSkin = skinPostfix.empty() ? *base : custom;
    const bool found =
        customSkin == _lastValidChecked || Paths::fileExists("images/" + folder + customSkin + ".png", "IMAGE");
    if (found) {
        if (customSkin != _lastValidChecked) _lastValidChecked = customSkin;
    } else {
        // The pixel key below adds the postfix again, so it has to go when the postfixed image was
        // not found.
        skinPostfix.clear();
    }
    const std::string& skin = found ? customSkin : *base;
    const std::string& skinPixel = *base;

    if (pixel) {
        // "ENDS" stands before the postfix, so the key is put together from the plain skin name
        // and not from the postfixed one.
        const std::string key = "pixelUI/" + skinPixel + (isSustainNote ? "ENDS" : "") + skinPostfix;
        const int32_t rows = isSustainNote ? 2 : 5;
        int32_t cellWidth = isSustainNote ? kPixelSustainCellWidth : kPixelNoteCell;
        int32_t cellHeight = isSustainNote ? kPixelSustainCellHeight : kPixelNoteCell;
        rt::Ref<OrbGraphic> image = Paths::image(key);
        if (image) {
            // Four columns, one per lane: a head sheet of 68 by 85 has five rows of 17 by 17
            // cells, a sustain sheet of 28 by 12 has two rows of 7 by 6.
            cellWidth = image->width / 4;
            cellHeight = image->height / rows;
        } else {
            // Without its image the note keeps the standard cell size, drawn empty.
            GameLog::trace("Pixel note image not found: images/" + key + ".png");
            makeGraphic(cellWidth * 4, cellHeight * rows, 0x00000000);
            image = graphic;
        }
        if (isSustainNote) originalHeight = image->height / 2.0;
        loadGraphic(rt::Value(image), true, cellWidth, cellHeight);
        setGraphicSize(std::trunc(width * PlayState::daPixelZoom));
        loadPixelNoteAnims();
        set_antialiasing(false);
        if (isSustainNote) {
            // Takes back the previous correction before adding the new one, so repeated reloads do
            // not add up. A cell 7 wide needs none; one 9 wide at zoom 6 gives 2 * 3 = 6.
            offsetX += _lastNoteOffX;
            _lastNoteOffX = (width - 7) * (PlayState::daPixelZoom / 2);
            offsetX -= _lastNoteOffX;
        }
    } else {
        set_frames(skinFrames(skin));
        loadNoteAnims();
        if (!isSustainNote) {
            centerOffsets();
            centerOrigin();
        }
    }
    // The stretch made for the song speed has to survive a change of skin.
    if (isSustainNote) scale->y = lastScaleY;
    updateHitbox();
    if (playing) animation->play(playing, true);
}

void Note::loadNoteAnims() {
    const std::optional<std::string> color = laneColor(noteData);
    if (!color) return;
    if (isSustainNote) {
        // The spelling has to match the frame names of the sheets that use it, so it must stay as
        // written. Sheets without such frames are passed over.
        attemptToAddAnimationByPrefix("purpleholdend", "pruple end hold", 24, true);
        animation->addByPrefix(*color + "holdend", *color + " hold end", 24, true);
        animation->addByPrefix(*color + "hold", *color + " hold piece", 24, true);
    } else {
        // The 0 begins the frame number: "purple0" matches "purple0000" but not "purple hold
        // piece0000".
        animation->addByPrefix(*color + "Scroll", *color + "0");
    }
    // Scales by 0.7: a frame 160 wide becomes 112, the width of one lane.
    setGraphicSize(std::trunc(width * 0.7));
    updateHitbox();
}

void Note::loadPixelNoteAnims() {
    const std::optional<std::string> color = laneColor(noteData);
    if (!color) return;
    const auto cell = [](int32_t index) { return rt::make<rt::Array>(std::initializer_list<rt::Value>{index}); };
    if (isSustainNote) {
        // Cells count row by row in four columns, so adding 4 means the second row: lane 2 has its
        // end cap in cell 6 and its body in cell 2. Heads also use the second row.
        animation->add(*color + "holdend", cell(noteData + 4), 24, true);
        animation->add(*color + "hold", cell(noteData), 24, true);
    } else {
        animation->add(*color + "Scroll", cell(noteData + 4), 24, true);
    }
}

void Note::attemptToAddAnimationByPrefix(const std::string& name, const std::string& prefix, double framerate,
                                         bool doLoop) {
    std::vector<rt::Ref<OrbFrame>> found;
    // Looking first avoids asking the controller for an animation that has no frames.
    animation->findByPrefix(found, prefix, false);
    if (!found.empty()) animation->addByPrefix(name, prefix, framerate, doLoop);
}

// Puts the lane's configured colours back. The shader must exist, which set_noteType checks before
// calling.
void Note::defaultRGB() {
    const std::array<uint32_t, 3> colors = settingColors(noteData);
    RGBShaderReference& reference = rt::deref(rgbShader);
    reference.set_r(colors[0]);
    reference.set_g(colors[1]);
    reference.set_b(colors[2]);
}

std::string Note::getNoteSkinPostfix() {
    const std::optional<std::string>& skin = ClientPrefs::data->noteSkin;
    // The default choice needs no postfix. Otherwise the setting's name becomes a file-name part:
    // " My Skin " gives "-my_skin".
    if (skin == ClientPrefs::defaultData->noteSkin) return "";
    std::string postfix = "-" + TextUtil::toLower(TextUtil::trim(skin.value_or("")));
    for (char& c : postfix)
        if (c == ' ') c = '_';
    return postfix;
}

std::array<uint32_t, 3> Note::settingColors(int32_t lane) {
    constexpr std::array<uint32_t, 3> fallback{0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const rt::Ref<rt::Array>& setting =
        PlayState::get_isPixelStage() ? ClientPrefs::data->arrowRGBPixel : ClientPrefs::data->arrowRGB;
    const rt::Array* entry = setting ? setting->get(lane).asArray() : nullptr;
    if (!entry || lane < 0 || lane > entry->length()) return fallback;
    if (entry->length() == 0) {
        // An empty list would make the lane black; it is reported and the lane keeps its defaults.
        GameLog::trace("Note colours of lane " + std::to_string(lane) + " are empty; using the defaults");
        return fallback;
    }
    // Colours are held as signed integers, and the cast restores their bits: -65536 becomes
    // 0xFFFF0000.
    return {uint32_t(entry->get(0).toInt()), uint32_t(entry->get(1).toInt()), uint32_t(entry->get(2).toInt())};
}

bool Note::sharesPalette(int32_t lane) {
    const rt::Ref<rt::Array>& setting =
        PlayState::get_isPixelStage() ? ClientPrefs::data->arrowRGBPixel : ClientPrefs::data->arrowRGB;
    // A lane is cached only within the lanes already known from the colour names, the setting or
    // the cache. A stray high lane number therefore cannot make the cache grow to its size.
    const int32_t lanes = std::max({rt::deref(colArray).length(), setting ? setting->length() : 0,
                                    globalRgbShaders->length()});
    return lane < lanes;
}

rt::Ref<RGBPalette> Note::initializeGlobalRGBShader(int32_t noteData) {
    // The settings are read only while the lane has no palette yet; later changes of the colours
    // do not reach one already cached. A lane beyond the shared ones gets a new palette on each
    // call.
    if (!globalRgbShaders->get(noteData).as<RGBPalette>()) {
        auto palette = rt::make<RGBPalette>();
        const std::array<uint32_t, 3> colors = settingColors(noteData);
        palette->set_r(colors[0]);
        palette->set_g(colors[1]);
        palette->set_b(colors[2]);
        if (!sharesPalette(noteData)) return palette;
        globalRgbShaders->set(noteData, palette);
    }
    return globalRgbShaders->get(noteData).as<RGBPalette>();
}

// Publishes the members to scripts under these names, so the strings have to stay as they are even
// if a member is renamed.
RT_REFLECT(Note, "objects.Note", OrbSprite) {
    using C = Note;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.integer(1), a.object<Note>(2), a.flag(3), a.flag(4), a.value(5));
    });
    r.field("extraData", &C::extraData);
    r.field("strumTime", &C::strumTime);
    r.field("noteData", &C::noteData);
    r.field("mustPress", &C::mustPress);
    r.field("canBeHit", &C::canBeHit);
    r.field("tooLate", &C::tooLate);
    r.field("wasGoodHit", &C::wasGoodHit);
    r.field("missed", &C::missed);
    r.field("ignoreNote", &C::ignoreNote);
    r.field("hitByOpponent", &C::hitByOpponent);
    r.field("noteWasHit", &C::noteWasHit);
    r.field("prevNote", &C::prevNote);
    r.field("nextNote", &C::nextNote);
    r.field("spawned", &C::spawned);
    r.field("tail", &C::tail);
    r.field("parent", &C::parent);
    r.field("blockHit", &C::blockHit);
    r.field("sustainLength", &C::sustainLength);
    r.field("isSustainNote", &C::isSustainNote);
    // Registered with its setter, as are multSpeed and texture, so that a script's assignment also
    // applies the type, stretch or skin.
    r.property("noteType", &C::noteType, nullptr, &C::set_noteType);
    r.field("eventName", &C::eventName);
    r.field("eventLength", &C::eventLength);
    r.field("eventVal1", &C::eventVal1);
    r.field("eventVal2", &C::eventVal2);
    r.field("rgbShader", &C::rgbShader);
    r.field("inEditor", &C::inEditor);
    r.field("animSuffix", &C::animSuffix);
    r.field("gfNote", &C::gfNote);
    r.field("earlyHitMult", &C::earlyHitMult);
    r.field("lateHitMult", &C::lateHitMult);
    r.field("lowPriority", &C::lowPriority);
    r.field("noteSplashData", &C::noteSplashData);
    r.field("offsetX", &C::offsetX);
    r.field("offsetY", &C::offsetY);
    r.field("offsetAngle", &C::offsetAngle);
    r.field("multAlpha", &C::multAlpha);
    r.property("multSpeed", &C::multSpeed, nullptr, &C::set_multSpeed);
    r.field("copyX", &C::copyX);
    r.field("copyY", &C::copyY);
    r.field("copyAngle", &C::copyAngle);
    r.field("copyAlpha", &C::copyAlpha);
    r.field("hitHealth", &C::hitHealth);
    r.field("missHealth", &C::missHealth);
    r.field("rating", &C::rating);
    r.field("ratingMod", &C::ratingMod);
    r.field("ratingDisabled", &C::ratingDisabled);
    r.property("texture", &C::texture, nullptr, &C::set_texture);
    r.field("noAnimation", &C::noAnimation);
    r.field("noMissAnimation", &C::noMissAnimation);
    r.field("hitCausesMiss", &C::hitCausesMiss);
    r.field("distance", &C::distance);
    r.field("hitsoundDisabled", &C::hitsoundDisabled);
    r.field("hitsoundChartEditor", &C::hitsoundChartEditor);
    r.field("hitsoundForce", &C::hitsoundForce);
    // Reading goes through the getter, so a script sees the volume in effect and not the stored
    // number.
    r.property("hitsoundVolume", &C::hitsoundVolume, &C::get_hitsoundVolume, nullptr);
    r.field("hitsound", &C::hitsound);
    r.field("_lastNoteOffX", &C::_lastNoteOffX);
    r.field("originalHeight", &C::originalHeight);
    r.field("correctionOffset", &C::correctionOffset);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
    r.method("set_clipRect", &C::set_clipRect);
    r.method("followStrumNote", &C::followStrumNote, {1.0});
    r.method("clipToStrumNote", &C::clipToStrumNote);
    r.method("resizeByRatio", &C::resizeByRatio);
    // The braces hold the defaults for arguments a script leaves out; here both names are empty,
    // which selects the chart's or the default skin.
    r.method("reloadNote", &C::reloadNote, {"", ""});
    r.method("loadNoteAnims", &C::loadNoteAnims);
    r.method("loadPixelNoteAnims", &C::loadPixelNoteAnims);
    r.method("attemptToAddAnimationByPrefix", &C::attemptToAddAnimationByPrefix, {24.0, true});
    r.method("defaultRGB", &C::defaultRGB);
    r.staticField("defaultNoteTypes", &C::defaultNoteTypes);
    r.staticField("globalRgbShaders", &C::globalRgbShaders);
    r.staticField("SUSTAIN_SIZE", &C::SUSTAIN_SIZE);
    r.staticField("swagWidth", &C::swagWidth);
    r.staticField("colArray", &C::colArray);
    r.staticField("defaultNoteSkin", &C::defaultNoteSkin);
    r.staticField("_lastValidChecked", &C::_lastValidChecked);
    r.staticMethod("getNoteSkinPostfix", &C::getNoteSkinPostfix);
    r.staticMethod("initializeGlobalRGBShader", &C::initializeGlobalRGBShader);
}
