#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

class OrbState;

// One line of text along the bottom of an editor's screen answering what the user just did: an
// unreadable file or a save that failed in red, a success in white, on a dark backing that keeps it
// readable over whatever lies behind. It stays a few seconds and then fades out; its text is laid
// out only when a message is shown, never per frame.
class EditorStatusLine {
public:
    // Makes the line, hidden, on top of what `state` shows so far, drawn by `cameras` (null: the
    // state's default cameras), at the height `y` (none: near the bottom of the screen).
    void create(OrbState& state, const rt::Ref<rt::Array>& cameras = nullptr, std::optional<double> y = std::nullopt);
    void show(const std::string& message, bool isError = true);

    // The line itself; null before `create`.
    const rt::Ref<OrbText>& text() const { return text_; }

private:
    rt::Ref<OrbText> text_;
    rt::Ref<OrbSprite> backing_;
};
