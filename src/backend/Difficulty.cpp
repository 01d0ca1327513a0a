/*
 * Holds the current difficulty names and turns a position into a file suffix or a display name.
 * Both lookups go through entryAt and treat a null entry as the default difficulty. The list is
 * filled from a week's text, from another array or from the defaults, and each way installs a
 * fresh array, so edits to the current list do not reach its source.
 */
#include "backend/Difficulty.h"

#include <algorithm>

#include "backend/Language.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "states/PlayState.h"

rt::Ref<rt::Array> Difficulty::defaultList = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Normal", "Hard"});
std::string Difficulty::defaultDifficulty = "Normal";
rt::Ref<rt::Array> Difficulty::list = rt::make<rt::Array>();

namespace {

rt::Value entryAt(std::optional<int32_t> position) {
    return rt::deref(Difficulty::list).get(position.value_or(PlayState::storyDifficulty));
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    // Runs even without a comma, so the result has at least one part; loadFromWeek relies on that
    // when it computes size() - 1.
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::string Difficulty::getFilePath(std::optional<int32_t> position) {
    const rt::Value name = entryAt(position);
    std::string suffix;
    // Both names are compared in song-path form, so spellings that format alike count as the
    // default and get no suffix.
    if (!name.isNull() && Paths::formatToSongPath(name.toString()) != Paths::formatToSongPath(defaultDifficulty))
        suffix = "-" + name.toString();
    return Paths::formatToSongPath(suffix);
}

std::string Difficulty::getString(std::optional<int32_t> position, bool translate) {
    const rt::Value entry = entryAt(position);
    const std::string name = entry.isNull() ? defaultDifficulty : entry.toString();
    return translate ? Language::getPhrase("difficulty_" + name, rt::Value(name)) : name;
}

std::string Difficulty::getDefault() { return defaultDifficulty; }

// Copies the items: sharing the array would let a change to the current list alter the defaults.
void Difficulty::resetList() { list = rt::make<rt::Array>(rt::deref(defaultList).items); }

void Difficulty::copyFrom(const rt::Ref<rt::Array>& difficulties) {
    list = rt::make<rt::Array>(rt::deref(difficulties).items);
}

void Difficulty::loadFromWeek(const rt::Ref<WeekData>& week) {
    const rt::Ref<WeekData> source = week ? week : WeekData::getCurrentWeek();
    const std::optional<std::string> text = source ? source->difficulties : std::nullopt;
    if (!text || text->empty()) {
        resetList();
        return;
    }
    // Blank entries go, from the end; the first entry is left as the trimmed text begins.
    std::vector<std::string> parts = splitAtCommas(TextUtil::trim(*text));
    // Going backwards keeps an erase from shifting entries still to be visited. "Easy, ,Hard"
    // splits into three parts; the middle one trims to nothing and is erased, leaving Easy and
    // Hard. Index 0 is not visited.
    for (size_t i = parts.size() - 1; i >= 1; --i) {
        if (i >= parts.size()) continue;
        parts[i] = TextUtil::trim(parts[i]);
        if (parts[i].empty()) parts.erase(std::find(parts.begin(), parts.end(), std::string()));
    }
    // An empty first entry, as from the text ",", leaves the current list in place.
    if (parts.empty() || parts[0].empty()) return;
    auto loaded = rt::make<rt::Array>();
    for (const std::string& part : parts) loaded->push(part);
    list = loaded;
}

RT_REFLECT(Difficulty, "backend.Difficulty", rt::Object) {
    using Opt = rt::Value;
    r.staticField("defaultList", &Difficulty::defaultList);
    r.staticField("defaultDifficulty", &Difficulty::defaultDifficulty);
    r.staticField("list", &Difficulty::list);
    // The null default arrives as a missing position, which entryAt replaces with the play state's
    // choice.
    r.staticMethod("getFilePath", &Difficulty::getFilePath, {Opt()});
    r.staticMethod("getString", &Difficulty::getString, {Opt(), true});
    r.staticMethod("getDefault", &Difficulty::getDefault);
    r.staticMethod("resetList", &Difficulty::resetList);
    r.staticMethod("copyFrom", &Difficulty::copyFrom);
    r.staticMethod("loadFromWeek", &Difficulty::loadFromWeek, {Opt()});
}
