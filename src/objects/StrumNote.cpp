/*
 * Runs a receptor: picks its skin, loads it as a pixel grid or a Sparrow atlas, and plays its
 * static, pressed and confirm animations. A texture change goes through set_texture to reloadNote,
 * which rebuilds the animations under the same names for either kind of sheet. playAnim is the
 * common way to switch animation, and it also recentres the sprite and switches the recolouring.
 * update brings the receptor back to static when the resetAnim countdown runs out.
 */
#include "objects/StrumNote.h"

#include <cmath>
#include <cstdlib>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"

namespace {

rt::Ref<rt::Array> cells(std::initializer_list<int32_t> indices) {
    auto list = rt::make<rt::Array>();
    for (int32_t i : indices) list->push(i);
    return list;
}

}  // namespace

StrumNote::StrumNote(double x, double y, int32_t leData, int32_t player) : OrbSprite(rt::NoInit{}) {
    // Made before any texture is loaded because playAnim uses it, and left off since a receptor
    // starts out static.
    rgbShader = rt::make<RGBShaderReference>(this, Note::initializeGlobalRGBShader(leData));
    rgbShader->set_enabled(false);
    if (!PlayState::SONG.isNull() && rt::getField(PlayState::SONG, "disableNoteRGB").toBool()) useRGBShader = false;

    const rt::Ref<rt::Array>& setting =
        PlayState::get_isPixelStage() ? ClientPrefs::data->arrowRGBPixel : ClientPrefs::data->arrowRGB;
    // Without a list for this lane the shader keeps the colours it was made with.
    if (const rt::Array* colors = setting ? setting->get(leData).asArray() : nullptr) {
        rgbShader->set_r(uint32_t(colors->get(0).toInt()));
        rgbShader->set_g(uint32_t(colors->get(1).toInt()));
        rgbShader->set_b(uint32_t(colors->get(2).toInt()));
    }

    this->player = player;
    // Has to be set before set_texture, whose loaders choose the lane's frames from it.
    noteData = leData;
    constructSprite(x, y);
    set_texture(chosenSkin());
    scrollFactor->set(0, 0);
    playAnim("static");
}

std::string StrumNote::chosenSkin() {
    std::string skin = Note::defaultNoteSkin;
    if (!PlayState::SONG.isNull()) {
        const rt::Value arrowSkin = rt::getField(PlayState::SONG, "arrowSkin");
        // A name of one character or none counts as unset and leaves the default skin.
        if (arrowSkin.isString() && arrowSkin.toString().size() > 1) skin = arrowSkin.toString();
    }
    // The postfix is added to the song's skin as well as to the default, and dropped when no such
    // image exists.
    const std::string candidate = skin + Note::getNoteSkinPostfix();
    return Paths::fileExists("images/" + candidate + ".png", "IMAGE") ? candidate : skin;
}

std::optional<std::string> StrumNote::set_texture(const std::optional<std::string>& value) {
    // Setting the same key again does nothing; reloadNote has to be called to rebuild on purpose.
    if (texture != value) {
        texture = value;
        reloadNote();
    }
    return value;
}

void StrumNote::reloadNote() {
    // Remembered before loading, because the loaders define the animations anew; it is then
    // replayed by force on the new frames.
    const std::optional<std::string> lastAnim = animation->get_name();
    if (PlayState::get_isPixelStage()) loadPixelSheet();
    else loadAtlasSheet();
    updateHitbox();
    if (lastAnim) playAnim(lastAnim, true);
}

