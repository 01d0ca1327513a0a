#pragma once

#include <optional>
#include <string>

namespace platform {

// The system clipboard's text, through SDL. Where the video driver has no system clipboard (SDL's
// offscreen driver), SDL keeps the text within the program.
class Clipboard {
public:
    Clipboard() = delete;

    // The clipboard's text (UTF-8); none when it holds no text or there is no clipboard.
    static std::optional<std::string> text();
    // Puts the text on the clipboard; false when the system took nothing.
    static bool setText(const std::string& text);
};

}  // namespace platform
