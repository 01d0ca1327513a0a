#pragma once

#include <cstdint>
#include <optional>

#include "platform/text/TextFormat.h"
#include "runtime/Reflect.h"

// A format for part of a text: the platform format with only the given fields set (so applying
// it changes nothing else), and the colour of the part's border.
class OrbTextFormat : public rt::Object {
    RT_CLASS(OrbTextFormat);

public:
    // Note the order: underline comes last.
    explicit OrbTextFormat(std::optional<uint32_t> fontColor = {}, std::optional<bool> bold = {},
                           std::optional<bool> italic = {}, std::optional<uint32_t> borderColor = {},
                           std::optional<bool> underline = {});

    int32_t leading = 0;
    uint32_t borderColor = 0;
    rt::Ref<platform::TextFormat> format;

    // Sets the leading of the wrapped format too.
    int32_t set_leading(int32_t value);
};
