#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

enum class TextureFilter : uint8_t { NEAREST, LINEAR };
RT_DECLARE_ENUM(TextureFilter);
enum class TextureWrap : uint8_t { CLAMP, REPEAT };
RT_DECLARE_ENUM(TextureWrap);

// A sampler2D uniform of a shader: the bitmap it samples and how.
class ShaderInput : public rt::Object {
    RT_CLASS(ShaderInput);

public:
    explicit ShaderInput(std::string name) : name_(std::make_shared<const std::string>(std::move(name))) {}
    // A name shared with the declaration it comes from.
    explicit ShaderInput(std::shared_ptr<const std::string> name) : name_(std::move(name)) {}

    const std::string& name() const { return *name_; }

    rt::Ref<BitmapData> input;
    TextureFilter filter = TextureFilter::NEAREST;
    TextureWrap wrap = TextureWrap::CLAMP;

private:
    std::shared_ptr<const std::string> name_;
};

}  // namespace platform
