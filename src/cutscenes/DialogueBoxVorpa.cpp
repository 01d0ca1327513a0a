/*
 * Plays a scripted conversation between sliding portraits, with an animated speech bubble and
 * typed text. The constructor makes one portrait per distinct speaker and shows the first line;
 * `startNextDialog` then fills in a line's missing fields, picks speaker and bubble, and moves
 * `currentText` on. `update` runs one of two phases: `updateRunning` handles input and motion
 * until `beginClosing` sets `dialogueEnded`, after which `updateClosing` removes the bubble and
 * background and finally calls `finishThing`. Bubble animations are found purely by their names,
 * which `replayBubble` and `updateBoxOffsets` take apart again.
 */
#include "cutscenes/DialogueBoxVorpa.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "cutscenes/DialogueSkipHint.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/Error.h"

int32_t DialogueBoxVorpa::DEFAULT_TEXT_X = 175;
int32_t DialogueBoxVorpa::DEFAULT_TEXT_Y = 460;
// How far a text of more than two rows is raised: from 460 to 436.
int32_t DialogueBoxVorpa::LONG_TEXT_ADD = 24;
double DialogueBoxVorpa::LEFT_CHAR_X = -60;
// Measured from the right edge, unlike `LEFT_CHAR_X`: a portrait 400 wide in a 1280 game rests at
// 1280 - 400 - 100 = 780.
double DialogueBoxVorpa::RIGHT_CHAR_X = -100;
double DialogueBoxVorpa::DEFAULT_CHAR_Y = 60;

namespace {

// Bubble animations are named as an optional "center-", then the type, then an optional "Open" for
// the opening version.
constexpr std::string_view kCenter = "center-";
constexpr std::string_view kOpen = "Open";

// A text shorter than `start` gives a shorter piece and compares unequal; nothing is read past its
// end.
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Whether `name` is prefix + type, or prefix + type + "Open".
bool isBubble(std::string_view name, std::string_view prefix, std::string_view type) {
    if (!startsWith(name, prefix)) return false;
    // "center-angryOpen" with prefix "center-" and type "angry" shrinks to "angryOpen", then to
    // "Open", and matches. With an empty prefix it already fails at the type.
    name.remove_prefix(prefix.size());
    if (!startsWith(name, type)) return false;
    name.remove_prefix(type.size());
    return name.empty() || name == kOpen;
}

// The view points into the animation's own name, so it must not outlive that animation. It is
// empty when nothing is playing.
std::string_view nameOf(const OrbSprite& sprite) {
    const auto anim = sprite.animation->get_curAnim();
    return anim && anim->name ? std::string_view(*anim->name) : std::string_view();
}

// Takes the sprite by value so a reference survives until `destroy` returns, and gives back null
// so that the caller can clear its field in the same statement. The sprite leaves the group before
// it is destroyed, so the group does not go on updating it.
rt::Ref<OrbSprite> dropMember(OrbTypedSpriteGroup& group, rt::Ref<OrbSprite> sprite) {
    sprite->kill();
    group.remove(sprite.get());
    sprite->destroy();
    return nullptr;
}

}  // namespace

