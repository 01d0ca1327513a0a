#pragma once

#include "backend/MusicBeatState.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The title screen, the game's first state and the main menu's way back. A splash picture fades
// in and out, the title music starts, and four credit texts fade in and out one after another,
// ending on "Press Enter to continue"; accept skips the credits to that text, and accept on it
// confirms and switches to the main menu. The first entry of a run loads the settings, the
// phrases and the saved scores.
class TitleState : public MusicBeatState {
    RT_CLASS(TitleState);

public:
    rt::Ref<OrbSprite> unitySplash;
    // Input is ignored while the splash runs.
    bool splashActive = true;
    rt::Ref<OrbText> introText;
    rt::Ref<OrbText> subText;
    // The final text is reached; accept now confirms.
    bool canPressEnter = false;
    // Every pending step of the sequence tests this and stops.
    bool skippedIntro = false;
    bool transitioning = false;

    static bool initialized;
    // The player's volume hotkeys; the settings service fills them from the key bindings.
    static rt::Ref<rt::Array> muteKeys;
    static rt::Ref<rt::Array> volumeDownKeys;
    static rt::Ref<rt::Array> volumeUpKeys;

    void create() override;
    void update(double elapsed) override;

    void startUnitySplash();
    void finishUnitySplash();
    void startIntroSequence();
    void showText2();
    void showText3();
    void showText4();
    void showFinalText();

private:
    bool created_ = false;
    // Fades the text in over `seconds`, then runs `then` unless the credits were skipped.
    void fadeIn(const rt::Ref<OrbText>& text, double seconds, std::function<void()> then);
    void fadeOut(const rt::Ref<OrbText>& text, std::function<void()> then);
    // Runs `then` after `seconds` unless the credits were skipped.
    void hold(double seconds, std::function<void()> then);
    void skipIntro();
    void confirm();
};
