#pragma once

#include "orb/text/OrbText.h"

// The "Press BACK to Skip" hint at the lower right that both dialogue boxes show.
class DialogueSkipHint {
public:
    DialogueSkipHint() = delete;

    // The translated hint, 16 px white text right-aligned in a 300 px field with a black outline.
    static rt::Ref<OrbText> make();
};
