#include "platform/display/ShaderInput.h"

namespace platform {

RT_REFLECT(ShaderInput, "openfl.display.ShaderInput", rt::Object) {
    r.property("name", &ShaderInput::name);
    r.field("input", &ShaderInput::input);
}

}  // namespace platform