DialogueBoxVorpa::DialogueBoxVorpa(const rt::Value& script, const std::string& song) : OrbTypedSpriteGroup(0, 0) {
    // The first entry is also the fallback for a line whose `boxState` matches none.
    textBoxTypes = rt::make<rt::Array>(std::vector<rt::Value>{"normal", "angry"});
    Paths::sound("dialogue");
    Paths::sound("dialogueClose");
    // Without a song, whatever music is playing is left alone. Otherwise the track starts silent
    // and takes 2 s to reach full volume.
    if (!song.empty()) {
        OrbG::sound->playMusic(rt::Value(Paths::music(song)), 0);
        if (OrbG::sound->music) OrbG::sound->music->fadeIn(2, 0, 1);
    }

    bgFade = rt::make<OrbSprite>(-500, -500);
    // A game a script sized near either end of the integer range saturates rather than overflows.
    bgFade->makeGraphic(rt::saturate<int32_t>(OrbG::width * 2.0), rt::saturate<int32_t>(OrbG::height * 2.0), 0xFFFFFFFF);
    bgFade->scrollFactor->set(0, 0);
    bgFade->set_visible(true);
    bgFade->set_alpha(0);
    add(bgFade.get());

    // `spawnCharacters` reads the speakers from `dialogueList`, so that is set first. The
    // portraits are added before the box and so appear behind it.
    dialogueList = script;
    spawnCharacters();

    box = rt::make<OrbSprite>(70, 370);
    box->set_antialiasing(ClientPrefs::data->antialiasing);
    box->set_frames(Paths::getSparrowAtlas("speech_bubble"));
    box->scrollFactor->set(0, 0);
    // Each type in `textBoxTypes` needs four animations: the type itself, its "Open" form, and
    // both again with "center-". The opening ones do not loop, which lets `updateRunning` notice
    // that they have finished.
    box->animation->addByPrefix("normal", "speech bubble normal", 24);
    box->animation->addByPrefix("normalOpen", "Speech Bubble Normal Open", 24, false);
    box->animation->addByPrefix("angry", "AHH speech bubble", 24);
    box->animation->addByPrefix("angryOpen", "speech bubble loud open", 24, false);
    box->animation->addByPrefix("center-normal", "speech bubble middle", 24);
    box->animation->addByPrefix("center-normalOpen", "Speech Bubble Middle Open", 24, false);
    box->animation->addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
    box->animation->addByPrefix("center-angryOpen", "speech bubble Middle loud open", 24, false);
    box->animation->play(std::string("normal"), true);
    // Stays hidden until `startNextDialog` has a line to show.
    box->set_visible(false);
    box->setGraphicSize(static_cast<int32_t>(box->width * 0.9));
    box->updateHitbox();
    add(box.get());

    daText = rt::make<TypedAlphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, "");
    daText->set_scaleX(0.7);
    daText->set_scaleY(0.7);
    add(daText.get());

    skipText = DialogueSkipHint::make();
    add(skipText.get());

    // Last, because it uses the portraits, box and text, and `skipText` too if it has to close at
    // once. The first line is therefore shown before a creator can set `nextDialogueThing`.
    startNextDialog();
}

rt::Value DialogueBoxVorpa::parseDialogue(const std::string& path) {
    // A missing or unreadable file gives the placeholder conversation; the content of a readable
    // one is left to the parser.
    if (!GameFiles::exists(path)) return dummy();
    const std::optional<std::string> text = GameFiles::readText(path);
    return text ? rt::Json::parse(*text) : dummy();
}

// Builds new records on each call, which matters because `startNextDialog` writes defaults into
// the lines it shows.
rt::Value DialogueBoxVorpa::dummy() {
    auto line = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"portrait", "bf"}, {"expression", "talk"}, {"text", "DIALOGUE NOT FOUND"}, {"boxState", "normal"},
        {"speed", 0.05}});
    auto list = rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(line)});
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"dialogue", rt::Value(list)}}));
}

// Looked up afresh each time and null when "dialogue" holds no array, which callers treat as no
// lines.
rt::Array* DialogueBoxVorpa::lines() const { return rt::getField(dialogueList, "dialogue").asArray(); }

// Null when the entry is not a `DialogueCharacter`; callers test for it.
DialogueCharacter* DialogueBoxVorpa::character(int32_t index) const {
    return arrayCharacters->get(index).as<DialogueCharacter>();
}

