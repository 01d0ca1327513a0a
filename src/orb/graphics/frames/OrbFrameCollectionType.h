#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "runtime/Convert.h"
#include "runtime/Enum.h"

// The kind of a frame collection; a graphic files its collections by kind. USER carries a text of
// the caller's, and two USER kinds are the same kind only with the same text. No collection of
// the engine is of the kinds FONT, USER or FILTER.
struct OrbFrameCollectionType {
    enum Kind : uint8_t { IMAGE, TILES, ATLAS, FONT, USER, FILTER };

    OrbFrameCollectionType(Kind kind = IMAGE, std::string user = {}) : kind(kind), user(std::move(user)) {}

    Kind kind;
    std::string user;  // USER's text; empty for the other kinds

    auto operator<=>(const OrbFrameCollectionType&) const = default;
    bool operator==(const OrbFrameCollectionType&) const = default;

    // The registered enum "orb.graphics.frames.OrbFrameCollectionType".
    static const rt::EnumInfo* info();
};

// By name the kinds are the enum's values, USER with its text as the one argument.
template <>
struct rt::Convert<OrbFrameCollectionType> {
    static Value toValue(const OrbFrameCollectionType& type);
    static OrbFrameCollectionType fromValue(const Value& v);
};
