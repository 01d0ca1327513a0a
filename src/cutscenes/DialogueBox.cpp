/*
 * Runs a dialogue line by line as a small state machine driven from `update`. The constructor
 * builds the sprites from back to front and picks the box art by song; `update` waits for the
 * opening animation, then calls `startDialogue`, which has `cleanDialog` split the front entry of
 * `dialogueList` and hands the text over for typing. The end of typing comes back through
 * `lineTyped`, whose `dialogueEnded` flag decides whether accept finishes the current line or
 * moves on. `dialogueCompleted` starts the closing timers, and their callbacks, like the typing's,
 * reach the box through `link_`.
 */
#include "cutscenes/DialogueBox.h"

#include <algorithm>

#include "backend/Controls.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/TextUtil.h"
#include "cutscenes/DialogueSkipHint.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"

namespace {

// How one song's box looks: the atlas, the prefix of its opening animation, and the single frame
// it rests on once open.
struct BoxStyle {
    const char* song;
    const char* sheet;
    const char* openPrefix;
    const char* restPrefix;
    int32_t restFrame;
};

// The first style also dresses songs without one of their own.
constexpr BoxStyle kStyles[] = {
    {"vevoza", "retro/pixelUI/dialogueBox-pixel", "Text Box Appear", "Text Box Appear instance 1", 4},
    {"blossoms", "retro/pixelUI/dialogueBox-vevozaMad", "VEVOZA ANGRY IMPACT SPEECH",
     "VEVOZA ANGRY IMPACT SPEECH instance 1", 4},
    {"brambles", "retro/pixelUI/dialogueBox-evil", "Spirit Textbox spawn", "Spirit Textbox spawn instance 1", 11},
};

const BoxStyle& styleOf(const std::string& song) {
    for (const BoxStyle& style : kStyles)
        if (song == style.song) return style;
    return kStyles[0];
}

// Width × pixel zoom × 0.9, truncated; the height follows.
void scaled(OrbSprite& sprite) {
    sprite.setGraphicSize(static_cast<int32_t>(sprite.width * PlayState::daPixelZoom * 0.9));
    sprite.updateHitbox();
}

void click() { OrbG::sound->play(rt::Value(Paths::sound("clickText")), 0.8); }

// Adapts a C++ callable to a runtime function value that takes no arguments and returns an empty
// value. The callable is moved in, so whatever it captures lives as long as the function does.
rt::Value action(const char* name, std::function<void()> run) {
    return rt::Value(rt::makeFunction(name, 0, [run = std::move(run)](std::span<const rt::Value>) {
        run();
        return rt::Value();
    }));
}

}  // namespace