void DialogueBoxVorpa::spawnCharacters() {
    std::vector<std::string> names;
    if (const rt::Array* list = lines())
        for (const rt::Value& line : list->items) {
            if (!line.asRecord()) continue;
            const std::string name = rt::getField(line, "portrait").toString();
            // Keeps the order of first appearance: speakers bf, dad, bf give two portraits, 0 for
            // bf and 1 for dad. That index is what `lastCharacter` holds.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    for (const std::string& name : names) {
        double x = LEFT_CHAR_X, y = DEFAULT_CHAR_Y;
        // Every portrait starts in the parked place of a left one; the other sides are moved
        // below, once scaling has settled the width they depend on.
        auto portrait = rt::make<DialogueCharacter>(x + offsetPos, y, name);
        portrait->setGraphicSize(static_cast<int32_t>(portrait->width * DialogueCharacter::DEFAULT_SCALE * portrait->fileScale()));
        portrait->updateHitbox();
        portrait->scrollFactor->set(0, 0);
        // The same floor that `slidePortraits` fades silent portraits down to.
        portrait->set_alpha(0.00001);
        add(portrait.get());
        bool vertical = false;
        if (portrait->side() == "center") {
            // At 1280 by 720, a portrait 400 wide gets x = 640 - 200 = 440. Its resting height is
            // saved in `y` before it is parked at 770, below the screen.
            x = OrbG::width * 0.5 - portrait->width / 2;
            portrait->x = x;
            y = portrait->y;
            portrait->y = OrbG::height + 50;
            vertical = true;
        } else if (portrait->side() == "right") {
            x = OrbG::width - portrait->width + RIGHT_CHAR_X;
            // `x` keeps the resting place while the portrait itself is parked `offsetPos` away, on
            // the opposite side from a left one.
            portrait->x = x - offsetPos;
        }
        portrait->x += portrait->positionX();
        portrait->y += portrait->positionY();
        // The resting coordinate on the axis the portrait slides along: y for a centred one, x
        // otherwise. The portrait's own offset is included, matching the two additions above.
        portrait->startingPos = vertical ? y + portrait->positionY() : x + portrait->positionX();
        arrayCharacters->push(rt::Value(portrait));
    }
}

// Expects `currentText` to be the next line to show and leaves it one past the line shown.
void DialogueBoxVorpa::startNextDialog() {
    const rt::Array* list = lines();
    const int32_t count = list ? list->length() : 0;
    // Entries that are no lines (null, numbers, texts) are passed over.
    while (currentText < count && !list->get(currentText).asRecord()) ++currentText;
    if (currentText >= count) {
        // Nothing left to show (a list of such entries): close instead of reading past the end.
        if (!dialogueEnded) beginClosing();
        return;
    }
    const rt::Value line = list->get(currentText);
    const rt::Value text = rt::getField(line, "text");
    // Defaults are written into the line's own record, so the reads further down need no second
    // check and the script's data changes with them.
    if (!text.isString() || text.toString().empty()) rt::setField(line, "text", " ");
    if (rt::getField(line, "boxState").isNull()) rt::setField(line, "boxState", "normal");
    const rt::Value speedValue = rt::getField(line, "speed");
    // NaN counts as a number but would pass unbounded through the frame rate's clamp below, so it
    // is replaced too.
    if (!speedValue.isNumber() || std::isnan(speedValue.toFloat())) rt::setField(line, "speed", 0.05);

    std::string type = textBoxTypes->get(0).toString();
    const rt::Value boxState = rt::getField(line, "boxState");
    for (const rt::Value& candidate : textBoxTypes->items)
        if (candidate == boxState) type = boxState.toString();

    box->set_visible(true);
    const rt::Value portraitName = rt::getField(line, "portrait");
    // A portrait name that matches nobody falls back to the first portrait.
    int32_t speaker = 0;
    for (int32_t i = 0; i < arrayCharacters->length(); ++i)
        if (const DialogueCharacter* portrait = character(i); portrait && rt::Value(portrait->curCharacter) == portraitName) {
            speaker = i;
            break;
        }
    DialogueCharacter* portrait = character(speaker);
    const std::string side = portrait ? portrait->side() : std::string();
    const std::string prefix = side == "center" ? std::string(kCenter) : std::string();
    // A change of speaker replays the opening animation and may flip the bubble; the same speaker
    // with another type goes straight to that type's looping bubble.
    if (speaker != lastCharacter) {
        box->animation->play(prefix + type + std::string(kOpen), true);
        updateBoxOffsets(box.get());
        box->set_flipX(side == "left");
    } else if (type != lastBoxType) {
        box->animation->play(prefix + type, true);
        updateBoxOffsets(box.get());
    }
    lastBoxType = type;
    lastCharacter = speaker;

    const double speed = rt::getField(line, "speed").toFloat();
    daText->set_text(rt::getField(line, "text").toString());
    daText->delay = speed;
    std::string sound = rt::getField(line, "sound").isString() ? rt::getField(line, "sound").toString() : std::string();
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    // `all_of` is true for an empty range, so a missing sound, an empty one and one made of spaces
    // all become "dialogue".
    daText->sound = std::all_of(sound.begin(), sound.end(), blank) ? std::string("dialogue") : sound;
    // Reset first, or the raise given to a long line would carry over to the next. The row count
    // is valid only after `set_text`.
    daText->y = DEFAULT_TEXT_Y;
    if (daText->rows > 2) daText->y -= LONG_TEXT_ADD;

    if (portrait) {
        const rt::Value expression = rt::getField(line, "expression");
        portrait->playAnim(expression.isString() ? std::optional<std::string>(expression.toString()) : std::nullopt,
                           daText->finishedText);
        // Ties the portrait's pace to the typing delay: 0.05 gives 24 frames a second, 0.1 gives
        // 24 - 0.01 × 480 = 19.2, and 0.2 would give 9.6 but is held at 12. It follows `playAnim`
        // because it changes the animation now playing.
        if (const auto anim = portrait->animation->get_curAnim())
            anim->set_frameRate(std::clamp(24 - ((speed - 0.05) / 5) * 480, 12.0, 48.0));
    }
    // Advanced before the callback, so code run from there finds the shown line at `currentText -
    // 1`.
    ++currentText;
    if (!nextDialogueThing.isNull()) rt::callValue(nextDialogueThing);
}

