#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "backend/MusicBeatSubstate.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "runtime/Error.h"

// The menu over a paused song: the song title, the practice and charting labels, an optional
// picture chosen by scripts, a list of entries and looping pause music that fades in. From it the
// player resumes, restarts, picks another difficulty, opens the options, jumps to another song
// time, leaves the song, or, in charting mode, ends the song and toggles practice and bot play.
class PauseSubState : public MusicBeatSubstate {
    RT_CLASS(PauseSubState);

public:
    PauseSubState();

    // A pause music for the current song, set by scripts; the play state clears it.
    static std::optional<std::string> songName;

    rt::Ref<OrbTypedGroup<OrbText>> grpMenuShit;
    // The list shown now: always the very array of `menuItemsOG` or of `difficultyChoices`.
    rt::Ref<rt::Array> menuItems = rt::make<rt::Array>();
    rt::Ref<rt::Array> menuItemsOG;
    rt::Ref<rt::Array> difficultyChoices = rt::make<rt::Array>();
    int32_t curSelected = 0;
    rt::Ref<OrbSound> pauseMusic;
    rt::Ref<OrbText> practiceText;
    // The time read-out beside "Skip Time" and the entry it follows; null without that entry.
    rt::Ref<OrbText> skipTimeText;
    rt::Ref<OrbText> skipTimeTracker;
    // Target song time (ms) of "Skip Time".
    double curTime = 0;
    rt::Ref<OrbSprite> missingTextBG;
    rt::Ref<OrbText> missingText;
    // Seconds left or right has been held on "Skip Time".
    double holdTime = 0;
    // Seconds during which accept is ignored in controller mode.
    double cantUnpause = 0.1;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    // Rebuilds the entry texts from `menuItems` and highlights the first.
    void regenMenu();
    // The music to play, or none: the setting "None", or a song name of "none", silences it.
    std::optional<std::string> getPauseSong() const;
    void changeSelection(int32_t change = 0);
    void deleteSkipTimeText();
    void updateSkipTimeText();
    void updateSkipTextStuff();
    // Silences the music and the vocals and rebuilds the play state.
    static void restartSong(bool skipTransition = false);

private:
    // What the time read-out shows, in whole seconds; -1 for a new read-out.
    double shownTime_ = -1;
    double shownLength_ = -1;
    // The first entry shown: a list longer than the screen holds scrolls to the highlight.
    int32_t firstShown_ = 0;
    // Places the entries in rows from the first shown, and hides those below the screen.
    void placeEntries();

    rt::Ref<OrbSprite> screenCover(double alpha) const;
    // What a script took away or broke of the menu, made again: the lists of entries, and the
    // entries' group with its entries. The music and the texts it does without.
    void mendParts();
    // Whether the pause music is there to play.
    bool music() const;
    rt::Ref<OrbText> entryText(double x, double y, const std::string& text, const std::string& alignment) const;
    void seekOnSkipTime(double elapsed);
    // Loads the chosen difficulty's chart and restarts; false when the chart failed to load.
    bool acceptDifficulty();
    // Runs `body` at once unless the play test under way keeps unsaved chart edits, which `verb`
    // would drop: then after the question's accepting button.
    void unlessEditsDropped(const std::string& verb, std::function<void()> body);
    void showChartError(const rt::Error& error, const std::string& song);
    void acceptEntry(std::string_view entry);
    void skipTo();
    void endSongNow();
    void openOptions();
    void exitToMenu();
};
