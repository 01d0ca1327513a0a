/*
 * Runs a cutscene as a timeline: callbacks sorted by time, a clock advanced by update(), and an
 * end reached by time or by holding skip. The constructor queues start() as an event at time 0 and
 * joins the current state, which then drives update(). end() calls one of the two closing
 * callbacks, disposes of the pushed sprites and the skip dial, then destroys the handler and
 * removes it from the play state.
 */
#include "cutscenes/CutsceneHandler.h"

#include <algorithm>

#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "cutscenes/SkipHold.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/BoundedSort.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "states/PlayState.h"

namespace {

const rt::Name kTime("time");
const rt::Name kFunc("func");

}  // namespace

CutsceneHandler::CutsceneHandler(bool canSkip) {
    // The function holds the link instead of the handler: a counted reference would close a cycle
    // through `timedEvents` and keep the handler alive. The destructor clears the link's target.
    timer(0, rt::Value(rt::makeFunction("start", 0, [link = link_](std::span<const rt::Value>) {
              const rt::Ref<CutsceneHandler> self(&link->get());  // onStart may drop the last other reference
              self->start();
              return rt::Value();
          })));
    _canSkip = canSkip;
    if (canSkip) {
        skipSprite = SkipHold::makeDial();
        const rt::Ref<rt::Array>& cameras = OrbG::cameras->list;
        if (cameras->length() > 0)
            skipSprite->set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{cameras->items.back()}));
    }
    // Joined last, once nothing more can fail, so that a failed construction leaves nothing in
    // the state.
    const rt::Ref<OrbState> state = OrbG::get_state();
    if (!state) return;
    state->add(this);
    // The dial is a separate member of the state, so end() has to remove it separately.
    if (skipSprite) state->add(skipSprite.get());
}

CutsceneHandler::~CutsceneHandler() { link_->target = nullptr; }

void CutsceneHandler::start() {
    if (music) {
        // Starts silent and unlooped, then fades from 0 to full volume over one second.
        OrbG::sound->playMusic(rt::Value(Paths::music(*music)), 0, false);
        if (OrbG::sound->music) OrbG::sound->music->fadeIn(1, 0, 1);
    }
    if (!onStart.isNull()) rt::callValue(onStart);
}

// Hands the sprite to end() for disposal; it does not add it to the state.
void CutsceneHandler::push(const rt::Ref<OrbSprite>& sprite) { objects->push(rt::Value(sprite)); }

void CutsceneHandler::timer(double time, const rt::Value& func) {
    auto event = rt::make<rt::Record>();
    event->set(kTime, time);
    event->set(kFunc, func);
    timedEvents->push(rt::Value(event));
    const rt::Ref<rt::Array> events = timedEvents;
    // Sorting after each push keeps the next due event at the front, so events may be added in any
    // order: times 2 then 0.5 are stored as 0.5, 2.
    rt::boundedSort(events->items, [](const rt::Value& a, const rt::Value& b) { return sortByTime(a, b) < 0; });
}

int32_t CutsceneHandler::sortByTime(const rt::Value& a, const rt::Value& b) {
    const double timeA = rt::getField(a, kTime).toFloat();
    const double timeB = rt::getField(b, kTime).toFloat();
    return timeA < timeB ? -1 : timeA > timeB ? 1 : 0;
}

void CutsceneHandler::update(double elapsed) {
    OrbBasic::update(elapsed);
    // The first update in the play state just sets the flag, which from then on means that frame
    // has passed; its elapsed time is not counted. While another state is current, the clock
    // stands still.
    if (OrbG::get_state().get() != PlayState::instance || !firstFrame) {
        firstFrame = true;
        return;
    }
    const rt::Ref<CutsceneHandler> self(this);
    cutsceneTime += elapsed;
    runDueEvents();
    if (_canSkip && cutsceneTime > 0.1) {
        holdingTime = SkipHold::advance(holdingTime, elapsed, _timeToSkip);
        updateSkipAlpha();
    }
    // Comes after the due events, so an event timed exactly at `endTime` still runs before the
    // cutscene ends.
    if (cutsceneTime >= endTime || holdingTime >= _timeToSkip) end();
}

