#pragma once

#include <cstdint>

#include "backend/MusicBeatSubstate.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "objects/StrumNote.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "orb/util/OrbTimer.h"
#include "platform/events/EventListener.h"
#include "runtime/Array.h"

// The chart editor's play test: a sub-state over the editor that plays the edited chart from the
// playhead with the song's tracks. The player's notes are hit with the note keys and judged, the
// opponent's hit themselves, and two lines show hits and misses and the song position. A silent
// beat leads in; the instrumental's end, the back action, ESCAPE or F12 put the editor's audio
// back at the playhead and close it. It makes notes of its own and changes neither the chart nor
// the editor's note sprites.
class EditorPlayState : public MusicBeatSubstate {
    RT_CLASS(EditorPlayState);

public:
    // `noteList`: the editor's note sprites; `sounds`: its player and opponent vocal tracks.
    EditorPlayState(rt::Ref<rt::Array> noteList, rt::Ref<rt::Array> sounds);

    // The delay between the instrumental's end and `endSong`, while the note offset is positive.
    rt::Ref<OrbTimer> finishTimer;
    double noteKillOffset = 350;
    double spawnTime = 2000;
    bool startingSong = true;
    double playbackRate = 1;
    // Own copy of the editor's instrumental, played from `startSong`.
    rt::Ref<OrbSound> inst = rt::make<OrbSound>();
    // The editor's tracks; shared, never destroyed here.
    rt::Ref<OrbSound> vocals;
    rt::Ref<OrbSound> opponentVocals;
    rt::Ref<OrbTypedGroup<Note>> notes;
    // Notes not yet on screen, in time order.
    rt::Ref<rt::Array> unspawnNotes = rt::make<rt::Array>();
    rt::Ref<rt::Array> ratingsData;
    rt::Ref<OrbTypedSpriteGroup> comboGroup;
    rt::Ref<OrbTypedGroup<StrumNote>> strumLineNotes;
    rt::Ref<OrbTypedGroup<StrumNote>> opponentStrums;
    rt::Ref<OrbTypedGroup<StrumNote>> playerStrums;
    rt::Ref<OrbTypedGroup<NoteSplash>> grpNoteSplashes;
    int32_t combo = 0;
    // The input action of each lane.
    rt::Ref<rt::Array> keysArray;
    int32_t songHits = 0;
    int32_t songMisses = 0;
    double songLength = 0;
    double songSpeed = 1;
    bool showCombo = false;
    bool showComboNum = true;
    bool showRating = true;
    // The lead-in: one beat.
    double startOffset = 0;
    // The playhead the play test starts from.
    double startPos = 0;
    double timerToStart = 0;
    rt::Ref<OrbText> scoreTxt;
    rt::Ref<OrbText> dataTxt;
    bool guitarHeroSustains = false;
    // The editor's note sprites until `create` has made the notes.
    rt::Ref<rt::Array> _noteList;
    int32_t lastBeatHit = -1;

    // Set-up, song and flow.
    void create() override;
    void generateStaticArrows(int32_t player);
    void generateSong();
    void startSong();
    void update(double elapsed) override;
    void beatHit() override;
    void sectionHit() override;
    void finishSong();
    void endSong();
    void destroy() override;

    // Input, judgement and score.
    void onKeyPress(int32_t keyCode);
    void onKeyRelease(int32_t keyCode);
    void keyPressed(int32_t key);
    void keyReleased(int32_t key);
    void keysCheck();
    void goodNoteHit(Note* note);
    void opponentNoteHit(Note* note);
    void noteMiss(Note* note);
    void invalidateNote(Note* note);
    void popUpScore(Note* note);
    void cachePopUpScore();
    void spawnNoteSplashOnNote(Note* note);
    void spawnNoteSplash(double x = 0, double y = 0, int32_t data = 0, Note* note = nullptr, StrumNote* strum = nullptr);
    void updateScore();

private:
    // Moves the living notes along their receptors; misses and removes those past the kill line.
    void updateNotes();
    void spawnDueNotes();

    rt::Ref<platform::EventListener> keyDownListener_;
    rt::Ref<platform::EventListener> keyUpListener_;
};
