#pragma once

#include <string>

#include "backend/MusicBeatSubstate.h"
#include "orb/util/OwnerLink.h"
#include "objects/Character.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Weak.h"

// The screen shown when the player's health runs out: the death character falls alone on
// screen, a death sound plays and the camera drifts onto it, then a game-over tune loops until
// accept retries the song (confirm animation, end sound, fade to black, the play state rebuilt)
// or back leaves for the story menu or song selection. The play state's scripts are told it is
// open and are called every frame while it is.
class GameOverSubstate : public MusicBeatSubstate {
    RT_CLASS(GameOverSubstate);

public:
    // An adopted character is kept when it is the one named by `characterName`.
    explicit GameOverSubstate(const rt::Ref<Character>& character = nullptr);
    ~GameOverSubstate() override;

    // The death character and the sounds of the next screen, chosen per song.
    static std::string characterName;
    static std::string deathSoundName;
    static std::string loopSoundName;
    static std::string endSoundName;
    // Seconds the play state waits after a death before it opens the screen.
    static double deathDelay;
    // The open screen, null while none is and once it is gone.
    static rt::Weak<GameOverSubstate> instance;

    rt::Ref<Character> boyfriend;
    rt::Ref<OrbObject> camFollow;
    // Free for scripts; the screen does not read them.
    std::string stagePostfix;
    double charX = 0;
    double charY = 0;
    // The retry-text overlay of the "vira-dead" character.
    rt::Ref<OrbSprite> overlay;
    rt::Ref<OrbBasePoint> overlayConfirmOffsets;
    // Set once the retry has begun; accept and back are then ignored.
    bool isEnding = false;

    // The defaults, then the chart's non-blank "gameOverChar", "gameOverSound", "gameOverLoop"
    // and "gameOverEnd" as they stand.
    static void resetVariables();

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    // Restarts the loop music from its beginning at that volume.
    void coolStartDeath(double volume = 1);
    // Begins the retry: 0.7 s after the confirm the camera fades to black over 2 s, then the
    // play state restarts.
    void endBullshit();

private:
    // What the animation callbacks reach the screen through; cut when it is destroyed, since a
    // script may keep the character or its animation after the screen is gone.
    rt::Ref<OwnerLink<GameOverSubstate>> _link = rt::make<OwnerLink<GameOverSubstate>>(this);

    void spawnCharacter();
    void setUpRetryOverlay();
    void tossKnife();
    void startLoop();
    void playTankVoiceLine();
    void exitToMenu();
};