// Depends on the current animation's name and on the flip, so it is called again after a bubble is
// switched.
void DialogueBoxVorpa::updateBoxOffsets(OrbSprite* box) {
    if (!box) rt::throwNullReference();
    box->centerOffsets();
    box->updateHitbox();
    const std::string_view name = nameOf(*box);
    // Testing only the start of the name covers the "Open" forms too. An "angry" bubble gets (50,
    // 65), or (50, 75) when not flipped.
    if (startsWith(name, "angry")) box->offset->set(50, 65);
    else if (startsWith(name, "center-angry")) box->offset->set(50, 30);
    else box->offset->set(10, 0);
    if (!box->flipX) box->offset->set_y(box->offset->y + 10);
}

// Switches the current bubble between its opening and looping forms while keeping type and side:
// "center-angryOpen" with `open` false becomes "center-angry". A name that fits no known type is
// left playing.
void DialogueBoxVorpa::replayBubble(bool open, bool reversed) {
    const std::string_view current = nameOf(*box);
    for (const rt::Value& typeValue : textBoxTypes->items) {
        const std::string type = typeValue.toString();
        for (const std::string_view prefix : {std::string_view(), kCenter}) {
            if (!isBubble(current, prefix, type)) continue;
            box->animation->play(std::string(prefix) + type + (open ? std::string(kOpen) : std::string()), true);
            if (reversed) {
                const auto anim = box->animation->get_curAnim();
                // Starts from the last frame so the opening runs backwards; `updateClosing` waits
                // for it to arrive at frame 0.
                anim->set_curFrame(anim->get_numFrames() - 1);
                anim->reverse();
            }
            return;
        }
    }
}

void DialogueBoxVorpa::beginClosing() {
    // From the next frame on, `update` takes the closing path.
    dialogueEnded = true;
    if (box && box->animation->get_curAnim()) replayBubble(true, true);
    if (daText) {
        daText->kill();
        remove(daText.get());
        daText->destroy();
    }
    skipText->set_visible(false);
    if (box) updateBoxOffsets(box.get());
    if (const auto music = OrbG::sound->music) {
        // The callback keeps its own reference, so the track that was faded is the one stopped,
        // even if other music has started meanwhile.
        const rt::Ref<OrbSound> track = music;
        music->fadeOut(1, 0, rt::Value(rt::makeFunction("stopMusic", 0, [track](std::span<const rt::Value>) {
                           track->stop();
                           return rt::Value();
                       })));
    }
}

void DialogueBoxVorpa::update(double elapsed) {
    // Lets the children update for one frame without reading input, then clears itself.
    if (ignoreThisFrame) {
        ignoreThisFrame = false;
        OrbTypedSpriteGroup::update(elapsed);
        return;
    }
    if (!dialogueEnded) updateRunning(elapsed);
    else updateClosing(elapsed);
}

