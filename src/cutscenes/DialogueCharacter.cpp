/*
 * Builds a dialogue portrait from its JSON file and plays its expressions. The constructor reads
 * the file, loads the sheet it names and then registers the animations; the order matters, because
 * the sheet name and the animation list both come from the parsed record. Playback looks an
 * expression up in the map that registration filled and takes its offsets from the record stored
 * there.
 */
#include "cutscenes/DialogueCharacter.h"

#include "backend/ClientPrefs.h"
#include "backend/DataCheck.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Log.h"

std::string DialogueCharacter::IDLE_POSTFIX = "-IDLE";
std::string DialogueCharacter::DEFAULT_CHARACTER = "bf";
double DialogueCharacter::DEFAULT_SCALE = 0.7;

namespace {

// A value that is not a string reads as "", the same as a missing key, so callers have one case to
// test.
std::string textOf(const rt::Value& record, const char* key) {
    const rt::Value v = rt::getField(record, key);
    return v.isString() ? v.toString() : std::string();
}

// Entry `index` of the number pair under `key`; 0 where the pair or the entry is missing.
double pairEntry(const rt::Value& record, const char* key, int32_t index) {
    const rt::Array* pair = rt::getField(record, key).asArray();
    return pair ? pair->get(index).toFloat() : 0;
}

}  // namespace

DialogueCharacter::DialogueCharacter(double x, double y, const std::optional<std::string>& character)
    : OrbSprite(x, y) {
    const std::string name = character.value_or(DEFAULT_CHARACTER);
    // Keeps the requested name even when the default portrait's file is the one that gets loaded.
    curCharacter = name;
    reloadCharacterJson(name);
    set_frames(Paths::getSparrowAtlas("dialogue/" + textOf(jsonFile, "image")));
    reloadAnimations();
    set_antialiasing(ClientPrefs::data->antialiasing);
    const rt::Value noSmoothing = rt::getField(jsonFile, "no_antialiasing");
    // The file can only turn smoothing off: false, or a value that is not a boolean, leaves the
    // player's preference set above.
    if (noSmoothing.isBool() && noSmoothing.rawBool()) set_antialiasing(false);
}

void DialogueCharacter::reloadCharacterJson(const std::string& character) {
    const std::string relative = "images/dialogue/" + character + ".json";
    std::string path = Paths::modFolders(relative);
    if (!GameFiles::exists(path)) path = "assets/shared/" + relative;
    if (!GameFiles::exists(path)) path = "assets/shared/images/dialogue/" + DEFAULT_CHARACTER + ".json";
    const std::optional<std::string> text = GameFiles::readText(path);
    // The members are assigned only after the read has succeeded, so a throw here leaves the
    // previous portrait's data in place.
    if (!text) throw rt::Error(rt::Value("Dialogue portrait not found: " + path));
    jsonFile = rt::Json::parse(*text);
    path_ = path;
    side_ = textOf(jsonFile, "dialogue_pos");
}

void DialogueCharacter::reloadAnimations() {
    // Emptied first, so that playAnim cannot pick an expression of an earlier file.
    dialogueAnimations->clear();
    const rt::Array* list = rt::getField(jsonFile, "animations").asArray();
    if (!list) return;
    for (const rt::Value& anim : list->items) {
        if (!anim.asRecord()) {
            DataCheck::report(path_, "an animation is " + anim.toString() + ", not an object; skipped");
            continue;
        }
        const std::string name = textOf(anim, "anim");
        // An expression "talk" registers "talk" and, with the default postfix, "talk-IDLE".
        // `isGhost` is read at this point, so a later change of it takes effect only when the
        // animations are reloaded.
        animation->addByPrefix(name, textOf(anim, "loop_name"), 24, isGhost);
        animation->addByPrefix(name + IDLE_POSTFIX, textOf(anim, "idle_name"), 24, true);
        dialogueAnimations->set(name, anim);
    }
}

