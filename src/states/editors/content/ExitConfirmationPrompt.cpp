/*
 * Supplies the unsaved-changes question with its "Exit" action, a function that holds its own
 * copies of `callback` and `wayOut` and so does not depend on the prompt still existing when it
 * runs.
 */
#include "states/editors/content/ExitConfirmationPrompt.h"

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Function.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {
rt::Value leaveAction(const rt::Value& callback, const rt::Value& wayOut) {
    return rt::Value(rt::makeFunction("leave", 0, [callback, wayOut](std::span<const rt::Value>) {
        OrbG::mouse->set_visible(false);
        if (wayOut.isNull()) unsavededits::toHub();
        else rt::callValue(wayOut);
        if (!callback.isNull()) rt::callValue(callback);
        return rt::Value();
    }));
}
}  // namespace

ExitConfirmationPrompt::ExitConfirmationPrompt(const rt::Value& callback, const rt::Value& wayOut)
    : Prompt(unsavededits::question("exit"), leaveAction(callback, wayOut), rt::Value(), "Exit") {}

RT_REFLECT(ExitConfirmationPrompt, "states.editors.content.ExitConfirmationPrompt", Prompt) {
    // Scripts can pass only the callback; `wayOut` stays null, so "Exit" goes to the hub.
    r.construct([](rt::Args a) { return rt::make<ExitConfirmationPrompt>(a.value(0)); });
}
