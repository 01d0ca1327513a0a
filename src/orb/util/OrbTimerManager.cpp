#include "orb/util/OrbTimerManager.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbTimer.h"
#include "runtime/EntriesOf.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/ScriptDoor.h"

namespace {

rt::Array& need(const rt::Ref<rt::Array>& timers) {
    if (!timers) rt::throwNullReference();
    return *timers;
}

}  // namespace

namespace {

// The manager's `clear` as a listener: one method of one object, so a value taken later
// removes the one taken here.
rt::Value clearListener(OrbTimerManager* manager) { return rt::getField(rt::Value(manager), "clear"); }

}  // namespace

OrbTimerManager::OrbTimerManager() : _timers(rt::make<rt::Array>()) {
    set_visible(false);
    if (OrbG::signals) OrbG::signals->preStateSwitch->add(clearListener(this));
}

void OrbTimerManager::update(double elapsed) {
    // The list of looped timers reuses the storage of the last step (a function that raises
    // only costs the next step one allocation).
    std::vector<rt::Ref<OrbTimer>> looped = std::move(looped_);
    looped.clear();
    // Each timer's count is the work of the script that changed it lately or made it; a timer
    // whose maker was stopped stops.
    const rt::ScriptLoad::Settling settling;
    for (OrbTimer& timer : rt::entriesOf<OrbTimer>(&need(_timers))) {
        if (!timer.active || timer.finished || !(timer.time >= 0)) continue;
        const int32_t before = timer._loopsCounter;
        if (!timer.madeBy.work([&] { timer.update(elapsed); })) timer.cancel();
        else if (timer._loopsCounter != before) looped.emplace_back(&timer);
    }
    // A timer whose function fails is the failure of the script that started it: reported on
    // its log, the timer stopped, the other timers go on.
    for (const auto& timer : looped) {
        bool ran = false;
        timer->madeBy.work([&] { ran = rt::ScriptDoor::enterFor(timer->_script, [&] { timer->onLoopFinished(); }); });
        if (!ran) timer->cancel();
    }
    looped.clear();
    looped_ = std::move(looped);
}

void OrbTimerManager::add(OrbTimer* timer) { need(_timers).push(rt::Value(timer)); }

void OrbTimerManager::remove(OrbTimer* timer) { OrbArrayUtil::fastSplice(&need(_timers), rt::Value(timer)); }

void OrbTimerManager::clear() {
    for (const rt::Value& v : need(_timers).items)
        if (auto* timer = v.as<OrbTimer>(); timer && timer->manager.get() == this) timer->_inManager = false;
    OrbArrayUtil::clearArray(_timers.get());
}

void OrbTimerManager::completeAll() {
    std::vector<rt::Ref<OrbTimer>> running;
    for (const rt::Value& v : need(_timers).items)
        if (auto* timer = v.as<OrbTimer>(); timer && timer->loops > 0 && timer->active) running.emplace_back(timer);
    for (const auto& timer : running) {
        // At most the loops it had left: a function that restarts or pauses its timer would
        // otherwise keep it from ever finishing.
        for (int32_t left = timer->get_loopsLeft(); left > 0 && !timer->finished; --left) {
            timer->update(timer->get_timeLeft());
            timer->onLoopFinished();
        }
    }
}

void OrbTimerManager::forEach(const rt::Value& function) {
    rt::Ref<rt::Array> timers = _timers;
    for (int32_t i = 0; i < need(timers).length(); ++i) rt::callValue(function, timers->items[static_cast<size_t>(i)]);
}

void OrbTimerManager::destroy() {
    if (_timers) OrbArrayUtil::clearArray(_timers.get());
    _timers = nullptr;
    if (OrbG::signals) OrbG::signals->preStateSwitch->remove(clearListener(this));
    OrbBasic::destroy();
}

RT_REFLECT(OrbTimerManager, "orb.util.OrbTimerManager", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<OrbTimerManager>(); });
    r.field("_timers", &OrbTimerManager::_timers);
    r.method("add", &OrbTimerManager::add);
    r.method("clear", &OrbTimerManager::clear);
    r.method("completeAll", &OrbTimerManager::completeAll);
    r.method("forEach", &OrbTimerManager::forEach);
    r.method("remove", &OrbTimerManager::remove);
    r.method("update", &OrbTimerManager::update);
    r.method("destroy", &OrbTimerManager::destroy);
}
