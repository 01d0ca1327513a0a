/*
 * Drives the typing and erasing of a stored text from update. Each update handles skip keys and
 * the wait, gathers time, lets step change `_length`, assembles prefix, typed part and cursor in
 * helperString, and sets the text if it differs. The end of a phase is noticed at that last point,
 * where onComplete or onErased clears the phase's flag and runs the callback. start and erase
 * switch the phase flags so that typing and erasing exclude each other.
 */
#include "orb/addons/text/OrbTypeText.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/addons/text/TypeSound.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/String.h"

// Sharing works because each update assigns it afresh before reading it.
std::string OrbTypeText::helperString;

// The base class gets an empty string, so nothing shows until typing starts.
OrbTypeText::OrbTypeText(double x, double y, int32_t width, const std::string& text, int32_t size, bool embeddedFont)
    : OrbText(x, y, width, std::string(), size, embeddedFont), _finalText(text) {}

// Counts UTF-16 units, the same unit as `_length`; a character outside the basic plane counts as
// 2.
int32_t OrbTypeText::finalLength() const { return rt::utf16Length(_finalText); }

void OrbTypeText::start(std::optional<double> newDelay, bool forceRestart, bool erase, const rt::Ref<rt::Array>& keys,
                        const rt::Value& callback) {
    if (newDelay) delay = *newDelay;
    _typing = true;
    _erasing = paused = _waiting = false;
    if (forceRestart) {
        set_text("");
        _length = 0;
    }
    // Overwritten on each call, unlike the delay, keys and callback: a start without this argument
    // turns automatic erasing off.
    autoErase = erase;
    if (keys) skipKeys = keys;
    if (!callback.isNull()) completeCallback = callback;
    // Swaps spaces for line breaks one for one, so `_length` still fits when typing resumes
    // midway.
    insertBreakLines();
    if (useDefaultSound) loadDefaultSound();
}

void OrbTypeText::erase(std::optional<double> newDelay, bool forceRestart, const rt::Ref<rt::Array>& keys,
                        const rt::Value& callback) {
    _erasing = true;
    _typing = paused = _waiting = false;
    if (newDelay) eraseDelay = *newDelay;
    if (forceRestart) {
        _length = finalLength();
        set_text(_finalText);
    }
    if (keys) skipKeys = keys;
    eraseCallback = callback;
    if (useDefaultSound) loadDefaultSound();
}

// Takes the string by value because applyMarkup passes `text` itself, which the first line
// empties.
void OrbTypeText::resetText(std::string value) {
    set_text("");
    _finalText = std::move(value);
    _typing = _erasing = paused = _waiting = false;
    _length = 0;
}

void OrbTypeText::skip() {
    if (_erasing || _waiting) {
        _length = 0;
        _waiting = false;
    } else if (_typing) {
        // Moves just the length; the text change and the completion callback follow from update.
        _length = finalLength();
    }
}

void OrbTypeText::setTypingVariation(std::optional<double> amount, std::optional<bool> on) {
    // Called without arguments, this turns the variation on at 0.5.
    _typingVariation = on.value_or(true);
    _typeVarPercent = std::clamp(amount.value_or(0.5), 0.0, 1.0);
}

OrbText* OrbTypeText::applyMarkup(const std::string& input,
                                  const std::vector<rt::Ref<OrbTextFormatMarkerPair>>& rules) {
    OrbText::applyMarkup(input, rules);
    resetText(text);
    return this;
}

void OrbTypeText::insertBreakLines() {
    if (!textField) return;
    // Measuring goes through the visible text, which is put back at the end.
    const std::string kept = text;
    // Tries the spaces from last to first. If a field fits 11 characters, "hello brave world"
    // takes two lines: a break at the second space keeps two and stays, while one at the first
    // would make three and is dropped. The empty check keeps size() - 1 from wrapping round.
    size_t space = _finalText.empty() ? std::string::npos : _finalText.rfind(' ', _finalText.size() - 1);
    while (space != std::string::npos && space > 0) {
        // The prefix is included because it takes up room on the first line.
        set_text(prefix + _finalText);
        const int32_t lines = textField->numLines();
        std::string candidate = _finalText;
        candidate[space] = '\n';
        set_text(prefix + candidate);
        // The field wraps at this space anyway: a hard break there changes no line.
        if (textField->numLines() == lines) _finalText = std::move(candidate);
        space = _finalText.rfind(' ', space - 1);
    }
    set_text(kept);
}

