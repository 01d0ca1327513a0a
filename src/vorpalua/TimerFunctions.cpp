/*
 * Registers runTimer and cancelTimer, which share the variables map: runTimer stores its timer
 * there, and the completion callback takes it out when the timer has finished.
 */
#include "vorpalua/TimerFunctions.h"

#include <array>

#include "backend/MusicBeatState.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

void TimerFunctions::implement(GroobaLua& script) {
    script.addCallback("runTimer", [](const LuaArgs& a) {
        const std::string tag = a.text(0, "null");
        // Frees the tag first, so a second runTimer with the same tag replaces the earlier timer.
        LuaUtils::cancelTimer(tag);
        const std::string key = LuaUtils::formatVariable("timer_" + tag);
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        if (!variables) rt::throwNullReference();
        // Holds the map the timer was stored in, so the entry is removed from that same map later.
        const auto done = rt::makeFunction("onTimerCompleted", 1, [tag, key, variables](std::span<const rt::Value> args) {
            const OrbTimer& timer = rt::deref(args[0].as<OrbTimer>());
            // Removal precedes the hook, so a hook that starts a timer with this tag keeps its new
            // entry.
            if (timer.finished) variables->remove(key);
            const rt::Value game(static_cast<const rt::Object*>(PlayState::instance));
            const auto hookArgs = rt::make<rt::Array>(std::initializer_list<rt::Value>{
                rt::Value(tag), rt::Value(timer.loops), rt::Value(timer.get_loopsLeft())});
            rt::callMethod(game, "callOnLuas", std::array{rt::Value("onTimerCompleted"), rt::Value(hookArgs)});
            return rt::Value();
        });
        const auto timer = rt::make<OrbTimer>();
        // Defaults are a time of 1 and one loop.
        timer->start(a.number(1, 1), rt::Value(done), a.integer(2, 1));
        variables->set(key, rt::Value(timer));
        return rt::Value(key);
    });
    script.addCallback("cancelTimer", [](const LuaArgs& a) {
        LuaUtils::cancelTimer(a.text(0, "null"));
        return rt::Value();
    });
}