DialogueBox::DialogueBox(bool, const rt::Ref<rt::Array>& lines) : OrbTypedSpriteGroup(0, 0) {
    songName = Paths::formatToSongPath(Song::loadedSongName.value_or(""));

    // Oversized and pinned to the screen so its edges stay out of view: at a game width of 1280 it
    // is 1664 wide and spans -200 to 1464. The order of the `add` calls from here on is the
    // drawing order, back to front.
    bgFade = rt::make<OrbSprite>(-200, -200);
    // A game a script made with sizes near the integer end saturates rather than overflows here.
    bgFade->makeGraphic(rt::saturate<int32_t>(OrbG::width * 1.3), rt::saturate<int32_t>(OrbG::height * 1.3), 0xFFB3DFD8);
    bgFade->scrollFactor->set(0, 0);
    bgFade->set_alpha(0);
    add(bgFade.get());

    box = rt::make<OrbSprite>(-20, 45);
    const BoxStyle& style = styleOf(songName);
    box->set_frames(Paths::getSparrowAtlas(style.sheet));
    box->animation->addByPrefix("normalOpen", style.openPrefix, 24, false);
    box->animation->addByIndices("normal", style.restPrefix, rt::make<rt::Array>(std::vector<rt::Value>{style.restFrame}),
                                 "", 24);
    // Added before the box, so the face is drawn behind it.
    if (songName == "brambles") {
        auto face = rt::make<OrbSprite>(320, 170, rt::Value(Paths::image("retro/spiritFaceForward")));
        face->setGraphicSize(static_cast<int32_t>(face->width * 6));
        add(face.get());
    }
    // With no list given, an empty one stands in, and `startDialogue` then closes the dialogue as
    // soon as the box has opened.
    dialogueList = lines ? lines : rt::make<rt::Array>();

    portraitLeft = portrait(-20, "retro/vevozaPortrait", "Vevoza Portrait Enter");
    portraitRight = portrait(0, "retro/bfPortrait", "Boyfriend portrait enter");

    box->animation->play(std::string("normalOpen"));
    scaled(*box);
    add(box.get());
    // Centred only now because the width has just been changed by `scaled`: a box 1100 wide in a
    // 1280 game lands at 90. This replaces the x given at creation, as the next statement does for
    // the left portrait.
    box->x = (OrbG::width - box->width) / 2;
    portraitLeft->x = (OrbG::width - portraitLeft->width) / 2;

    handSelect = rt::make<OrbSprite>(1042, 590, rt::Value(Paths::image("retro/pixelUI/hand_textbox")));
    scaled(*handSelect);
    // Hidden until `lineTyped` shows it as the sign that accept will move on.
    handSelect->set_visible(false);
    add(handSelect.get());

    swagDialogue = rt::make<OrbTypeText>(240, 500, rt::saturate<int32_t>(OrbG::width * 0.6), "", 32);
    swagDialogue->set_font(Paths::font("pixel-latin.ttf"));
    swagDialogue->set_color(0xFF3F2021);
    swagDialogue->sounds = rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(OrbG::sound->load(rt::Value(Paths::sound("pixelText")), 0.6))});
    swagDialogue->set_borderStyle(OrbTextBorderStyle::SHADOW);
    swagDialogue->set_borderColor(0xFFD89494);
    swagDialogue->shadowOffset->set(2, 2);
    add(swagDialogue.get());

    skipText = DialogueSkipHint::make();
    add(skipText.get());
    // Started last: a construction that fails leaves no timer behind.
    fadeInTimer_ = rt::make<OrbTimer>();
    // Five ticks 0.83 s apart each add 0.14 to the alpha, so it climbs from 0 to 0.7 in about 4.15
    // s; the minimum keeps rounding from carrying it past 0.7.
    fadeInTimer_->start(0.83, linked("fadeIn", [](DialogueBox& self) {
        self.bgFade->set_alpha(std::min(self.bgFade->alpha + 1 / 5.0 * 0.7, 0.7));
    }), 5);
}

// Returned hidden; `startDialogue` shows it and plays "enter" when its speaker takes over.
rt::Ref<OrbSprite> DialogueBox::portrait(double x, const std::string& sheet, const std::string& prefix) {
    auto sprite = rt::make<OrbSprite>(x, 40);
    sprite->set_frames(Paths::getSparrowAtlas(sheet));
    sprite->animation->addByPrefix("enter", prefix, 24, false);
    scaled(*sprite);
    sprite->scrollFactor->set(0, 0);
    add(sprite.get());
    sprite->set_visible(false);
    return sprite;
}

void DialogueBox::update(double elapsed) {
    // The children advance first, so the checks below see this frame's animation state.
    OrbTypedSpriteGroup::update(elapsed);
    if (songName == "blossoms" || songName == "brambles") portraitLeft->set_visible(false);
    // The border style doubles as the marker that the recolouring is done, so this runs once.
    if (songName == "brambles" && swagDialogue->borderStyle != OrbTextBorderStyle::NONE) {
        swagDialogue->set_color(0xFFFFFFFF);
        swagDialogue->set_borderStyle(OrbTextBorderStyle::NONE);
    }
    const auto anim = box->animation->get_curAnim();
    // Switching to "normal" makes this condition false again, so the box is reported open once.
    if (anim && anim->name == "normalOpen" && anim->finished) {
        box->animation->play(std::string("normal"));
        dialogueOpened = true;
    }
    if (dialogueOpened && !dialogueStarted) {
        startDialogue();
        // Set after the call, so a `nextDialogueThing` run for the first line still sees
        // `dialogueStarted` as false.
        dialogueStarted = true;
    }
    Controls& controls = *Controls::instance;
    // Back is tested before accept and ends the frame's input handling, even before the first
    // line, when it does nothing else.
    if (controls.get_BACK()) {
        if (dialogueStarted && !isEnding) {
            dialogueCompleted();
            click();
        }
        return;
    }
    if (!controls.get_ACCEPT()) return;
    if (dialogueEnded) {
        // The last line is not removed: with one entry left, accept closes the dialogue. With
        // three lines, two accepts on typed lines each drop the front entry and show the next, and
        // the third closes.
        if (dialogueList->length() < 2 && dialogueList->length() > 0) {
            if (!isEnding) dialogueCompleted();
        } else if (dialogueList->length() > 0) {
            dialogueList->items.erase(dialogueList->items.begin());
            startDialogue();
            click();
        }
    } else if (dialogueStarted) {
        click();
        // The line is still typing, so accept completes it instead of advancing; a later accept
        // advances once `dialogueEnded` is set.
        swagDialogue->skip();
        if (!skipDialogueThing.isNull()) rt::callValue(skipDialogueThing);
    }
}

