/*
 * Registers the script functions that make, change, read, show and remove texts. makeLuaText
 * stores a new text in the variables map of MusicBeatState without adding it to the scene;
 * addLuaText and removeLuaText then look it up there by tag. The setters and getters go through
 * onText, which resolves a tag or path and, failing that, traces a message and gives a fallback
 * answer. setter builds on it, marking the text through madeBy and answering true or false.
 */
#include "vorpalua/TextFunctions.h"

#include <array>
#include <functional>

#include "backend/CoolUtil.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbCamera.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/text/OrbText.h"
#include "runtime/Error.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/ObjectLookup.h"

namespace {

// A function on the text a tag or path names; after the missing-text message, the given answer.
GroobaLua::LuaFunction onText(const char* function, rt::Value missing, std::function<rt::Value(OrbText&, const LuaArgs&)> body) {
    // The cast gives null both when nothing is found and when the object is not a text, so a
    // sprite's tag leads to the same message. The function name is kept as a bare pointer and must
    // outlive the callback, which the string literals passed below do.
    return [function, missing, body = std::move(body)](const LuaArgs& a) {
        const std::string tag = a.text(0, "null");
        const rt::Value found = ObjectLookup::path(tag);
        if (OrbText* text = found.as<OrbText>()) return body(*text, a);
        GroobaLua::luaTrace(std::string(function) + ": Object " + tag + " doesn't exist!", false, false, GroobaLua::kRed);
        return missing;
    };
}

// A change of the text: the game's work on it lately is the script's (rt::MadeBy).
GroobaLua::LuaFunction setter(const char* function, std::function<void(OrbText&, const LuaArgs&)> body) {
    return onText(function, rt::Value(false), [body = std::move(body)](OrbText& text, const LuaArgs& a) {
        text.madeBy.changed();
        body(text, a);
        return rt::Value(true);
    });
}

// Script arguments are tag, text, width, x and y, while the OrbText constructor takes x, y and
// width, hence the order 3, 4, 2.
rt::Value makeLuaText(const LuaArgs& a) {
    std::string tag;
    // Dots separate the parts of a path, so they are dropped from the tag: "my.text" is stored as
    // "mytext", and later calls must use that name.
    for (char c : a.text(0, "null"))
        if (c != '.') tag.push_back(c);
    // Uses the stripped tag, the same key the new text is stored under at the end.
    LuaUtils::destroyObject(tag);
    // The text comes after its format, so that however long it is, it is laid out once.
    const auto text = rt::make<OrbText>(a.number(3), a.number(4), a.number(2), std::string(), 16);
    text->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "center", OrbTextBorderStyle::OUTLINE, 0xFF000000);
    text->set_text(a.text(1, ""));
    // Without a play state the text keeps the cameras it was made with.
    if (PlayState::instance)
        rt::setProperty(rt::Value(text), "cameras",
                        rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(PlayState::instance->camHUD)})));
    text->scrollFactor->set(0, 0);
    text->set_borderSize(2);
    // The text is now reachable by tag, but it is not in the scene until addLuaText adds it.
    rt::deref(MusicBeatState::getVariables()).set(tag, rt::Value(text));
    return rt::Value();
}

}  // namespace