void OrbTypeText::loadDefaultSound() { _sound = OrbG::sound->load(rt::Value(rt::make<TypeSound>())); }

void OrbTypeText::update(double elapsed) {
    if (skipKeys && !skipKeys->items.empty() && OrbG::keys && OrbG::keys->anyJustPressed(skipKeys)) skip();
    // Pausing also freezes the wait.
    if (_waiting && !paused) {
        _waitTimer -= elapsed;
        if (_waitTimer <= 0) {
            _waiting = false;
            _erasing = true;
        }
    }
    if (!_waiting && !paused) {
        // Time stops gathering once there is nothing left to type, so no further steps or sounds
        // build up.
        if (_typing && _length < finalLength()) _timer += elapsed;
        if (_erasing && _length > 0) _timer += elapsed;
    }
    if (_typing || _erasing) step();

    // utf8Offset turns the UTF-16 count into a byte position: two characters of "héllo" are three
    // bytes.
    helperString.assign(prefix).append(_finalText, 0, rt::utf8Offset(_finalText, _length));
    if (showCursor) blinkCursor(elapsed);
    if (helperString != text) {
        set_text(helperString);
        // Both ends are tested on frames that change the shown text, and the handlers clear their
        // flag, so a phase reports its end once.
        if (_length >= finalLength() && _typing && !_waiting && !_erasing) onComplete();
        if (_length == 0 && _erasing && !_typing && !_waiting) onErased();
    }
    OrbText::update(elapsed);
}

void OrbTypeText::step() {
    const bool typed = _typing && _timer >= delay;
    const bool erased = _erasing && _timer >= eraseDelay;
    // Several characters at once when the frame was long.
    if (typed) _length = int32_t(std::clamp<int64_t>(int64_t(_length) + rt::toInt32(_timer / delay), 0, finalLength()));
    // Erasing mirrors typing: with eraseDelay 0.02 and 0.05 gathered, two characters go. The
    // 64-bit arithmetic and the clamp keep the length within range after a very long frame.
    if (erased) _length = int32_t(std::clamp<int64_t>(int64_t(_length) - rt::toInt32(_timer / eraseDelay), 0, _length));
    if (!typed && !erased) return;
    if (_typingVariation) {
        // With a delay of 0.05 and 0.5 variation the spread is 0.0125, so the next character comes
        // after 0.0375 to 0.0625 seconds. The leftover time is discarded in this mode.
        const double spread = (_typing ? delay : eraseDelay) * _typeVarPercent * 0.5;
        _timer = OrbG::random->float_(-spread, spread);
    } else {
        // Keeps the unused time so the average pace holds: 0.12 gathered at a delay of 0.05 types
        // two characters and leaves 0.02.
        _timer = std::fmod(_timer, _typing ? delay : eraseDelay);
    }
    playStepSound();
}

void OrbTypeText::playStepSound() {
    if (sounds && !useDefaultSound) {
        // The whole list is stopped, as the sound still playing may be another than the one picked
        // next.
        if (!finishSounds)
            for (const rt::Value& sound : sounds->items)
                if (auto* s = sound.as<OrbSound>()) s->stop();
        if (auto* picked = OrbG::random->getObject(sounds->items).as<OrbSound>()) picked->play(!finishSounds);
    } else if (useDefaultSound && _sound) {
        _sound->play(!finishSounds);
    }
}

void OrbTypeText::stopSounds() {
    // Makes the same choice as playStepSound: the default sound takes precedence over the caller's
    // list.
    if (useDefaultSound) {
        if (_sound) _sound->stop();
    } else if (sounds) {
        for (const rt::Value& sound : sounds->items)
            if (auto* s = sound.as<OrbSound>()) s->stop();
    }
}

