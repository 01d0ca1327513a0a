#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/Countdown.h"
#include "orb/OrbBasic.h"

class Note;
class OrbObject;
class OrbSubState;
class OrbTypedSpriteGroup;
class Character;
class QueuedEvent;

// The base of the built-in stages: scenery and stage logic that joins the stage list of the
// state that is current when it is made (its host), which passes it its update, the step, beat
// and section ticks and, in the play state, the gameplay hooks. Every hook here is empty. The
// accessors reach the host's members by name each time, so a stage works under any state with
// members of those names; the song-only operations act only while the host is the play state.
class BaseStage : public OrbBasic {
    RT_CLASS(BaseStage);

public:
    // Joins the current state's `stages`; with no current state it logs an error and destroys
    // itself. Stages are made through `build`, which then runs `create`.
    BaseStage();
    // A stage whose own constructor raised after this one joined leaves its host's list here, so
    // the list never holds the memory the failed construction frees.
    ~BaseStage() override;

    // A new stage of that class; once it has joined its host, its `create` has run.
    template <class Stage>
    static rt::Ref<Stage> build();

    // The host's counters, copied in just before the matching hook.
    int32_t curBeat = 0;
    double curDecBeat = 0;
    int32_t curStep = 0;
    double curDecStep = 0;
    int32_t curSection = 0;

    // Hooks.
    virtual void create();
    virtual void createPost();
    virtual void countdownTick(Countdown count, int32_t num);
    virtual void startSong();
    virtual void beatHit();
    virtual void sectionHit();
    virtual void closeSubState();
    virtual void openSubState(const rt::Ref<OrbSubState>& subState);
    // The event's two values also parsed as numbers, absent where a value is not one.
    virtual void eventCalled(const std::string& eventName, const std::string& value1, const std::string& value2,
                             std::optional<double> flValue1, std::optional<double> flValue2, double strumTime);
    // Only the first event of each name while the chart loads.
    virtual void eventPushed(const rt::Ref<QueuedEvent>& event);
    virtual void goodNoteHit(const rt::Ref<Note>& note);
    virtual void opponentNoteHit(const rt::Ref<Note>& note);
    virtual void noteMiss(const rt::Ref<Note>& note);
    virtual void noteMissPress(int32_t direction);
    virtual void stepHit();
    // Every event while the chart loads.
    virtual void eventPushedUnique(const rt::Ref<QueuedEvent>& event);

    // The host's members, through the group's add, insert and remove.
    rt::Ref<OrbBasic> add(const rt::Ref<OrbBasic>& object);
    rt::Ref<OrbBasic> insert(int32_t position, const rt::Ref<OrbBasic>& object);
    rt::Ref<OrbBasic> remove(const rt::Ref<OrbBasic>& object, bool splice = false);
    // Just behind the host's character group of that name; at the end while the host has no
    // such group among its members.
    rt::Ref<OrbBasic> addBehindGF(const rt::Ref<OrbBasic>& object);
    rt::Ref<OrbBasic> addBehindBF(const rt::Ref<OrbBasic>& object);
    rt::Ref<OrbBasic> addBehindDad(const rt::Ref<OrbBasic>& object);
    // Names the girlfriend character in the chart unless it names one already.
    void setDefaultGF(const std::string& name);
    // The host's script variable of that name.
    rt::Value getStageObject(const std::string& name);
    void setStartCallback(const rt::Value& callback);
    void setEndCallback(const rt::Value& callback);
    bool startCountdown();
    bool endSong();
    void moveCameraSection();
    void moveCamera(bool isDad);

    // Properties: the host and its members by name; a member it lacks, or one of another type,
    // reads as null, false or 0.
    rt::Value get_game() const;
    bool get_onPlayState() const;
    bool get_paused() const;
    rt::Value get_songName() const;
    bool get_isStoryMode() const;
    bool get_seenCutscene() const;
    bool get_inCutscene() const;
    bool set_inCutscene(bool value);
    bool get_canPause() const;
    bool set_canPause(bool value);
    rt::Ref<rt::Array> get_members() const;
    rt::Ref<Character> get_boyfriend() const;
    rt::Ref<Character> get_dad() const;
    rt::Ref<Character> get_gf() const;
    rt::Ref<OrbTypedSpriteGroup> get_boyfriendGroup() const;
    rt::Ref<OrbTypedSpriteGroup> get_dadGroup() const;
    rt::Ref<OrbTypedSpriteGroup> get_gfGroup() const;
    rt::Ref<rt::Array> get_unspawnNotes() const;
    rt::Ref<OrbCamera> get_camGame() const;
    rt::Ref<OrbCamera> get_camHUD() const;
    rt::Ref<OrbCamera> get_camOther() const;
    double get_defaultCamZoom() const;
    // The zoom the host holds after the write.
    double set_defaultCamZoom(double value);
    rt::Ref<OrbObject> get_camFollow() const;

private:
    bool joined_ = false;

    rt::Ref<OrbBasic> addBehind(const char* groupName, const rt::Ref<OrbBasic>& object);
};

template <class Stage>
rt::Ref<Stage> BaseStage::build() {
    auto stage = rt::make<Stage>();
    if (static_cast<BaseStage&>(*stage).joined_) stage->create();
    return stage;
}