void DialogueBoxVorpa::updateRunning(double elapsed) {
    // Gains 0.5 a second up to 0.5, so the background is fully in after one second.
    bgFade->set_alpha(std::min(bgFade->alpha + 0.5 * elapsed, 0.5));
    Controls& controls = *Controls::instance;
    const bool back = controls.get_BACK();
    const bool accept = controls.get_ACCEPT();
    if (accept || back) {
        const rt::Array* list = lines();
        // Accept on an unfinished text only completes it, while back closes at any point. As
        // `currentText` is already past the shown line, reaching the count means that line was the
        // last.
        if (!daText->finishedText && !back) {
            daText->finishText();
            if (!skipDialogueThing.isNull()) rt::callValue(skipDialogueThing);
        } else if (back || currentText >= (list ? list->length() : 0)) {
            beginClosing();
        } else {
            startNextDialog();
        }
        OrbG::sound->play(rt::Value(Paths::sound(closeSound)), closeVolume);
    } else {
        animatePortraits();
    }
    // The opening has played through, so the looping form takes over. `dialogueEnded` is tested
    // because `beginClosing` may have run just above, and its reversed animation must not be
    // replaced.
    if (box && box->animation->get_curAnim() && box->animation->get_curAnim()->finished && !dialogueEnded) {
        replayBubble(false, false);
        updateBoxOffsets(box.get());
    }
    // -1 stands for no line shown yet, when there is no speaker to bring in.
    if (lastCharacter != -1 && arrayCharacters->length() > 0) slidePortraits(elapsed);
    OrbTypedSpriteGroup::update(elapsed);
}

void DialogueBoxVorpa::animatePortraits() {
    DialogueCharacter* speaker = character(lastCharacter);
    // `beginClosing` destroys the text, so the flag is tested before `daText` is read below.
    if (!speaker || dialogueEnded) return;
    const auto anim = speaker->animation->get_curAnim();
    if (!anim) return;
    // While text is typing, a finished animation simply restarts; once it is typed, only a looping
    // one is played again, through `playAnim` with its second argument true.
    if (daText->finishedText) {
        if (speaker->animationIsLoop() && anim->finished) speaker->playAnim(*anim->name, true);
    } else if (anim->finished) {
        anim->restart();
    }
}

// Brings the current speaker to its resting place and sends the others back to where they were
// parked. Each step is `scrollSpeed` times the frame time and is clamped at the target, so a long
// frame cannot overshoot.
void DialogueBoxVorpa::slidePortraits(double elapsed) {
    const double move = scrollSpeed * elapsed;
    for (int32_t i = 0; i < arrayCharacters->length(); ++i) {
        DialogueCharacter* portrait = character(i);
        if (!portrait) continue;
        const std::string& side = portrait->side();
        const double rest = portrait->startingPos;
        if (i == lastCharacter) {
            if (side == "left") portrait->x = std::min(portrait->x + move, rest);
            else if (side == "center") portrait->y = std::max(portrait->y - move, rest);
            else if (side == "right") portrait->x = std::max(portrait->x - move, rest);
            // Three a second, so a full fade takes about a third of a second.
            portrait->set_alpha(std::min(portrait->alpha + 3 * elapsed, 1.0));
        } else {
            if (side == "left") portrait->x = std::max(portrait->x - move, rest + offsetPos);
            else if (side == "center") portrait->y = std::min(portrait->y + move, rest + OrbG::height);
            else if (side == "right") portrait->x = std::min(portrait->x + move, rest - offsetPos);
            portrait->set_alpha(std::max(portrait->alpha - 3 * elapsed, 0.00001));
        }
    }
}

