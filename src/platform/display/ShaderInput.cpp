/*
 * Registers the sampler input and its two enums with script reflection; the name has only a
 * getter, while bitmap, filter and wrap are plain fields.
 */
#include "platform/display/ShaderInput.h"

namespace platform {

RT_ENUM(TextureFilter, "openfl.display3D.Context3DTextureFilter", "NEAREST", "LINEAR");
RT_ENUM(TextureWrap, "openfl.display3D.Context3DWrapMode", "CLAMP", "REPEAT");

RT_REFLECT(ShaderInput, "openfl.display.ShaderInput", rt::Object) {
    r.property("name", &ShaderInput::name);
    r.field("input", &ShaderInput::input);
    r.field("filter", &ShaderInput::filter);
    r.field("wrap", &ShaderInput::wrap);
}

}  // namespace platform
