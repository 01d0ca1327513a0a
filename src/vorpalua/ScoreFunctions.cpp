/*
 * Lets scripts change the score, health, rating and characters of the current play state. Small
 * factories build the callbacks that differ only in the field they touch, and the rest are written
 * out in implement. Everything goes through game(), which looks up the play state at the moment of
 * the call, so registering the functions does not need one. Counter changes end with a new rating,
 * and rating changes are also passed on to the scripts.
 */
#include "vorpalua/ScoreFunctions.h"

#include <array>

#include "backend/CoolUtil.h"
#include "backend/TextUtil.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"

namespace {

// Throws a null reference when no play state exists, so the functions below need no check of their
// own.
rt::Value game() {
    if (!PlayState::instance) rt::throwNullReference();
    return rt::Value(static_cast<const rt::Object*>(PlayState::instance));
}

// Converts each argument to a runtime value in a local array, which lives just long enough for the
// call. With no further arguments the method is called with an empty list.
template <class... A>
rt::Value callGame(const char* method, A&&... args) {
    const std::array<rt::Value, sizeof...(A)> list{rt::Value(std::forward<A>(args))...};
    return rt::callMethod(game(), method, std::span<const rt::Value>(list));
}

// A counter changed, then the rating worked out again.
GroobaLua::LuaFunction counter(const char* field, bool add) {
    // Only the pointer to the field name is captured, so callers must pass text that outlives the
    // callback, such as a literal.
    return [field, add](const LuaArgs& a) {
        const int32_t value = a.integer(0);
        // An addition stops at the integer limit instead of wrapping: 2147483000 plus 1000 gives
        // 2147483647. A negative amount subtracts.
        rt::setProperty(game(), field, add ? rt::saturatingAdd(rt::getProperty(game(), field).toInt(), value) : value);
        callGame("RecalculateRating");
        return rt::Value();
    };
}

// The field and the script variable can have different names: ratingPercent is announced to
// scripts as "rating". The flag chooses between reading a number and reading text.
GroobaLua::LuaFunction ratingText(const char* field, const char* global, bool number) {
    return [field, global, number](const LuaArgs& a) {
        const rt::Value value = number ? rt::Value(a.number(0)) : rt::Value(a.text(0, "null"));
        rt::setProperty(game(), field, value);
        callGame("setOnScripts", std::string(global), value);
        return rt::Value();
    };
}

// The character group of a type name: the opponent's, the girlfriend's or the player's.
rt::Value group(const std::string& type) {
    // Case does not matter, and any name not listed below means the player's group, an empty one
    // included.
    const std::string name = TextUtil::toLower(type);
    if (name == "dad" || name == "opponent") return rt::getProperty(game(), "dadGroup");
    if (name == "gf" || name == "girlfriend") return rt::getProperty(game(), "gfGroup");
    return rt::getProperty(game(), "boyfriendGroup");
}

// A side of a bar: no colour for no text, else the colour text read, white when unreadable.
rt::Value barColor(const LuaArgs& a, size_t i) {
    const std::string text = a.text(i, "");
    return text.empty() ? rt::Value() : rt::Value(CoolUtil::colorFromString(text));
}

GroobaLua::LuaFunction barColors(const char* bar) {
    return [bar](const LuaArgs& a) {
        rt::callMethod(rt::getProperty(game(), bar), "setColors", std::array{barColor(a, 0), barColor(a, 1)});
        return rt::Value();
    };
}

}  // namespace

void ScoreFunctions::implement(GroobaLua& script) {
    script.addCallback("addScore", counter("songScore", true));
    script.addCallback("addMisses", counter("songMisses", true));
    script.addCallback("addHits", counter("songHits", true));
    script.addCallback("setScore", counter("songScore", false));
    script.addCallback("setMisses", counter("songMisses", false));
    script.addCallback("setHits", counter("songHits", false));
    script.addCallback("setHealth", [](const LuaArgs& a) {
        // Without an argument, health is set to 1.
        rt::setProperty(game(), "health", a.number(0, 1));
        return rt::Value();
    });
    script.addCallback("addHealth", [](const LuaArgs& a) {
        rt::setProperty(game(), "health", rt::getProperty(game(), "health").toFloat() + a.number(0));
        return rt::Value();
    });
    script.addCallback("getHealth", [](const LuaArgs&) { return rt::getProperty(game(), "health"); });
    script.addCallback("setRatingPercent", ratingText("ratingPercent", "rating", true));
    script.addCallback("setRatingName", ratingText("ratingName", "ratingName", false));
    script.addCallback("setRatingFC", ratingText("ratingFC", "ratingFC", false));
    script.addCallback("updateScoreText", [](const LuaArgs&) {
        // updateScoreText is read as a field that holds a function, so whichever function is in it
        // at that moment runs.
        rt::callValue(rt::getProperty(game(), "updateScoreText"), std::span<const rt::Value>());
        return rt::Value();
    });
    script.addCallback("addCharacterToList", [](const LuaArgs& a) {
        const std::string type = TextUtil::toLower(a.text(1, "null"));
        // Only "dad" gives 1, and "gf" or "girlfriend" 2; all other text, "opponent" included,
        // gives 0.
        const int32_t kind = type == "dad" ? 1 : type == "gf" || type == "girlfriend" ? 2 : 0;
        callGame("addCharacterToList", a.text(0, "null"), kind);
        return rt::Value();
    });
    // The position is that of the character's group, not of the character within it.
    script.addCallback("getCharacterX", [](const LuaArgs& a) { return rt::getProperty(group(a.text(0, "null")), "x"); });
    script.addCallback("getCharacterY", [](const LuaArgs& a) { return rt::getProperty(group(a.text(0, "null")), "y"); });
    script.addCallback("setCharacterX", [](const LuaArgs& a) {
        rt::setProperty(group(a.text(0, "null")), "x", a.number(1));
        return rt::Value();
    });
    script.addCallback("setCharacterY", [](const LuaArgs& a) {
        rt::setProperty(group(a.text(0, "null")), "y", a.number(1));
        return rt::Value();
    });
    script.addCallback("characterDance", [](const LuaArgs& a) {
        const std::string type = TextUtil::toLower(a.text(0, "null"));
        const char* field = type == "dad" ? "dad" : type == "gf" || type == "girlfriend" ? "gf" : "boyfriend";
        const rt::Value character = rt::getProperty(game(), field);
        // A missing girlfriend is passed over quietly. The other two get no such check and are
        // expected to exist.
        if (!character.isNull() || std::string(field) != "gf") rt::callMethod(character, "dance", {});
        return rt::Value();
    });
    script.addCallback("setHealthBarColors", barColors("healthBar"));
    script.addCallback("setTimeBarColors", barColors("timeBar"));
}