void DialogueBox::startDialogue() {
    if (dialogueList->length() == 0) {
        // No line to show: close instead of reading past the end.
        if (!isEnding) dialogueCompleted();
        return;
    }
    // Has to run before the text is read, since it strips the speaker from the entry and sets
    // `curCharacter` for the portrait choice below.
    cleanDialog();
    const std::string line = dialogueList->get(0).toString();
    swagDialogue->resetText(line);
    swagDialogue->start(0.04, true);
    swagDialogue->completeCallback = linked("lineTyped", [](DialogueBox& self) { self.lineTyped(); });
    handSelect->set_visible(false);
    // Reset before the empty-line case, which sets it straight back to true.
    dialogueEnded = false;
    // An empty line has nothing to type, so typing would never report its end: it counts as typed.
    if (line.empty()) lineTyped();
    if (curCharacter == "dad") {
        portraitRight->set_visible(false);
        // "enter" plays only when the portrait was hidden, so consecutive lines by one speaker do
        // not replay it. A speaker other than "dad" or "bf" leaves both portraits as they are.
        if (!portraitLeft->visible) {
            if (songName == "vevoza") portraitLeft->set_visible(true);
            portraitLeft->animation->play(std::string("enter"));
        }
    } else if (curCharacter == "bf") {
        portraitLeft->set_visible(false);
        if (!portraitRight->visible) {
            portraitRight->set_visible(true);
            portraitRight->animation->play(std::string("enter"));
        }
    }
    // Called last, so the callback finds the speaker, text and portraits of the new line in place.
    if (!nextDialogueThing.isNull()) rt::callValue(nextDialogueThing);
}

// Reached from the typing's completion callback, or directly for an empty line. From here accept
// means "next" rather than "finish typing".
void DialogueBox::lineTyped() {
    handSelect->set_visible(true);
    dialogueEnded = true;
}

