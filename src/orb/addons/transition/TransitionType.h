#pragma once

// The kind of a transition, held as its text: "none" (off), "fade" or "tiles". A null type is
// not "none".
struct TransitionType {
    static constexpr const char* NONE = "none";
    static constexpr const char* FADE = "fade";
    static constexpr const char* TILES = "tiles";
};
