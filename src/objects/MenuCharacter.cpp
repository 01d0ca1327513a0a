#include "objects/MenuCharacter.h"

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Error.h"
#include "runtime/Json.h"

std::string MenuCharacter::DEFAULT_CHARACTER = "bf";

namespace {

constexpr double kFrameRate = 24;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSilhouette = 0xFF000000;
constexpr double kSilhouetteAlpha = 0.6;

std::string menuCharacterFile(const std::string& name) { return "images/menucharacters/" + name + ".json"; }

}  // namespace

MenuCharacter::MenuCharacter(double x, const std::optional<std::string>& character) : OrbSprite(x, 0) {
    changeCharacter(character);
}

void MenuCharacter::changeCharacter(const std::optional<std::string>& requested) {
    const std::string name = requested.value_or("bf");
    // The name is recorded before loading, so asking again for a name whose load failed also
    // returns here.
    if (character == name) return;

    character = name;
    // Undoes what the previous character may have left: hidden by an empty name, tinted as a
    // silhouette, or scaled.
    set_visible(true);
    scale->set(1, 1);
    updateHitbox();
    set_color(kWhite);
    set_alpha(1);
    hasConfirmAnimation = false;

    if (name.empty()) {
        set_visible(false);
        return;
    }

    std::string path = Paths::getPath(menuCharacterFile(name), "TEXT");
    if (!GameFiles::exists(path)) {
        // The default character's own menu-character file, as a dark silhouette.
        path = Paths::getPath(menuCharacterFile(DEFAULT_CHARACTER), "TEXT");
        set_color(kSilhouette);
        set_alpha(kSilhouetteAlpha);
    }

    rt::Value file;
    try {
        const std::optional<std::string> text = GameFiles::readText(path);
        // Thrown into the handler below, so an unreadable file is reported the same way as a
        // malformed one.
        if (!text) throw rt::Error(rt::Value("Could not read " + path));
        file = rt::Json::parse(*text);
    } catch (const rt::Error& error) {
        GameLog::trace("Error loading menu character file of \"" + name + "\": " + error.value().toString());
        // The sprite keeps the sheet it had, with the neutral or silhouette look set above.
        return;
    }
    apply(file);
}

void MenuCharacter::apply(const rt::Value& file) {
    set_frames(Paths::getSparrowAtlas("menucharacters/" + rt::getField(file, "image").toString()));

    const rt::Value idle = rt::getField(file, "idle_anim");
    if (animation && !idle.isNull()) animation->addByPrefix("idle", idle.toString(), kFrameRate, true);

    const rt::Value confirm = rt::getField(file, "confirm_anim");
    // A confirm prefix equal to the idle one is no separate animation. The flag is set only if the
    // controller really holds "confirm", so it stays false when the sheet has no such frames.
    if (animation && confirm.isString() && !confirm.toString().empty() && !confirm.equals(idle)) {
        animation->addByPrefix("confirm", confirm.toString(), kFrameRate, false);
        hasConfirmAnimation = animation->getByName("confirm") != nullptr;
    }

    const rt::Value flip = rt::getField(file, "flipX");
    // Only a literal true flips; text or a number does not.
    set_flipX(flip.isBool() && flip.rawBool());

    // A missing scale reads as 0, as in the stage-character file.
    const double fileScale = rt::getField(file, "scale").toFloat();
    if (fileScale != 1) {
        scale->set(fileScale, fileScale);
        updateHitbox();
    }

    // Comes after updateHitbox, which sets the offset itself and would overwrite the file's
    // position.
    if (const rt::Array* position = rt::getField(file, "position").asArray())
        offset->set(position->get(0).toFloat(), position->get(1).toFloat());

    if (animation) animation->play("idle");

    const rt::Value smoothing = rt::getField(file, "antialiasing");
    // Only an explicit false forbids smoothing; a missing key leaves the choice to the player's
    // setting.
    const bool fileAllows = !(smoothing.isBool() && !smoothing.rawBool());
    set_antialiasing(fileAllows && rt::deref(ClientPrefs::data).antialiasing);
}

RT_REFLECT(MenuCharacter, "objects.MenuCharacter", OrbSprite) {
    r.construct([](rt::Args a) {
        // An omitted name is passed on as null, which changeCharacter turns into "bf".
        return rt::make<MenuCharacter>(a.num(0), a.has(1) ? std::optional<std::string>(a.str(1)) : std::nullopt);
    });
    r.field("character", &MenuCharacter::character);
    r.field("hasConfirmAnimation", &MenuCharacter::hasConfirmAnimation);
    r.staticField("DEFAULT_CHARACTER", &MenuCharacter::DEFAULT_CHARACTER);
    r.method("changeCharacter", &MenuCharacter::changeCharacter, {rt::Value()});
}
