#pragma once

#include "states/editors/content/Prompt.h"

// The question an editor asks when it is left with unsaved changes: "Exit" leaves for the
// editors hub, "Cancel" stays.
class ExitConfirmationPrompt : public Prompt {
    RT_CLASS(ExitConfirmationPrompt);

public:
    // `callback` (no arguments, may be null) runs after the switch to the hub has been asked for.
    explicit ExitConfirmationPrompt(const rt::Value& callback = rt::Value());
};