void OrbTypeText::blinkCursor(double elapsed) {
    _cursorTimer += elapsed;
    // No cursor before a line break, so the cursor never makes the line wrap early.
    const size_t next = helperString.size() - prefix.size();
    // At this point helperString holds the prefix and the typed part, so `next` is the byte
    // position of the first character not yet shown.
    const bool beforeBreak = next < _finalText.size() && _finalText[next] == '\n';
    // At a blink speed of 0.5 the cursor shows from 0.25 to 0.5 seconds of each period.
    if (_cursorTimer > cursorBlinkSpeed * 0.5 && !beforeBreak && !cursorCharacter.empty()) {
        // Skips UTF-8 continuation bytes, so a cursor character of several bytes is appended
        // whole.
        size_t firstChar = 1;
        while (firstChar < cursorCharacter.size() && (cursorCharacter[firstChar] & 0xC0) == 0x80) ++firstChar;
        helperString.append(cursorCharacter, 0, firstChar);
    }
    if (_cursorTimer > cursorBlinkSpeed) _cursorTimer = 0;
}

void OrbTypeText::onComplete() {
    _timer = 0;
    // Cleared before the callback, so a callback that calls start again is not undone.
    _typing = false;
    stopSounds();
    if (!completeCallback.isNull()) rt::callValue(completeCallback);
    // Read after the callback, which can therefore still change autoErase or waitTime.
    if (!autoErase) return;
    if (waitTime <= 0) {
        _erasing = true;
    } else {
        // update counts this down and then switches to erasing.
        _waitTimer = waitTime;
        _waiting = true;
    }
}

void OrbTypeText::onErased() {
    _timer = 0;
    _erasing = false;
    if (!eraseCallback.isNull()) rt::callValue(eraseCallback);
}

RT_REFLECT(OrbTypeText, "orb.addons.text.OrbTypeText", OrbText) {
    r.construct([](rt::Args a) {
        return rt::make<OrbTypeText>(a.num(0), a.num(1), a.integer(2), a.str(3), a.integer(4, 8), a.flag(5, true));
    });
    r.field("delay", &OrbTypeText::delay);
    r.field("eraseDelay", &OrbTypeText::eraseDelay);
    r.field("showCursor", &OrbTypeText::showCursor);
    r.field("cursorCharacter", &OrbTypeText::cursorCharacter);
    r.field("cursorBlinkSpeed", &OrbTypeText::cursorBlinkSpeed);
    r.field("prefix", &OrbTypeText::prefix);
    r.field("autoErase", &OrbTypeText::autoErase);
    r.field("waitTime", &OrbTypeText::waitTime);
    r.field("paused", &OrbTypeText::paused);
    r.field("sounds", &OrbTypeText::sounds);
    r.field("useDefaultSound", &OrbTypeText::useDefaultSound);
    r.field("finishSounds", &OrbTypeText::finishSounds);
    r.field("skipKeys", &OrbTypeText::skipKeys);
    r.field("_finalText", &OrbTypeText::_finalText);
    r.field("_timer", &OrbTypeText::_timer);
    r.field("_waitTimer", &OrbTypeText::_waitTimer);
    r.field("_length", &OrbTypeText::_length);
    r.field("_typing", &OrbTypeText::_typing);
    r.field("_erasing", &OrbTypeText::_erasing);
    r.field("_waiting", &OrbTypeText::_waiting);
    r.field("_cursorTimer", &OrbTypeText::_cursorTimer);
    r.field("_typingVariation", &OrbTypeText::_typingVariation);
    r.field("_typeVarPercent", &OrbTypeText::_typeVarPercent);
    r.field("_sound", &OrbTypeText::_sound);
    r.functionField("completeCallback", &OrbTypeText::completeCallback);
    r.functionField("eraseCallback", &OrbTypeText::eraseCallback);
    r.staticField("helperString", &OrbTypeText::helperString);

    // Null stands for an omitted argument, which makes start keep the current delay, keys and
    // callback.
    const rt::Value none;
    r.method("start", &OrbTypeText::start, {none, false, false, none, none});
    r.method("erase", &OrbTypeText::erase, {none, false, none, none});
    r.method("resetText", &OrbTypeText::resetText);
    r.method("skip", &OrbTypeText::skip);
    r.method("setTypingVariation", &OrbTypeText::setTypingVariation, {none, none});
    r.method("applyMarkup", &OrbTypeText::applyMarkup);
    r.method("update", &OrbTypeText::update);
    r.method("insertBreakLines", &OrbTypeText::insertBreakLines);
    r.method("loadDefaultSound", &OrbTypeText::loadDefaultSound);
    r.method("onComplete", &OrbTypeText::onComplete);
    r.method("onErased", &OrbTypeText::onErased);
}