// Rewrites the entry in place, so each line may pass through here only once; `update` erases the
// front entry before asking for the next.
void DialogueBox::cleanDialog() {
    const std::string line = dialogueList->get(0).toString();
    const size_t first = line.find(':');
    curCharacter.clear();
    if (first != std::string::npos) {
        const size_t second = line.find(':', first + 1);
        // For ":dad:Hi there" the colons are at 0 and 4, so the speaker is the 3 characters from
        // 1, "dad".
        curCharacter = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // The speaker plus its two colons, counted from the start of the line, so the first colon has
    // to be the first character: 3 + 2 = 5 leaves "Hi there". For ":dad" the sum 5 exceeds the
    // length 4, and the minimum keeps `substr` within the string, giving an empty text.
    const size_t cut = std::min(line.size(), curCharacter.size() + 2);
    dialogueList->set(0, rt::Value(TextUtil::trim(line.substr(cut))));
}

// Does not test `isEnding` itself; the callers in `update` and `startDialogue` do so to keep the
// closing from starting twice.
void DialogueBox::dialogueCompleted() {
    isEnding = true;
    click();
    if ((songName == "vevoza" || songName == "brambles") && OrbG::sound->music) {
        const rt::Ref<OrbSound> music = OrbG::sound->music;
        // The callback holds this very track and does not go through `link_`: it stops the right
        // music even if another has taken its place, and even if the box is gone by then.
        music->fadeOut(1.5, 0, action("stopMusic", [music] { music->stop(); }));
    }
    fadeOutTimer_ = rt::make<OrbTimer>();
    // Five ticks of 0.2 s take the box, text and hand down by 0.2 each and the background by 0.14,
    // so full alphas of 1 and 0.7 reach 0 after 1 s, half a second before `finishTimer_` fires.
    fadeOutTimer_->start(0.2, linked("fadeOut", [](DialogueBox& self) {
        for (OrbSprite* sprite : {static_cast<OrbSprite*>(self.box.get()), static_cast<OrbSprite*>(self.swagDialogue.get()),
                                  self.handSelect.get()})
            sprite->set_alpha(sprite->alpha - 1 / 5.0);
        self.bgFade->set_alpha(self.bgFade->alpha - 1 / 5.0 * 0.7);
        self.portraitLeft->set_visible(false);
        self.portraitRight->set_visible(false);
    }), 5);
    swagDialogue->skip();
    skipText->set_visible(false);
    finishTimer_ = rt::make<OrbTimer>();
    finishTimer_->start(1.5, linked("finish", [](DialogueBox& self) {
        // The reference taken in `linked` keeps the box alive through `kill`, even if
        // `finishThing` drops the last other one.
        if (!self.finishThing.isNull()) rt::callValue(self.finishThing);
        self.kill();
    }));
}

DialogueBox::~DialogueBox() {
    // A callback that something else still holds now finds no box and does nothing.
    link_->target = nullptr;
    cancelTimers();
}

// Captures the link rather than the box. A direct reference would form a cycle, box to timer to
// callback to box, and the box would never be released.
rt::Value DialogueBox::linked(const char* name, std::function<void(DialogueBox&)> run) const {
    return action(name, [link = link_, run = std::move(run)] {
        if (const rt::Ref<DialogueBox> self = link->hold()) run(*self);
    });
}

void DialogueBox::cancelTimers() {
    for (rt::Ref<OrbTimer>* timer : {&fadeInTimer_, &fadeOutTimer_, &finishTimer_}) {
        // Clearing the references lets this run again, as it does when the destructor follows
        // `destroy`.
        if (*timer) (*timer)->cancel();
        *timer = nullptr;
    }
}

void DialogueBox::destroy() {
    // `link_` still points at the box until the destructor runs, so the timers and the typing
    // callback have to be cut off here, or they would act on destroyed sprites.
    cancelTimers();
    if (swagDialogue) swagDialogue->completeCallback = rt::Value();
    // The callbacks may hold the creator, which holds the box.
    finishThing = nextDialogueThing = skipDialogueThing = rt::Value();
    OrbTypedSpriteGroup::destroy();
}

// Exposes the state and the steps of the dialogue to the runtime by name; the timers, `link_` and
// `lineTyped` stay internal.
RT_REFLECT(DialogueBox, "cutscenes.DialogueBox", OrbTypedSpriteGroup) {
    using C = DialogueBox;
    r.construct([](rt::Args a) { return rt::make<C>(a.flag(0, true), rt::Ref<rt::Array>(a.value(1).asArray())); });
    r.field("box", &C::box);
    r.field("curCharacter", &C::curCharacter);
    r.field("dialogueList", &C::dialogueList);
    r.field("swagDialogue", &C::swagDialogue);
    r.field("portraitLeft", &C::portraitLeft);
    r.field("portraitRight", &C::portraitRight);
    r.field("handSelect", &C::handSelect);
    r.field("bgFade", &C::bgFade);
    r.field("skipText", &C::skipText);
    r.field("songName", &C::songName);
    r.field("dialogueOpened", &C::dialogueOpened);
    r.field("dialogueStarted", &C::dialogueStarted);
    r.field("dialogueEnded", &C::dialogueEnded);
    r.field("isEnding", &C::isEnding);
    r.functionField("finishThing", &C::finishThing);
    r.functionField("nextDialogueThing", &C::nextDialogueThing);
    r.functionField("skipDialogueThing", &C::skipDialogueThing);
    r.method("cleanDialog", &C::cleanDialog);
    r.method("startDialogue", &C::startDialogue);
    r.method("dialogueCompleted", &C::dialogueCompleted);
    r.method("update", &C::update);
}