void CutsceneHandler::runDueEvents() {
    while (timedEvents && timedEvents->length() > 0) {
        const rt::Value event = timedEvents->items.front();
        const rt::Value time = rt::getField(event, kTime);
        if (time.isNull() || time.toFloat() > cutsceneTime) return;
        // The callback may add events that are already due: at clock 2, one added for time 1 runs
        // in this same loop. At clock 1, events at 0.3 and 0.9 run and one at 1.5 waits.
        rt::callValue(rt::getField(event, kFunc));
        // The event removes itself by identity: one it scheduled may have been sorted before it.
        if (!timedEvents) return;
        auto& items = timedEvents->items;
        if (const auto found = std::find(items.begin(), items.end(), event); found != items.end()) items.erase(found);
    }
}

void CutsceneHandler::end() {
    // A completed hold wins when `endTime` is reached in the same frame, so just one of the
    // callbacks runs.
    if (holdingTime >= _timeToSkip) {
        GameLog::trace("skipped cutscene");
        if (!skipCallback.isNull()) rt::callValue(skipCallback);
    } else if (!finishCallback.isNull()) {
        rt::callValue(finishCallback);
    }
    PlayState* play = PlayState::instance;
    if (objects) {
        const rt::Ref<rt::Array> owned = objects;
        for (const rt::Value& entry : owned->items) {
            OrbSprite* sprite = entry.as<OrbSprite>();
            if (!sprite) continue;
            // Removal from the play state may drop the last other reference, and destroy() still
            // follows.
            const rt::Ref<OrbSprite> keep(sprite);
            sprite->kill();
            if (play) play->remove(sprite);
            sprite->destroy();
        }
    }
    if (skipSprite) {
        if (const rt::Ref<OrbState> state = OrbG::get_state()) state->remove(skipSprite.get());
        skipSprite->destroy();
        skipSprite = nullptr;
    }
    // Clears `objects` and the callbacks, so it has to follow their use above. The reference held
    // by update() keeps the handler valid through the removal below.
    destroy();
    if (play) play->remove(this);
}

void CutsceneHandler::updateSkipAlpha() {
    if (skipSprite) SkipHold::show(*skipSprite, holdingTime, _timeToSkip);
}

void CutsceneHandler::destroy() {
    OrbBasic::destroy();
    // A null list also tells runDueEvents() to stop when a callback has destroyed the handler.
    timedEvents = nullptr;
    objects = nullptr;
    skipCallback = onStart = finishCallback = rt::Value();
}

RT_REFLECT(CutsceneHandler, "cutscenes.CutsceneHandler", OrbBasic) {
    using C = CutsceneHandler;
    r.construct([](rt::Args a) { return rt::make<C>(a.flag(0, true)); });
    r.field("timedEvents", &C::timedEvents);
    // A plain field: a script may change it during the cutscene, and the next comparison in
    // update() uses the new time.
    r.field("endTime", &C::endTime);
    r.field("objects", &C::objects);
    r.field("music", &C::music);
    r.field("_timeToSkip", &C::_timeToSkip);
    r.field("_canSkip", &C::_canSkip);
    r.field("holdingTime", &C::holdingTime);
    r.field("skipSprite", &C::skipSprite);
    r.field("cutsceneTime", &C::cutsceneTime);
    r.field("firstFrame", &C::firstFrame);
    r.functionField("skipCallback", &C::skipCallback);
    r.functionField("onStart", &C::onStart);
    r.functionField("finishCallback", &C::finishCallback);
    r.method("push", &C::push);
    r.method("timer", &C::timer);
    r.staticMethod("sortByTime", &C::sortByTime);
    r.method("updateSkipAlpha", &C::updateSkipAlpha);
    r.method("update", &C::update);
}
