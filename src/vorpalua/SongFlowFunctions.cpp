#include "vorpalua/SongFlowFunctions.h"

#include <array>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "cutscenes/DialogueBoxVorpa.h"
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

namespace {

// The dialogue file of that name in the song's data folder, its language variant first; a name
// that would leave the content folders counts as missing.
bool startDialogue(const LuaArgs& a) {
    const std::string name = a.text(0, "null");
    const std::string folder = "data/" + Paths::formatToSongPath(Song::loadedSongName.value_or("")) + "/";
    std::string path = Paths::getPath(folder + name + "_" + ClientPrefs::data->language.value_or("") + ".json");
    if (!GameFiles::exists(path)) path = Paths::getPath(folder + name + ".json");
    GroobaLua::luaTrace("startDialogue: Trying to load dialogue: " + path);
    if (GameFiles::isContained(name) && GameFiles::exists(path)) {
        const rt::Value script = DialogueBoxVorpa::parseDialogue(path);
        const rt::Array* lines = rt::getField(script, "dialogue").asArray();
        if (lines && lines->length() > 0) {
            PlayState::instance->startDialogue(script, a.text(1, ""));
            GroobaLua::luaTrace("startDialogue: Successfully loaded dialogue", false, false, 0xFF008000);
            return true;
        }
        GroobaLua::luaTrace("startDialogue: Your dialogue file is badly formatted!", false, false, 0xFFFF0000);
        return false;
    }
    GroobaLua::luaTrace("startDialogue: Dialogue file not found", false, false, 0xFFFF0000);
    if (PlayState::instance->endingSong) PlayState::instance->endSong();
    else PlayState::instance->startCountdown();
    return false;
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

    script.addCallback("startDialogue", [](const LuaArgs& a) {
        game();
        return rt::Value(startDialogue(a));
    });
}