void TextFunctions::implement(GroobaLua& script) {
    script.addCallback("makeLuaText", makeLuaText);
    script.addCallback("setTextString", setter("setTextString", [](OrbText& t, const LuaArgs& a) { t.set_text(a.text(1, "null")); }));
    script.addCallback("setTextSize", setter("setTextSize", [](OrbText& t, const LuaArgs& a) { t.set_size(a.integer(1)); }));
    script.addCallback("setTextWidth", setter("setTextWidth", [](OrbText& t, const LuaArgs& a) { t.set_fieldWidth(a.number(1)); }));
    script.addCallback("setTextHeight",
                       setter("setTextHeight", [](OrbText& t, const LuaArgs& a) { t.set_fieldHeight(a.number(1)); }));
    script.addCallback("setTextAutoSize",
                       setter("setTextAutoSize", [](OrbText& t, const LuaArgs& a) { t.set_autoSize(a.boolean(1)); }));
    // Arguments are size, colour and style. A size of 0 or less picks the style "none" and leaves
    // the stored border size as it was; the colour is set either way.
    script.addCallback("setTextBorder", setter("setTextBorder", [](OrbText& t, const LuaArgs& a) {
                           const double size = a.number(1);
                           CoolUtil::setTextBorderFromString(&t, size > 0 ? a.text(3, "outline") : "none");
                           if (size > 0) t.set_borderSize(size);
                           t.set_borderColor(static_cast<uint32_t>(CoolUtil::colorFromString(a.text(2, "null"))));
                       }));
    script.addCallback("setTextColor", setter("setTextColor", [](OrbText& t, const LuaArgs& a) {
                           t.set_color(static_cast<uint32_t>(CoolUtil::colorFromString(a.text(1, "null"))));
                       }));
    script.addCallback("setTextFont", setter("setTextFont", [](OrbText& t, const LuaArgs& a) {
                           t.set_font(Paths::font(a.text(1, "null")));
                       }));
    script.addCallback("setTextItalic", setter("setTextItalic", [](OrbText& t, const LuaArgs& a) { t.set_italic(a.boolean(1)); }));
    script.addCallback("setTextAlignment", setter("setTextAlignment", [](OrbText& t, const LuaArgs& a) {
                           // Case and outer spaces don't matter: " Center " becomes "center".
                           // Unknown words, such as "middle", fall back to "left".
                           const std::string wanted = TextUtil::toLower(TextUtil::trim(a.text(1, "left")));
                           const bool known = wanted == "right" || wanted == "center" || wanted == "justify";
                           t.set_alignment(std::string(known ? wanted : "left"));
                       }));
    script.addCallback("getTextString", onText("getTextString", rt::Value(), [](OrbText& t, const LuaArgs&) {
                           return rt::Value(t.get_text());
                       }));
    // Each getter has its own answer for a missing text: nil for the string and the font, -1 for
    // the size, 0 for the width.
    script.addCallback("getTextSize", onText("getTextSize", rt::Value(-1), [](OrbText& t, const LuaArgs&) {
                           return rt::Value(t.get_size());
                       }));
    // Nil can also mean that the text exists but has no font name; in that case no message is
    // traced.
    script.addCallback("getTextFont", onText("getTextFont", rt::Value(), [](OrbText& t, const LuaArgs&) {
                           const std::optional<std::string> font = t.get_font();
                           return font ? rt::Value(*font) : rt::Value();
                       }));
    script.addCallback("getTextWidth", onText("getTextWidth", rt::Value(0.0), [](OrbText& t, const LuaArgs&) {
                           return rt::Value(t.get_fieldWidth());
                       }));
    // Reads the map directly with the tag as given, so a dotted path is not followed, and a tag
    // that names no text is passed over without a message.
    script.addCallback("addLuaText", [](const LuaArgs& a) {
        const rt::Value text = rt::deref(MusicBeatState::getVariables()).get(a.text(0, "null"));
        if (text.as<OrbText>()) rt::callMethod(LuaUtils::getTargetInstance(), "add", std::array{text});
        return rt::Value();
    });
    script.addCallback("removeLuaText", [](const LuaArgs& a) {
        const std::string tag = a.text(0, "null");
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        const rt::Value text = rt::deref(variables).get(tag);
        if (!text.as<OrbText>()) return rt::Value();
        // While a custom substate instance exists, the text is removed from it instead of from the
        // target instance.
        const rt::Value custom = LuaUtils::staticOf("vorpalua.CustomSubstate", "instance");
        rt::callMethod(custom.isNull() ? LuaUtils::getTargetInstance() : custom, "remove", std::array{text, rt::Value(true)});
        // Destroying is the default. With false the text leaves the scene but stays in the map, so
        // addLuaText can show it again.
        if (a.boolean(1, true)) {
            // Comes after the removal from the scene, so that the scene is not left holding a
            // destroyed text.
            text.as<OrbText>()->destroy();
            variables->remove(tag);
        }
        return rt::Value();
    });
}

RT_REFLECT(TextFunctions, "vorpalua.TextFunctions", rt::Object) {
    r.staticMethod("implement", [](rt::Value lua) { TextFunctions::implement(rt::deref(lua.as<GroobaLua>())); });
}