void DialogueBoxVorpa::updateClosing(double elapsed) {
    if (box) {
        const auto anim = box->animation->get_curAnim();
        // Frame 0 means the reversed opening has run out; without an animation there is nothing to
        // wait for.
        if (!anim || anim->curFrame <= 0) box = dropMember(*this, box);
    }
    if (bgFade) {
        bgFade->set_alpha(bgFade->alpha - 0.5 * elapsed);
        // Dropping the background clears the field, which the test for the end below relies on.
        // From 0.5 this takes one second.
        if (bgFade->alpha <= 0) bgFade = dropMember(*this, bgFade);
    }
    const double move = scrollSpeed * elapsed;
    for (int32_t i = 0; i < arrayCharacters->length(); ++i) {
        DialogueCharacter* portrait = character(i);
        if (!portrait) continue;
        const std::string& side = portrait->side();
        // No clamp here, as the portraits are leaving for good; at 10 a second, their alpha is
        // gone within a tenth of a second.
        if (side == "left") portrait->x -= move;
        else if (side == "center") portrait->y += move;
        else if (side == "right") portrait->x += move;
        portrait->set_alpha(portrait->alpha - 10 * elapsed);
    }
    // The end waits for both the bubble and the background, whichever takes longer.
    if (!box && !bgFade) {
        while (arrayCharacters->length() > 0) {
            // The reference is taken before the erase, since the array may hold the last one.
            const rt::Ref<DialogueCharacter> portrait(character(0));
            arrayCharacters->items.erase(arrayCharacters->items.begin());
            if (portrait) dropMember(*this, portrait);
        }
        // Copied first, so the function stays alive even if it replaces or clears `finishThing`
        // while it runs.
        const rt::Value finish = finishThing;
        if (!finish.isNull()) rt::callValue(finish);
        kill();
    }
    OrbTypedSpriteGroup::update(elapsed);
}

RT_REFLECT(DialogueBoxVorpa, "cutscenes.DialogueBoxVorpa", OrbTypedSpriteGroup) {
    using C = DialogueBoxVorpa;
    // The script value is passed on unchecked; one without a "dialogue" array yields no lines, and
    // the constructor then starts closing.
    r.construct([](rt::Args a) { return rt::make<C>(a.value(0), a.str(1)); });
    r.staticField("DEFAULT_TEXT_X", &C::DEFAULT_TEXT_X);
    r.staticField("DEFAULT_TEXT_Y", &C::DEFAULT_TEXT_Y);
    r.staticField("LONG_TEXT_ADD", &C::LONG_TEXT_ADD);
    r.staticField("LEFT_CHAR_X", &C::LEFT_CHAR_X);
    r.staticField("RIGHT_CHAR_X", &C::RIGHT_CHAR_X);
    r.staticField("DEFAULT_CHAR_Y", &C::DEFAULT_CHAR_Y);
    r.staticMethod("parseDialogue", &C::parseDialogue);
    r.staticMethod("dummy", &C::dummy);
    r.staticMethod("updateBoxOffsets", &C::updateBoxOffsets);
    r.field("scrollSpeed", &C::scrollSpeed);
    r.field("dialogue", &C::dialogue);
    r.field("dialogueList", &C::dialogueList);
    r.field("bgFade", &C::bgFade);
    r.field("box", &C::box);
    r.field("textToType", &C::textToType);
    r.field("arrayCharacters", &C::arrayCharacters);
    r.field("currentText", &C::currentText);
    r.field("offsetPos", &C::offsetPos);
    r.field("skipText", &C::skipText);
    r.field("textBoxTypes", &C::textBoxTypes);
    r.field("curCharacter", &C::curCharacter);
    r.field("dialogueStarted", &C::dialogueStarted);
    r.field("dialogueEnded", &C::dialogueEnded);
    r.field("daText", &C::daText);
    r.field("ignoreThisFrame", &C::ignoreThisFrame);
    r.field("closeSound", &C::closeSound);
    r.field("closeVolume", &C::closeVolume);
    r.field("lastCharacter", &C::lastCharacter);
    r.field("lastBoxType", &C::lastBoxType);
    r.functionField("finishThing", &C::finishThing);
    r.functionField("nextDialogueThing", &C::nextDialogueThing);
    r.functionField("skipDialogueThing", &C::skipDialogueThing);
    r.method("spawnCharacters", &C::spawnCharacters);
    r.method("startNextDialog", &C::startNextDialog);
    r.method("update", &C::update);
}
