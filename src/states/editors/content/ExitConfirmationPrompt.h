#pragma once

#include "states/editors/content/Prompt.h"

// The question an editor asks when it is left with unsaved changes: "Exit" leaves, "Cancel"
// stays.
class ExitConfirmationPrompt : public Prompt {
    RT_CLASS(ExitConfirmationPrompt);

public:
    // "Exit" hides the pointer, leaves by `wayOut` (no arguments; null: for the editors hub with
    // the menu music), then runs `callback` (no arguments, may be null).
    explicit ExitConfirmationPrompt(const rt::Value& callback = rt::Value(), const rt::Value& wayOut = rt::Value());
};
