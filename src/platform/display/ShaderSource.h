#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/ShaderParameter.h"

namespace platform {

// The text of a shader's source, shared by every source of the same text: the engine makes a
// shader for every palette and image from a few texts, which would otherwise each hold its own
// copy of a few kilobytes. The text never changes; setting another one takes (or makes) the
// shared copy of that text. A text is held for as long as a source holds it.
//
// Beside the text it keeps the text's declarations, read once when the text is first made, so
// that every shader of the text replays them instead of reading the text again.
class ShaderSource {
public:
    // One "<storage> [precision] <type> <name>" of the text, comments skipped.
    struct Declaration {
        std::shared_ptr<const std::string> name;  // shared with the parameters made from it
        ShaderParameter::TypeInfo type;
        bool sampler = false;  // a sampler type: an input, not a parameter

        static Declaration of(std::string_view name, std::string_view typeWord);
    };
    using Declarations = std::vector<Declaration>;

    ShaderSource() = default;
    explicit ShaderSource(std::string text);

    const std::string& text() const;
    // Those under "attribute", and those under "uniform".
    const Declarations& attributes() const;
    const Declarations& uniforms() const;

    // The declarations of `text` under any storage word, read now.
    static Declarations read(std::string_view text, std::string_view storage);

    struct Shared;

private:
    std::shared_ptr<const Shared> shared_;
};

}  // namespace platform
