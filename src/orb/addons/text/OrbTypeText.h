#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// A text sprite that types a stored text one character at a time and can erase it the same way,
// with a blinking cursor, typing sounds, a random pace, skip keys, a wait after completion,
// automatic erasing, and callbacks when typing or erasing ends.
//
// The shown text (`text`) is `prefix` followed by the first `_length` characters of `_finalText`
// (characters count UTF-16 code units, as text positions do everywhere). `start` puts hard line
// breaks where the field wraps, so a word being typed never jumps to the next line. The text is
// set, and the bitmap rebuilt, only on frames in which a character or the cursor changes.
class OrbTypeText : public OrbText {
    RT_CLASS(OrbTypeText);

public:
    OrbTypeText(double x, double y, int32_t width, const std::string& text, int32_t size = 8, bool embeddedFont = true);

    double delay = 0.05;
    double eraseDelay = 0.02;
    bool showCursor = false;
    // Only its first character is shown.
    std::string cursorCharacter = "|";
    double cursorBlinkSpeed = 0.5;
    // Shown before the typed part; neither typed nor erased.
    std::string prefix;
    bool autoErase = false;
    double waitTime = 1.0;
    bool paused = false;
    // The caller's OrbSound objects, one picked at random per step; null for none.
    rt::Ref<rt::Array> sounds;
    bool useDefaultSound = false;
    // Lets a typing sound play to its end instead of restarting it every step.
    bool finishSounds = false;
    // Key codes whose press skips to the end of the phase.
    rt::Ref<rt::Array> skipKeys = rt::make<rt::Array>();
    std::string _finalText;
    double _timer = 0;
    double _waitTimer = 0;
    int32_t _length = 0;
    bool _typing = false;
    bool _erasing = false;
    bool _waiting = false;
    double _cursorTimer = 0;
    bool _typingVariation = false;
    double _typeVarPercent = 0.5;
    rt::Ref<OrbSound> _sound;
    // Called when typing is complete, and when erasing is.
    rt::Value completeCallback;
    rt::Value eraseCallback;

    // The text being assembled during an update, shared by all instances.
    static std::string helperString;

    // Starts or resumes typing (from the shown characters unless forced to restart). A callback
    // given replaces `completeCallback`; none keeps it.
    void start(std::optional<double> delay = std::nullopt, bool forceRestart = false, bool autoErase = false,
               const rt::Ref<rt::Array>& skipKeys = nullptr, const rt::Value& callback = {});
    // Starts or resumes erasing; `eraseCallback` becomes the callback given, or none.
    void erase(std::optional<double> delay = std::nullopt, bool forceRestart = false,
               const rt::Ref<rt::Array>& skipKeys = nullptr, const rt::Value& callback = {});
    // A new text to type; the shown text is emptied and everything stops.
    void resetText(std::string text);
    // To the end of the phase: all shown while typing, nothing while erasing or waiting.
    void skip();
    // The pace varies by up to half the amount (clamped to 0..1) of the delay either way.
    void setTypingVariation(std::optional<double> amount = std::nullopt, std::optional<bool> on = std::nullopt);
    // The marked-up text, without its markers, becomes the text to type.
    OrbText* applyMarkup(const std::string& input, const std::vector<rt::Ref<OrbTextFormatMarkerPair>>& rules) override;
    void update(double elapsed) override;
    // Puts a line break in place of every space at which the field would wrap the whole text.
    void insertBreakLines();
    // A new TypeSound loaded through the sound front end into `_sound`.
    void loadDefaultSound();
    void onComplete();
    void onErased();

protected:
    explicit OrbTypeText(rt::NoInit) : OrbText(rt::NoInit{}) {}

private:
    int32_t finalLength() const;
    // Advances the shown length by the gathered time; each step plays a typing sound.
    void step();
    void playStepSound();
    void stopSounds();
    // Appends the cursor to `helperString` in the second half of each blink period.
    void blinkCursor(double elapsed);
};
