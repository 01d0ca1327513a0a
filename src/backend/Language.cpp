/*
 * Loads the phrase table of the preferred language and answers lookups from it. reloadPhrases
 * reads the merged language lines, swaps in a new table and then reloads the letter data, whose
 * sheet name is itself looked up in that table. getPhrase and getFileTranslation only read the
 * table but normalise keys differently: the first strips punctuation, the second keeps a path
 * intact.
 */
#include "backend/Language.h"

#include <algorithm>
#include <string_view>

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/TextUtil.h"
#include "objects/AlphaCharacter.h"
#include "runtime/Error.h"
#include "vorpalua/TranslationFunctions.h"
#include "vorpalua/llua/State.h"

std::string Language::defaultLangName = "English (US)";
rt::Ref<rt::StringMap> Language::phrases = rt::make<rt::StringMap>();

namespace {

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, as that would match without end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A language code names a file in "data/": no folder parts, no drive, nothing that climbs.
bool isSafeCode(const std::string& code) {
    return !code.empty() && code.find_first_of("/\\:") == std::string::npos && code.find("..") == std::string::npos;
}

// One merged line into the table; true when it was a phrase line.
bool readPhraseLine(const std::string& line, rt::StringMap& table) {
    // Four characters are the least a phrase can take, as in a:"b.
    if (line.size() < 4 || line.starts_with("//")) return false;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    // Searching from the colon ignores quotes in the key. First and last quote delimit the text,
    // so inner ones survive: k: "say "hi"" gives say "hi".
    const std::string_view rest = std::string_view(line).substr(colon);
    const size_t open = rest.find('"');
    if (open == std::string_view::npos) return false;
    const size_t close = rest.rfind('"');
    // A lone quote gives the text after it.
    std::string text(close > open ? rest.substr(open + 1, close - open - 1) : rest.substr(open + 1));
    replaceAll(text, "\\n", "\n");
    // Keys are only trimmed and lowered here. A phrase must therefore be written in the form
    // formatKey produces, or getPhrase will not find it. A repeated key takes the later line's
    // text.
    table.set(TextUtil::toLower(TextUtil::trim(std::string_view(line).substr(0, colon))), rt::Value(text));
    return true;
}

}  // namespace

void Language::reloadPhrases() {
    SaveVariables& prefs = rt::deref(ClientPrefs::data);
    const std::string code = prefs.language.value_or("");
    std::vector<std::string> lines;
    // A refused code leaves no lines, which ends in the default language below.
    if (isSafeCode(code)) lines = Mods::mergeAllTextsNamed("data/" + code + ".lang", "assets/shared/");

    auto table = rt::make<rt::StringMap>();
    bool anyPhrase = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the very first merged line can be the language's name, and only if it has no colon.
        if (i == 0 && lines[i].find(':') == std::string::npos) {
            table->set("language_name", rt::Value(lines[i]));
            continue;
        }
        // The call stands left of the "||" so that it runs for every line; the other way round,
        // reading would stop after the first phrase.
        anyPhrase = readPhraseLine(lines[i], *table) || anyPhrase;
    }
    phrases = table;
    // A language without a single phrase sets the preference back to the default; this call does
    // not load the default's phrases.
    if (!anyPhrase) prefs.language = rt::deref(ClientPrefs::defaultData).language;

    // The letter table of the language's letter sheet: "images/alphabet" may name another one.
    std::string sheet = getFileTranslation("images/alphabet");
    // Reduces the path to a bare sheet name: "images/alphabet" gives "alphabet", and a ".png" is
    // cut with all that follows it.
    if (sheet.starts_with("images/")) sheet.erase(0, 7);
    if (const size_t png = sheet.find(".png"); png != std::string::npos) sheet.erase(png);
    try {
        AlphaCharacter::loadAlphabetData(sheet);
    } catch (const rt::Error& error) {
        // A bad letter sheet is only logged; the new phrases stay in use.
        GameLog::trace("Error on loading alphabet data: " + error.value().toString());
    }
}

std::string Language::getPhrase(const std::string& key, const rt::Value& defaultPhrase, const rt::Ref<rt::Array>& values) {
    const rt::Value found = rt::deref(phrases).get(formatKey(key));
    // The table wins, then the caller's default, then the key as it was passed in.
    std::string text = !found.isNull() ? found.toString() : !defaultPhrase.isNull() ? defaultPhrase.toString() : key;
    // Placeholders count from 1, so the value at index 0 fills "{1}". They are filled in turn: a
    // "{2}" inside the first value is replaced by the second.
    if (values)
        for (int32_t i = 0; i < values->length(); ++i)
            replaceAll(text, "{" + std::to_string(i + 1) + "}", values->get(i).toString());
    return text;
}

std::string Language::getFileTranslation(const std::string& key) {
    const rt::Value found = rt::deref(phrases).get(TextUtil::toLower(TextUtil::trim(key)));
    return found.isNull() ? key : found.toString();
}

// "Game Over!" becomes "game_over". Spaces are already underscores when trim runs, so a leading
// space stays as "_".
std::string Language::formatKey(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == ' ') out += '_';
        else if (std::string_view("~&\\/;:<>#.,'\"%?!").find(c) == std::string_view::npos) out += c;
    }
    return TextUtil::trim(TextUtil::toLower(out));
}

void Language::addLuaCallbacks(lua_State* lua) { TranslationFunctions::implement(lua); }

RT_REFLECT(Language, "backend.Language", rt::Object) {
    r.staticField("defaultLangName", &Language::defaultLangName);
    r.staticField("phrases", &Language::phrases);
    r.staticMethod("reloadPhrases", &Language::reloadPhrases);
    r.staticMethod("getPhrase", &Language::getPhrase, {rt::Value(), rt::Value()});
    r.staticMethod("getFileTranslation", &Language::getFileTranslation);
    r.staticMethod("formatKey", &Language::formatKey);
    // Callers by name hold the Lua state as a runtime value, which is unwrapped here.
    r.staticMethod("addLuaCallbacks", [](rt::Value lua) { Language::addLuaCallbacks(llua::State::from(lua)); });
}
