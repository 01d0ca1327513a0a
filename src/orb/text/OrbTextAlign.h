#pragma once

#include <optional>
#include <string>

#include "platform/text/TextFormatAlign.h"
#include "runtime/Reflect.h"

// Paragraph alignment of a text sprite as text ("left", "center", "right", "justify") and its
// conversions to and from the platform's alignment; anything unknown reads as left.
class OrbTextAlign : public rt::Object {
    RT_CLASS(OrbTextAlign);

public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";

    static std::string fromOpenFL(std::optional<platform::TextFormatAlign> align);
    static platform::TextFormatAlign toOpenFL(const std::optional<std::string>& align);
};
