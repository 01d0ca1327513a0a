#pragma once

#include <optional>
#include <string>

#include "orb/OrbBasic.h"
#include "orb/OrbSprite.h"
#include "orb/addons/display/OrbPieDial.h"
#include "orb/util/OwnerLink.h"

// A scripted cutscene inside the play state: functions scheduled at times in seconds from its
// start, an optional music track started with it, and sprites it owns. It joins the current
// state when made and runs from that state's update, only while that state is the play state.
// At `endTime` it calls `finishCallback`; when skippable, holding accept for `_timeToSkip`
// seconds ends it early through `skipCallback` instead. Either way it then kills and destroys
// its sprites and its skip dial, destroys itself and leaves the play state.
class CutsceneHandler : public OrbBasic {
    RT_CLASS(CutsceneHandler);

public:
    explicit CutsceneHandler(bool canSkip = true);
    ~CutsceneHandler() override;

    // Records {time, func}, in ascending order of time; events of equal time in scheduling order.
    rt::Ref<rt::Array> timedEvents = rt::make<rt::Array>();
    // () -> nothing; each may be null.
    rt::Value skipCallback;
    rt::Value onStart;
    double endTime = 0;
    // The sprites destroyed at the end; the creator adds them to the scene.
    rt::Ref<rt::Array> objects = rt::make<rt::Array>();
    // A track under "music/", faded in at time 0.
    std::optional<std::string> music;
    double _timeToSkip = 1;
    bool _canSkip = true;
    double holdingTime = 0;
    rt::Ref<OrbPieDial> skipSprite;
    rt::Value finishCallback;
    double cutsceneTime = 0;
    // False until the first update, which never advances the clock.
    bool firstFrame = false;

    void push(const rt::Ref<OrbSprite>& sprite);
    // Schedules `func` at `time` seconds.
    void timer(double time, const rt::Value& func);
    // Ascending by the records' `time`.
    static int32_t sortByTime(const rt::Value& a, const rt::Value& b);
    void update(double elapsed) override;
    void updateSkipAlpha();
    // Drops the events, callbacks and sprites, which may hold the runner in turn.
    void destroy() override;

private:
    void runDueEvents();
    void end();
    // Plays the music and calls `onStart`; the event at time 0.
    void start();

    // What the start event reaches the runner through: a script may keep the event's function.
    rt::Ref<OwnerLink<CutsceneHandler>> link_ = rt::make<OwnerLink<CutsceneHandler>>(this);
};
