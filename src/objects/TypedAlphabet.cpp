/*
 * Reveals an already built text letter by letter, driven by `update`. Setting a text lets the base
 * class build the letters, and the reset that follows hides them; from then on `_curLetter` and
 * `_timeToUpdate` carry the progress from one update to the next. Typing and `finishText` both end
 * in `finish`, whose `finishedText` flag stops the typing until the next reset.
 */
#include "objects/TypedAlphabet.h"

#include <algorithm>

#include "backend/Paths.h"
#include "objects/AlphaCharacter.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"

namespace {
// Faster than this (seconds a letter), only every second letter sounds.
constexpr double kEverySecondLetterBelow = 0.025;
}  // namespace

TypedAlphabet::TypedAlphabet(double x, double y, const std::string& text, double delay, bool bold)
    : Alphabet(NoText{}, x, y, bold) {
    // The base is built with `NoText` and the text is set here, where the call reaches this
    // class's `set_text` and so hides the new letters.
    set_text(text);
    this->delay = delay;
}

std::string TypedAlphabet::set_text(const std::string& newText) {
    const std::string kept = Alphabet::set_text(newText);
    resetDialogue();
    return kept;
}

void TypedAlphabet::resetDialogue() {
    _curLetter = -1;
    finishedText = false;
    _timeToUpdate = 0;
    if (!letters) return;
    // Loops over a copy of the list, so a change to `letters` on the way cannot invalidate the
    // loop.
    for (const rt::Value& value : std::vector<rt::Value>(letters->items))
        if (auto* letter = value.as<AlphaCharacter>()) letter->set_visible(false);
}

void TypedAlphabet::showCharacterUpTo(int32_t upTo) {
    // Letters past the text's last do not exist: a script's huge index ends there.
    const int32_t last = std::min(upTo, (letters ? letters->length() : 0) - 1);
    for (int32_t i = std::max(0, _curLetter); i <= last; ++i)
        if (AlphaCharacter* letter = letterAt(i)) letter->set_visible(true);
}

void TypedAlphabet::playTypingSound() {
    if (sound.empty() || !OrbG::sound) return;
    OrbG::sound->play(rt::Value(Paths::sound(sound)), volume);
}

void TypedAlphabet::finish() {
    // Set before the callback, so that a callback calling `finishText` returns at once instead of
    // finishing again.
    finishedText = true;
    if (!onFinish.isNull()) rt::callValue(onFinish, std::span<const rt::Value>());
    _timeToUpdate = 0;
}

void TypedAlphabet::finishText() {
    if (finishedText) return;
    showCharacterUpTo(letters ? letters->length() - 1 : -1);
    playTypingSound();
    finish();
}

void TypedAlphabet::update(double elapsed) {
    if (!finishedText) {
        _timeToUpdate += elapsed;
        if (_timeToUpdate >= delay) {
            // A script may have moved the typed letter anywhere: typing goes on from within the
            // text, so that it ends after the text's letters, without passing the integer range.
            const int32_t last = (letters ? letters->length() : 0) - 1;
            _curLetter = std::clamp(_curLetter, -1, std::max(last, -1));
            bool firstPass = true;
            do {
                showCharacterUpTo(_curLetter + 1);
                // `_curLetter` still names the previous letter here. At a delay of 0.02 the first
                // letter is silent (-1 % 2 is -1), the second sounds (0) and the third is silent
                // (1). `firstPass` allows at most one sound when a delay of 0 runs through the
                // text in one update.
                if (firstPass && (delay > kEverySecondLetterBelow || _curLetter % 2 == 0)) playTypingSound();
                firstPass = false;
                ++_curLetter;
                // With three letters the passes arrive here with 0, 1 and 2, and 2 ends the
                // typing. An empty text ends on its first pass, 0 being above -1. The break leaves
                // the loop even when `onFinish` has just set a new text.
                if (_curLetter >= (letters ? letters->length() : 0) - 1) {
                    finish();
                    break;
                }
                _timeToUpdate = 0;
            } while (delay <= 0);
        }
    }
    Alphabet::update(elapsed);
}

RT_REFLECT(TypedAlphabet, "objects.TypedAlphabet", Alphabet) {
    r.construct([](rt::Args a) {
        return rt::make<TypedAlphabet>(a.num(0), a.num(1), a.str(2), a.num(3, 0.05), a.flag(4, false));
    });
    r.functionField("onFinish", &TypedAlphabet::onFinish);
    r.field("finishedText", &TypedAlphabet::finishedText);
    r.field("delay", &TypedAlphabet::delay);
    r.field("sound", &TypedAlphabet::sound);
    r.field("volume", &TypedAlphabet::volume);
    r.field("_curLetter", &TypedAlphabet::_curLetter);
    r.field("_timeToUpdate", &TypedAlphabet::_timeToUpdate);
    r.method("finishText", &TypedAlphabet::finishText);
    r.method("resetDialogue", &TypedAlphabet::resetDialogue);
    r.method("showCharacterUpTo", &TypedAlphabet::showCharacterUpTo);
    r.method("update", &TypedAlphabet::update);
}
