#pragma once

#include <memory>
#include <string>

namespace platform {

// The text of a shader's source, shared by every source of the same text: the engine makes a
// shader for every palette and image from a few texts, which would otherwise each hold its own
// copy of a few kilobytes. The text never changes; setting another one takes (or makes) the
// shared copy of that text. A text is held for as long as a source holds it.
class ShaderSource {
public:
    ShaderSource() = default;
    explicit ShaderSource(std::string text);

    const std::string& text() const;

private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace platform
