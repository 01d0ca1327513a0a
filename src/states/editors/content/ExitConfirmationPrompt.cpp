#include "states/editors/content/ExitConfirmationPrompt.h"

#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "states/editors/MasterEditorMenu.h"

namespace {
// Hides the cursor, switches to a new hub with the menu music, then runs the caller's callback.
rt::Value leaveAction(const rt::Value& callback) {
    return rt::Value(rt::makeFunction("leave", 0, [callback](std::span<const rt::Value>) {
        OrbG::mouse->set_visible(false);
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MasterEditorMenu>())));
        OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));
        if (!callback.isNull()) rt::callValue(callback);
        return rt::Value();
    }));
}
}  // namespace

ExitConfirmationPrompt::ExitConfirmationPrompt(const rt::Value& callback)
    : Prompt("There's unsaved progress,\nare you sure you want to exit?", leaveAction(callback), rt::Value(), "Exit") {}

RT_REFLECT(ExitConfirmationPrompt, "states.editors.content.ExitConfirmationPrompt", Prompt) {
    r.construct([](rt::Args a) { return rt::make<ExitConfirmationPrompt>(a.value(0)); });
}
