#include "vorpalua/SongFlowFunctions.h"

#include <array>

#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "orb/graphics/OrbGraphic.h"
#include "platform/media/Sound.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"

namespace {

rt::Value game() {
    if (!PlayState::instance) rt::throwNullReference();
    return rt::Value(static_cast<const rt::Object*>(PlayState::instance));
}

}  // namespace

void SongFlowFunctions::implement(GroobaLua& script) {
    script.addCallback("precacheImage", [](const LuaArgs& a) {
        Paths::image(a.text(0, "null"), std::nullopt, a.boolean(1, true));
        return rt::Value();
    });
    script.addCallback("precacheSound", [](const LuaArgs& a) {
        Paths::sound(a.text(0, "null"));
        return rt::Value();
    });
    script.addCallback("precacheMusic", [](const LuaArgs& a) {
        Paths::music(a.text(0, "null"));
        return rt::Value();
    });
    script.addCallback("triggerEvent", [](const LuaArgs& a) {
        rt::callMethod(game(), "triggerEvent", std::array{rt::Value(a.text(0, "null")), rt::Value(a.text(1, "")),
                                                          rt::Value(a.text(2, "")), rt::Value(Conductor::songPosition)});
        return rt::Value(true);
    });
    script.addCallback("startCountdown", [](const LuaArgs&) {
        rt::callMethod(game(), "startCountdown", {});
        return rt::Value(true);
    });
    script.addCallback("endSong", [](const LuaArgs&) {
        rt::callMethod(game(), "KillNotes", {});
        rt::callMethod(game(), "endSong", {});
        return rt::Value(true);
    });
    script.addCallback("getSongPosition", [](const LuaArgs&) { return rt::Value(Conductor::songPosition); });
}