void DialogueCharacter::playAnim(const std::optional<std::string>& animName, bool playIdle) {
    std::string name = animName.value_or("");
    if (!animName || !dialogueAnimations->exists(name)) {
        const auto& entries = dialogueAnimations->entries();
        // The draw includes both ends, hence the minus one: three expressions give an index from 0
        // to 2. With no expressions the name stays as requested and the lookup below finds no
        // record.
        if (!entries.empty())
            name = entries[static_cast<size_t>(OrbG::random->int_(0, static_cast<int32_t>(entries.size()) - 1))].first;
    }
    const rt::Value record = dialogueAnimations->get(name);
    if (!record.isNull()) {
        const std::string loopName = textOf(record, "loop_name");
        // An expression without speaking frames of its own plays its idle version even when
        // speaking was asked for; it then uses the idle offsets, and animationIsLoop reports
        // false.
        if (loopName.empty() || loopName == textOf(record, "idle_name")) playIdle = true;
    }
    animation->play(playIdle ? name + IDLE_POSTFIX : name, false);
    if (record.isNull()) {
        // Clears the offsets of the previous expression, which would otherwise shift this one.
        offset->set(0, 0);
        rt::callValue(rt::Log::trace(),
                      rt::Value("Offsets not found! Dialogue character is badly formatted, anim: " + name + ", " +
                                (playIdle ? "idle anim" : "loop anim")),
                      rt::Value());
        return;
    }
    const char* key = playIdle ? "idle_offsets" : "loop_offsets";
    offset->set(pairEntry(record, key, 0), pairEntry(record, key, 1));
}

bool DialogueCharacter::animationIsLoop() const {
    const auto anim = animation->get_curAnim();
    if (!anim || !anim->name) return false;
    const std::string& name = *anim->name;
    // The length test comes first because the subtraction would wrap for a name shorter than the
    // postfix. "talk-IDLE" compares its last five characters and counts as idle; "talk", with
    // four, is speaking.
    return !(name.size() >= IDLE_POSTFIX.size() &&
             name.compare(name.size() - IDLE_POSTFIX.size(), IDLE_POSTFIX.size(), IDLE_POSTFIX) == 0);
}

double DialogueCharacter::positionX() const { return pairEntry(jsonFile, "position", 0); }
double DialogueCharacter::positionY() const { return pairEntry(jsonFile, "position", 1); }
double DialogueCharacter::fileScale() const {
    // No scale keeps the portrait's size; one beyond a hundredfold would overflow its pixel size.
    const rt::Value scale = jsonFile.asRecord() ? rt::getField(jsonFile, "scale") : rt::Value();
    // A result of 0 tells the caller that the file gives no scale.
    return scale.isNull() ? 0 : DataCheck::number(scale, 1, 0, 100, path_, "scale");
}

RT_REFLECT(DialogueCharacter, "cutscenes.DialogueCharacter", OrbSprite) {
    using C = DialogueCharacter;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt);
    });
    r.staticField("IDLE_POSTFIX", &C::IDLE_POSTFIX);
    r.staticField("DEFAULT_CHARACTER", &C::DEFAULT_CHARACTER);
    r.staticField("DEFAULT_SCALE", &C::DEFAULT_SCALE);
    r.field("jsonFile", &C::jsonFile);
    r.field("dialogueAnimations", &C::dialogueAnimations);
    r.field("startingPos", &C::startingPos);
    r.field("isGhost", &C::isGhost);
    r.field("curCharacter", &C::curCharacter);
    r.field("skiptimer", &C::skiptimer);
    r.field("skipping", &C::skipping);
    r.method("reloadCharacterJson", &C::reloadCharacterJson);
    r.method("reloadAnimations", &C::reloadAnimations);
    // Called without arguments, this plays the speaking version of a random expression.
    r.method("playAnim", &C::playAnim, {rt::Value(), false});
    r.method("animationIsLoop", &C::animationIsLoop);
}