void StrumNote::loadPixelSheet() {
    const rt::Ref<OrbGraphic> image = Paths::image("pixelUI/" + texture.value_or(""));
    // With no image, the current graphic and animations stay in place.
    if (!image) return;
    loadGraphic(rt::Value(image));
    // The sheet is 4 columns by 5 rows, one column per lane, so a 68 by 85 image gives cells of 17
    // by 17.
    loadGraphic(rt::Value(image), true, image->width / 4, image->height / 5);
    set_antialiasing(false);
    setGraphicSize(std::trunc(width * PlayState::daPixelZoom));

    // Keeps the lane within 0 to 3 for odd values too: 5 and -1 both give 1.
    const int32_t lane = std::abs(noteData) % 4;
    animation->add("green", cells({6}));
    animation->add("red", cells({7}));
    animation->add("blue", cells({5}));
    animation->add("purple", cells({4}));
    // Cells are numbered row by row. Lane 2 uses cell 2 for static, 6 and 10 for pressed, and 14
    // and 18 for confirm, the last at 12 frames per second where the other lanes use 24.
    animation->add("static", cells({lane}));
    animation->add("pressed", cells({4 + lane, 8 + lane}), 12, false);
    animation->add("confirm", cells({12 + lane, 16 + lane}), lane == 2 ? 12 : 24, false);
}

void StrumNote::loadAtlasSheet() {
    static const char* const staticPrefixes[] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};
    static const char* const laneWords[] = {"left", "down", "up", "right"};

    set_frames(Paths::getSparrowAtlas(texture.value_or("")));
    animation->addByPrefix("green", "arrowUP");
    animation->addByPrefix("blue", "arrowDOWN");
    animation->addByPrefix("purple", "arrowLEFT");
    animation->addByPrefix("red", "arrowRIGHT");
    set_antialiasing(ClientPrefs::data->antialiasing);
    // Cut to whole pixels: a width of 157 gives 109, not 109.9.
    setGraphicSize(std::trunc(width * 0.7));

    const int32_t lane = std::abs(noteData) % 4;
    const std::string word = laneWords[lane];
    animation->addByPrefix("static", staticPrefixes[lane]);
    animation->addByPrefix("pressed", word + " press", 24, false);
    animation->addByPrefix("confirm", word + " confirm", 24, false);
}

void StrumNote::playAnim(const std::optional<std::string>& anim, bool force) {
    animation->play(anim, force, false, 0);
    // Asked for after play, so that the centring and the recolouring follow the animation really
    // in use. Frames of different animations can differ in size, hence offsets and origin are set
    // again each time.
    const rt::Ref<OrbAnimation> current = animation->get_curAnim();
    if (current) {
        centerOffsets();
        origin->set(frameWidth / 2.0, frameHeight / 2.0);
    }
    // Only static shows the art's own colours. With useRGBShader false the switch is not touched
    // here and stays as the constructor left it, off.
    if (useRGBShader) rgbShader->set_enabled(current && current->name != "static");
}

void StrumNote::playerPosition() {
    // Adds to the present x, so a second call would shift the receptor again. For lane 2 of player
    // 1 on a 1280 wide screen the shift is 2 × swagWidth + 50 + 640.
    x += Note::swagWidth * noteData;
    x += 50;
    x += (OrbG::width / 2.0) * player;
}

void StrumNote::update(double elapsed) {
    // Zero or less means no return is pending. The countdown is in seconds, and its remainder
    // below zero is cleared so that static is started once.
    if (resetAnim > 0) {
        resetAnim -= elapsed;
        if (resetAnim <= 0) {
            playAnim("static");
            resetAnim = 0;
        }
    }
    OrbSprite::update(elapsed);
}

RT_REFLECT(StrumNote, "objects.StrumNote", OrbSprite) {
    using C = StrumNote;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.integer(2), a.integer(3));
    });
    r.field("rgbShader", &C::rgbShader);
    r.field("resetAnim", &C::resetAnim);
    r.field("noteData", &C::noteData);
    r.field("direction", &C::direction);
    r.field("downScroll", &C::downScroll);
    r.field("sustainReduce", &C::sustainReduce);
    r.field("player", &C::player);
    // Assigning the texture by name runs set_texture and so reloads the sheet.
    r.property("texture", &C::texture, nullptr, &C::set_texture);
    r.field("useRGBShader", &C::useRGBShader);
    // The listed default lets a call by name leave out `force`.
    r.method("playAnim", &C::playAnim, {false});
    r.method("reloadNote", &C::reloadNote);
    r.method("playerPosition", &C::playerPosition);
    r.method("set_texture", &C::set_texture);
    r.method("update", &C::update);
}
