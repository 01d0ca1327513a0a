/*
 * Builds the readable text of a presence and registers its accessors for use by name. Both paths
 * go through the class's getters and setters, so the presence structure stays the one place where
 * values live, and a value set through reflection shows up in the next toString.
 */
#include "backend/DiscordPresence.h"

#include "orb/util/OrbStringUtil.h"

namespace {

// Gives a null value for an absent text, which keeps "never set" apart from a text that was set to
// "".
rt::Value textValue(const std::optional<std::string>& text) { return text ? rt::Value(*text) : rt::Value(); }

}  // namespace

std::string DiscordPresence::toString() const {
    // The two times skip textValue: their getters return plain integers, which have no unset
    // state.
    return OrbStringUtil::getDebugString({
        LabelValuePair::weak("state", textValue(get_state())),
        LabelValuePair::weak("details", textValue(get_details())),
        LabelValuePair::weak("smallImageKey", textValue(get_smallImageKey())),
        LabelValuePair::weak("largeImageKey", textValue(get_largeImageKey())),
        LabelValuePair::weak("largeImageText", textValue(get_largeImageText())),
        LabelValuePair::weak("startTimestamp", get_startTimestamp()),
        LabelValuePair::weak("endTimestamp", get_endTimestamp()),
    });
}

RT_REFLECT(DiscordPresence, "backend.DiscordPresence", rt::Object) {
    // Construction arguments are ignored, so a new object starts with its texts unset.
    r.construct([](rt::Args) { return rt::make<DiscordPresence>(); });
    r.property("state", &DiscordPresence::get_state, &DiscordPresence::set_state);
    r.property("details", &DiscordPresence::get_details, &DiscordPresence::set_details);
    r.property("smallImageKey", &DiscordPresence::get_smallImageKey, &DiscordPresence::set_smallImageKey);
    r.property("largeImageKey", &DiscordPresence::get_largeImageKey, &DiscordPresence::set_largeImageKey);
    r.property("largeImageText", &DiscordPresence::get_largeImageText, &DiscordPresence::set_largeImageText);
    r.property("startTimestamp", &DiscordPresence::get_startTimestamp, &DiscordPresence::set_startTimestamp);
    r.property("endTimestamp", &DiscordPresence::get_endTimestamp, &DiscordPresence::set_endTimestamp);
    r.method("toString", &DiscordPresence::toString);
}
